#pragma once
// The spell configuration: which main and user dictionaries are in use, which user dictionary
// receives added words, and which spell options are on. It lives in one section of an INI file
// ("SPELL.CFG", section "spell", in this program). When the section holds no stored
// configuration, one is built from the dictionary files beside the configuration file.

#include "platform/inifile.h"
#include "platform/stringlist.h"
#include "spell/dictionaries/spelloptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One configured user dictionary.
class TUser {
public:
    explicit TUser(std::string fileName) : FileName(std::move(fileName)) {}
    virtual ~TUser() = default;

    std::string FileName; // full path of the dictionary file
    bool Enabled = false;
};

// One configured main dictionary, with its title.
class TMain : public TUser {
public:
    explicit TMain(std::string fileName) : TUser(std::move(fileName)) {}

    // Reads the 25 bytes at offset 88 of the file into Title, as they stand. A file that cannot
    // be opened or is too short gets its bare file name as Title (never an empty title, which
    // the stored list would skip); returns whether the title was read from the file.
    bool ReadTitle();

    std::string Title;
    static constexpr long TitleOffset = 88;
    static constexpr size_t TitleLength = 25;
};

using TUserList = std::vector<std::unique_ptr<TUser>>;
using TMainList = std::vector<std::unique_ptr<TMain>>;

// The INI file with numbered lists and dictionary lists. Every operation takes the section first.
// A numbered list X: key X_ListCount holds n, keys X_0 .. X_(n-1) one entry each; reading skips
// empty entries, writing removes no keys of an earlier, longer list.
class TEnhancedINI : public TIniFile {
public:
    explicit TEnhancedINI(std::string fileName, size_t maxFileSize = TIniFile::MaxFileSize)
        : TIniFile(std::move(fileName), maxFileSize) {}

    // Appends the non-empty entries of the numbered list to list.
    void ReadList(std::string_view section, std::string_view name, TStringList& list) const;
    // Writes the count and the entries (one replacement of the file).
    void WriteList(std::string_view section, std::string_view name, const TStringList& list);
    // Numbered list "U_" + name of "T"/"F" + path; appends one TUser per entry.
    void ReadUserList(std::string_view section, std::string_view name, TUserList& list) const;
    void WriteUserList(std::string_view section, std::string_view name, const TUserList& list);
    void WriteUserList(std::string_view section, std::string_view name, const TMainList& list);
    // Titles "M_" + name, entries "MU_" + name as a user list; a missing file disables its entry.
    void ReadMainList(std::string_view section, std::string_view name, TMainList& list) const;
    // ID=1, the user list "MU_" + name, the numbered list "M_" + name of titles.
    void WriteMainList(std::string_view section, std::string_view name, const TMainList& list);
    // The boolean ID, false when missing.
    bool HasConfiguration(std::string_view section) const;
};

class TConfiguration {
public:
    // Loads at once when fileName is not empty. mainFolder is where a configuration built anew
    // finds its main dictionaries (empty: beside the file).
    TConfiguration(std::string fileName, std::string section, std::string defaultMain,
                   std::string defaultUser, TSpellOptions defaultOptions,
                   std::string mainFolder = {});
    // Saves when both Modified and Loaded are set (a failed write is dropped here: call Save
    // first to see it).
    ~TConfiguration();
    TConfiguration(const TConfiguration&) = delete;
    TConfiguration& operator=(const TConfiguration&) = delete;

    // Fills the configuration from the section, or builds it from the dictionary files of the
    // folder of FileName (the main ones from MainFolder when it is set).
    void Load();
    // Writes the section; raises EWriteError ("Unable to write to %s") when the file cannot be
    // written. Clears Modified.
    void Save();
    // Frees the entries, UserIndex -1, Options empty, Loaded cleared (Modified stays).
    void Clear();
    // Copies everything but the defaults, the entries as new objects.
    void Assign(const TConfiguration& source);

    std::string FileName;
    std::string Section;
    TMainList Mains;
    TUserList Users;
    int32_t UserIndex = -1;
    bool Modified = false;
    bool Loaded = false;
    TSpellOptions Options;
    std::string DefaultMain;
    std::string DefaultUser;
    TSpellOptions DefaultOptions;
    std::string MainFolder;
};

// The option keys of the section, in the order Save writes them, with the value taken when a
// stored configuration lacks the key.
struct TSpellOptionKey {
    TSpellOption Option;
    const char* Key;
    bool Default;
};
extern const TSpellOptionKey SpellOptionKeys[14];
