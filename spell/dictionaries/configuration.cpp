/*
 * Keeps a spell checker's dictionary lists and options in one section of an INI file.
 * TConfiguration::Load reads the section through TEnhancedINI or, when the section has no ID flag,
 * builds a first configuration from the dictionary files it finds in the folders. Save writes
 * everything back, and the destructor calls it for changes still unsaved. Lists are stored as a
 * count plus numbered entries; a main dictionary is spread over two such lists, one of titles and
 * one of flagged file names, matched by position.
 */
#include "spell/dictionaries/configuration.h"

#include "platform/ansitext.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

// Load and Save both walk this table, so an option left out of it is neither stored nor restored.
// The default here applies when a stored section lacks the key; a newly built configuration takes
// DefaultOptions instead.
const TSpellOptionKey SpellOptionKeys[14] = {
    {soUpcase, "soUpcase", true},
    {soNumbers, "soNumbers", false},
    {soAutoSuggest, "soAutoSuggest", true},
    {soPrimaryOnly, "soPrimaryOnly", true},
    {soRecheck, "soRecheck", true},
    {soRepeated, "soRepeated", true},
    {soDualCaps, "soDualCaps", false},
    {soHTML, "soHTML", true},
    {soInternet, "soInternet", true},
    {soQuoted, "soQuoted", true},
    {soUser1, "soUser1", false},
    {soUser2, "soUser2", false},
    {soUser3, "soUser3", false},
    {soUser4, "soUser4", false},
};

