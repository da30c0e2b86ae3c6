// Fuzzes reading a spell configuration file: the input is SPELL.CFG. Loading never raises; the
// lists it writes read back with the same number of entries. Nothing is written to disk: the
// writes stay in an update that is never committed.

#include "fuzz_folder.h"
#include "spell/dictionaries/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzFile("SPELL.CFG", data, size);
    // The same bytes as a main dictionary beside it, for the folder scan's titles.
    FuzzFile("fuzz.dct", data, size);

    TConfiguration config(path, "spell", "fuzz.dct", "default.udt",
                          TSpellOptions{soInternet, soRepeated});
    if (!config.Loaded) std::abort();

    TEnhancedINI ini(path);
    TMainList mains;
    TUserList users;
    ini.ReadMainList("spell", "DCT", mains);
    ini.ReadUserList("spell", "DCT", users);
    {
        TIniUpdate update(ini);
        ini.WriteMainList("spell", "DCT", config.Mains);
        ini.WriteUserList("spell", "DCT", config.Users);
        for (const auto& k : SpellOptionKeys)
            ini.WriteBool("spell", k.Key, true);
        TMainList mainsBack;
        TUserList usersBack;
        ini.ReadMainList("spell", "DCT", mainsBack);
        ini.ReadUserList("spell", "DCT", usersBack);
        if (mainsBack.size() != config.Mains.size()) std::abort();
        if (usersBack.size() != config.Users.size()) std::abort();
        if (!ini.HasConfiguration("spell")) std::abort();
        // No Commit: the file stays as it is.
    }

    // A few more reads of whatever the file holds.
    TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count() && i < 8; ++i) {
        TStringList keys;
        ini.ReadSection(sections[i], keys);
        for (int k = 0; k < keys.Count() && k < 8; ++k) {
            ini.ReadInteger(sections[i], keys[k], 0);
            TStringList list;
            ini.ReadList(sections[i], keys[k], list);
        }
    }
    config.Modified = false; // the destructor writes nothing
    return 0;
}
