/*
 * Works out where the program reads its data and where it writes its settings. ProgramFolders
 * gathers the facts from the file system, the account and the environment, and
 * DecideProgramFolders turns them into paths without touching the disk, so it gives the same
 * answer for the same facts. The result is kept for the life of the process, and for a program
 * that is not portable the settings folder is created on the way.
 */
#include "platform/programfolders.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder holds the program's data when a main dictionary lies in it (any language's: a folder
// may hold one dictionary only).
bool HoldsDictionaries(const std::string& folder) {
    std::error_code ec;
    // An error while opening or advancing ends the loop, so a folder that cannot be read counts as
    // holding no dictionaries.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".dct" && it->is_regular_file(ec)) return true;
    return false;
}

// An empty name becomes "/".
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string HomeFolder() {
    // A HOME that is set but empty is passed over like one that is unset.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

} // namespace

TProgramFolders DecideProgramFolders(const TFolderFacts& facts) {
    TProgramFolders folders;
    const std::string binary = WithSlash(facts.BinaryFolder);
    if (facts.BinaryFolderHoldsData) {
        folders.Data = binary;
    } else {
        // The slash at the end of binary takes up the first parent_path: "/usr/bin/" gives
        // "/usr/bin", then "/usr", and so "/usr/share/wren/".
        folders.Data = WithSlash(
            (fs::path(binary).parent_path().parent_path() / "share" / "wren").lexically_normal());
    }
    folders.Portable = facts.BinaryFolderHoldsData && facts.BinaryFolderWritable;
    if (folders.Portable) {
        folders.Settings = binary;
    } else {
        // The base directory specification ignores a relative XDG_CONFIG_HOME.
        const fs::path xdg(facts.XdgConfigHome);
        const fs::path base = xdg.is_absolute() ? xdg : fs::path(facts.Home) / ".config";
        folders.Settings = WithSlash((base / "wren").lexically_normal());
    }
    return folders;
}

std::string BinaryFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // The file name added here is cut off again by parent_path below, which leaves the current
    // folder.
    if (ec) exe = fs::current_path(ec) / "wren";
    return WithSlash(exe.parent_path().string());
}

bool MakePrivateFolder(const std::string& folder) {
    fs::path path = fs::path(folder).lexically_normal();
    // A path ending in a slash has an empty file name; "/a/b/" becomes "/a/b", so that the parent
    // taken below is "/a" and not the same folder again.
    if (path.has_filename() == false) path = path.parent_path();
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // mkdir makes one level only, so the parents come first; the recursion stops at the root,
    // which is its own parent.
    if (path.has_parent_path() && path.parent_path() != path &&
        !MakePrivateFolder(path.parent_path().string()))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

const TProgramFolders& ProgramFolders() {
    // The initializer runs on the first call only, so later changes to the environment have no
    // effect.
    static const TProgramFolders folders = [] {
        TFolderFacts facts;
        facts.BinaryFolder = BinaryFolder();
        facts.BinaryFolderHoldsData = HoldsDictionaries(facts.BinaryFolder);
        facts.BinaryFolderWritable = ::access(facts.BinaryFolder.c_str(), W_OK) == 0;
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) facts.XdgConfigHome = xdg;
        facts.Home = HomeFolder();
        TProgramFolders decided = DecideProgramFolders(facts);
        // A folder that cannot be made shows later, as the configuration that cannot be saved.
        if (!decided.Portable) MakePrivateFolder(decided.Settings);
        return decided;
    }();
    return folders;
}
