#pragma once
// Where the program's own files live. A build folder (or an unpacked copy) is portable: the
// dictionaries and help files sit beside the binary, and the spell checker's per-user files
// (SPELL.CFG, default.udt, new user dictionaries) are written there too. An installed program
// reads its dictionaries and help files from <prefix>/share/wren/ and keeps each user's files in
// $XDG_CONFIG_HOME/wren/ (~/.config/wren/ when the variable is unset or not absolute).
//
// Every folder named here ends in '/'.

#include <string>

struct TProgramFolders {
    std::string Data;     // dictionaries and help files are read from here
    std::string Settings; // the spell checker's configuration and user dictionaries go here
    bool Portable = false; // Data and Settings are both the binary's folder
};

// The facts the choice rests on, gathered by ProgramFolders() or given by a test.
struct TFolderFacts {
    std::string BinaryFolder;
    bool BinaryFolderHoldsData = false; // a main dictionary (.dct) lies beside the binary
    bool BinaryFolderWritable = false;
    std::string XdgConfigHome; // the variable's value, empty when unset
    std::string Home;
};

// The binary's folder is the data folder when it holds the dictionaries, else
// <binary>/../share/wren/. It is the settings folder only when it is also the data folder and
// writable: an install into a writable prefix still keeps its users' files in their own folder.
TProgramFolders DecideProgramFolders(const TFolderFacts& facts);

// The folders of the running program, decided once. The settings folder of an installed program
// is created (mode 0700, with its parents) when missing.
const TProgramFolders& ProgramFolders();

// The folder of the running binary, ending in '/'.
std::string BinaryFolder();

// Creates the folder and its missing parents; the ones made here are private to the user (0700).
// Returns false when it could not be made.
bool MakePrivateFolder(const std::string& folder);
