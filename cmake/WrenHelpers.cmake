# Sources are gathered per folder, so adding a file needs no edit here.
function(wren_glob out)
  file(GLOB _files CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(wren_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()

# A static library that may not have sources yet (folders fill up as features land).
function(wren_library name)
  set(_sources ${ARGN})
  if(NOT _sources)
    set(_empty ${CMAKE_BINARY_DIR}/wren_empty_${name}.cpp)
    file(WRITE ${_empty} "// placeholder: ${name} has no sources yet\n")
    set(_sources ${_empty})
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