namespace {

constexpr const char* ListCountSuffix = "_ListCount";
constexpr const char* IdKey = "ID";
constexpr const char* UserIndexKey = "UserIndex";

std::string BareName(const std::string& path) {
    return fs::path(path).filename().string();
}

// The entry number of a key "name_<n>" written in plain decimal, or -1.
long EntryNumber(std::string_view key, std::string_view name) {
    // The length test demands at least one character after the underscore and keeps the index
    // below in range. For the name U_DCT, the key U_DCT_3 gives 3, while U_DCT_ListCount fails at
    // its first letter and gives -1.
    if (key.size() <= name.size() + 1 || key[name.size()] != '_') return -1;
    for (size_t i = 0; i < name.size(); ++i)
        if (AnsiLowerChar(static_cast<unsigned char>(key[i])) !=
            AnsiLowerChar(static_cast<unsigned char>(name[i])))
            return -1;
    std::string_view digits = key.substr(name.size() + 1);
    // Ten digits are enough for any int32_t count. Leading zeros are refused so that _3 and _03
    // cannot both stand for entry 3.
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return -1;
    long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

// --- TMain -----------------------------------------------------------------------------------

bool TMain::ReadTitle() {
    char buffer[TitleLength];
    bool read = false;
    // Only a regular file: a FIFO or device would block in open() or in the read.
    if (const int fd = OpenRegularFile(FileName); fd >= 0) {
        read = ::pread(fd, buffer, TitleLength, TitleOffset) == static_cast<ssize_t>(TitleLength);
        ::close(fd);
    }
    // A file too short to hold the whole title counts as unread, and its bare file name serves as
    // the title.
    Title = read ? std::string(buffer, TitleLength) : BareName(FileName);
    return read;
}

// --- TEnhancedINI ----------------------------------------------------------------------------

void TEnhancedINI::ReadList(std::string_view section, std::string_view name,
                            TStringList& list) const {
    const std::string countKey = std::string(name) + ListCountSuffix;
    const int32_t count = ReadInteger(section, countKey, 0);
    // Entries are appended to what the list already holds, so a missing or non-positive count
    // leaves it unchanged.
    if (count <= 0) return;
    // Only keys that are present can give entries: walk the section's keys once instead of
    // asking for each of up to 2^31 numbers, so a damaged count costs nothing.
    std::vector<std::pair<std::string, std::string>> pairs;
    ReadSectionPairs(section, pairs);
    std::map<long, std::string> entries;
    for (auto& [key, value] : pairs) {
        const long n = EntryNumber(key, name);
        // WriteList itself removes no old keys: after a list shrinks from five entries to three,
        // _3 and _4 may still be there, and the count keeps them out.
        if (n < 0 || n >= count || value.empty()) continue;
        // The map puts entries in numeric order, 2 before 10, whatever their order in the section.
        // If a number occurs twice, the first one met is kept.
        entries.emplace(n, std::move(value));
    }
    // Gaps close up here: stored entries 0 and 2 become neighbours in the list.
    for (auto& [n, value] : entries)
        list.Add(std::move(value));
}

void TEnhancedINI::WriteList(std::string_view section, std::string_view name,
                             const TStringList& list) {
    TIniUpdate update(*this);
    WriteInteger(section, std::string(name) + ListCountSuffix, list.Count());
    for (int i = 0; i < list.Count(); ++i)
        WriteString(section, std::string(name) + "_" + std::to_string(i), list[i]);
    update.Commit();
}

void TEnhancedINI::ReadUserList(std::string_view section, std::string_view name,
                                TUserList& list) const {
    TStringList entries;
    ReadList(section, "U_" + std::string(name), entries);
    for (const auto& entry : entries) {
        // Never empty (empty entries are skipped); a first character other than "T" or "F"
        // reads as disabled and is dropped all the same.
        auto user = std::make_unique<TUser>(entry.substr(1));
        user->Enabled = entry[0] == 'T';
        list.push_back(std::move(user));
    }
}

namespace {
// Puts the flag letter before each file name, the form ReadUserList splits again: an enabled
// names.udt becomes Tnames.udt, a disabled one Fnames.udt. A template, because user and main lists
// hold different types that share these two fields.
template <class List> TStringList UserEntries(const List& list) {
    TStringList entries;
    for (const auto& user : list)
        entries.Add((user->Enabled ? "T" : "F") + user->FileName);
    return entries;
}
} // namespace

void TEnhancedINI::WriteUserList(std::string_view section, std::string_view name,
                                 const TUserList& list) {
    WriteList(section, "U_" + std::string(name), UserEntries(list));
}

void TEnhancedINI::WriteUserList(std::string_view section, std::string_view name,
                                 const TMainList& list) {
    WriteList(section, "U_" + std::string(name), UserEntries(list));
}

void TEnhancedINI::ReadMainList(std::string_view section, std::string_view name,
                                TMainList& list) const {
    TStringList titles;
    ReadList(section, "M_" + std::string(name), titles);
    TUserList entries;
    ReadUserList(section, "MU_" + std::string(name), entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        auto main = std::make_unique<TMain>(entries[i]->FileName);
        main->Enabled = entries[i]->Enabled;
        const bool exists = FileExists(main->FileName);
        // A missing file stays in the list but disabled, and the next Save stores it that way.
        if (!exists) main->Enabled = false;
        // A stored title wins over the one in the file, so the file is opened only when the list
        // of titles is too short.
        if (static_cast<int>(i) < titles.Count())
            main->Title = titles[static_cast<int>(i)];
        else if (exists)
            main->ReadTitle();
        list.push_back(std::move(main));
    }
}

void TEnhancedINI::WriteMainList(std::string_view section, std::string_view name,
                                 const TMainList& list) {
    TIniUpdate update(*this);
    // This is the flag HasConfiguration looks for. It is written even when the lists are empty, so
    // that Load then reads the empty lists instead of building new ones.
    WriteString(section, IdKey, "1");
    WriteUserList(section, "MU_" + std::string(name), list);
    TStringList titles;
    for (const auto& main : list)
        titles.Add(main->Title);
    WriteList(section, "M_" + std::string(name), titles);
    update.Commit();
}

bool TEnhancedINI::HasConfiguration(std::string_view section) const {
    return ReadBool(section, IdKey, false);
}

// --- TConfiguration --------------------------------------------------------------------------

TConfiguration::TConfiguration(std::string fileName, std::string section, std::string defaultMain,
                               std::string defaultUser, TSpellOptions defaultOptions,
                               std::string mainFolder)
    : FileName(std::move(fileName)), Section(std::move(section)),
      DefaultMain(std::move(defaultMain)), DefaultUser(std::move(defaultUser)),
      DefaultOptions(defaultOptions), MainFolder(std::move(mainFolder)) {
    if (!FileName.empty()) Load();
}

TConfiguration::~TConfiguration() {
    // Clear leaves Modified alone but resets Loaded, so testing both keeps a cleared or
    // half-loaded configuration from overwriting the stored section.
    if (Modified && Loaded) {
        try {
            Save();
        } catch (const std::exception&) {
            // Nowhere to report it from a destructor; the owner saves first to see errors.
        }
    }
}

void TConfiguration::Load() {
    TEnhancedINI ini(FileName);
    // The list readers only append, so a second Load would otherwise double the entries.
    Clear();
    if (ini.HasConfiguration(Section)) {
        ini.ReadMainList(Section, "DCT", Mains);
        ini.ReadUserList(Section, "DCT", Users);
        TSpellOptions options;
        for (const auto& k : SpellOptionKeys)
            if (ini.ReadBool(Section, k.Key, k.Default)) options.Include(k.Option);
        Options = options;
        UserIndex = ini.ReadInteger(Section, UserIndexKey, -1);
        Modified = false;
    } else {
        // Build from the dictionary files beside the configuration file, sorted by name; an
        // installed program's main dictionaries lie in its read-only data folder instead.
        const fs::path folder = fs::path(FileName).parent_path();
        const fs::path mainFolder = MainFolder.empty() ? folder : fs::path(MainFolder);
        auto filesIn = [](const fs::path& where, const char* wanted) {
            std::vector<std::string> names;
            std::error_code ec;
            // A configuration file named without a folder has an empty parent path, which the
            // iterator cannot open, hence the dot. A folder that cannot be read gives no names
            // rather than an exception.
            for (fs::directory_iterator it(where.empty() ? fs::path(".") : where, ec), end;
                 !ec && it != end; it.increment(ec)) {
                // Kept apart from ec, which ends the loop: one entry whose type cannot be read is
                // merely skipped.
                std::error_code typeEc;
                if (!it->is_regular_file(typeEc)) continue;
                const std::string name = it->path().filename().string();
                const size_t dot = name.rfind('.');
                if (dot != std::string::npos && AnsiLowerCase(name.substr(dot)) == wanted)
                    names.push_back(name);
            }
            // Directory order is unspecified; sorting makes the lists come out the same each time.
            std::sort(names.begin(), names.end());
            return names;
        };
        const std::vector<std::string> dcts = filesIn(mainFolder, ".dct");
        const std::vector<std::string> udts = filesIn(folder, ".udt");
        auto inFolder = [&](const std::string& name) {
            return folder.empty() ? name : (folder / name).string();
        };
        for (const auto& name : dcts) {
            auto main = std::make_unique<TMain>(mainFolder.empty() ? name
                                                                   : (mainFolder / name).string());
            main->ReadTitle();
            // Every main dictionary found is listed, but only one whose bare name matches the
            // default, ignoring case, starts enabled.
            main->Enabled = AnsiSameText(name, DefaultMain);
            Mains.push_back(std::move(main));
        }
        for (const auto& name : udts) {
            auto user = std::make_unique<TUser>(inFolder(name));
            if (AnsiSameText(name, DefaultUser)) {
                user->Enabled = true;
                // Taken before the push_back below, the size is the index this entry is about to
                // get: 2 for the third file.
                UserIndex = static_cast<int32_t>(Users.size());
            }
            Users.push_back(std::move(user));
        }
        // With no user dictionary found, the default one is listed by name whether or not its file
        // exists. If files were found but none matches the default, all stay as constructed and
        // UserIndex remains -1.
        if (Users.empty()) {
            auto user = std::make_unique<TUser>(inFolder(DefaultUser));
            user->Enabled = true;
            Users.push_back(std::move(user));
            UserIndex = 0;
        }
        Options = DefaultOptions;
        // Marks the built configuration as unsaved, so it reaches the file even if nobody changes
        // it.
        Modified = true;
    }
    // Set last: if reading throws, the partly filled lists are not saved by the destructor.
    Loaded = true;
}

void TConfiguration::Save() {
    TEnhancedINI ini(FileName);
    {
        // One replacement of the file for the whole section.
        TIniUpdate update(ini);
        ini.WriteMainList(Section, "DCT", Mains);
        ini.WriteUserList(Section, "DCT", Users);
        for (const auto& k : SpellOptionKeys)
            ini.WriteBool(Section, k.Key, Options.Contains(k.Option));
        ini.WriteInteger(Section, UserIndexKey, UserIndex);
        update.Commit();
    }
    // Reached only when nothing above threw, so after a failed save the changes still count as
    // unsaved.
    Modified = false;
}

void TConfiguration::Clear() {
    Mains.clear();
    Users.clear();
    UserIndex = -1;
    Options = TSpellOptions();
    Loaded = false;
}

// Makes new entry objects, since each configuration owns its own. The default names, default
// options and MainFolder are not copied, so a later Load here would use this object's own.
// Modified and Loaded do come along, so a copy of an unsaved configuration also saves itself when
// destroyed.
void TConfiguration::Assign(const TConfiguration& source) {
    if (&source == this) return;
    Clear();
    FileName = source.FileName;
    Section = source.Section;
    Modified = source.Modified;
    Loaded = source.Loaded;
    Options = source.Options;
    UserIndex = source.UserIndex;
    for (const auto& m : source.Mains) {
        auto main = std::make_unique<TMain>(m->FileName);
        main->Enabled = m->Enabled;
        main->Title = m->Title;
        Mains.push_back(std::move(main));
    }
    for (const auto& u : source.Users) {
        auto user = std::make_unique<TUser>(u->FileName);
        user->Enabled = u->Enabled;
        Users.push_back(std::move(user));
    }
}
