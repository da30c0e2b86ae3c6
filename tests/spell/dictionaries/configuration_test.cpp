/*
 * Builds TConfiguration objects over temporary folders and checks what they take from disk and
 * what they write back. Construction does the loading: a usable section is read, and otherwise the
 * folder is scanned for dictionaries, with a default user dictionary made up if it has none.
 * Changes reach the file through Save, or when an object is freed with Modified set. Tests that
 * look at the result therefore end the object's block first, and others clear Modified so that
 * nothing is written.
 */
#include "lists_fixture.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "spell/dictionaries/configuration.h"

using Configuration = TempFolderTest;

namespace {

// Handed over as the options for a configuration that has to be built anew. A stored section does
// not use them, which is why tests that read one can pass an empty set.
const TSpellOptions ProgramDefaults{soInternet, soAutoSuggest, soPrimaryOnly, soRecheck,
                                    soRepeated};

// A file long enough to hold a title: 25 bytes at offset 88.
std::string DictionaryWithTitle(const std::string& title) {
    // The title field ends at byte 113, so 120 bytes cover it. The replacement swaps equal lengths
    // and keeps the size; a shorter title is followed by zero bytes up to the end of its field.
    std::string data(120, '\0');
    data.replace(88, title.size(), title);
    return data;
}

} // namespace

TEST_F(Configuration, EmptyFolderBuildsTheDefaultUserDictionary) {
    {
        // No dictionary exists here, so the default user dictionary is listed and selected without
        // its file being present. Modified is set because the file does not yet hold this state.
        TConfiguration c(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt",
                         ProgramDefaults);
        EXPECT_TRUE(c.Loaded);
        EXPECT_TRUE(c.Modified);
        EXPECT_TRUE(c.Mains.empty());
        ASSERT_EQ(c.Users.size(), 1u);
        EXPECT_EQ(c.Users[0]->FileName, PathOf("default.udt"));
        EXPECT_TRUE(c.Users[0]->Enabled);
        EXPECT_EQ(c.UserIndex, 0);
        EXPECT_EQ(c.Options, ProgramDefaults);
        EXPECT_FALSE(Exists("SPELL.CFG"));
    } // freeing it writes the section
    // The whole section is compared, so key names, their order and the CR LF line ends are all
    // fixed by this test. A dictionary entry is a flag character, T for enabled, directly followed
    // by the path.
    EXPECT_EQ(ReadFile("SPELL.CFG"),
              "[spell]\r\nID=1\r\nU_MU_DCT_ListCount=0\r\nM_DCT_ListCount=0\r\n"
              "U_DCT_ListCount=1\r\nU_DCT_0=T" +
                  PathOf("default.udt") +
                  "\r\nsoUpcase=0\r\nsoNumbers=0\r\nsoAutoSuggest=1\r\nsoPrimaryOnly=1\r\n"
                  "soRecheck=1\r\nsoRepeated=1\r\nsoDualCaps=0\r\nsoHTML=0\r\nsoInternet=1\r\n"
                  "soQuoted=0\r\nsoUser1=0\r\nsoUser2=0\r\nsoUser3=0\r\nsoUser4=0\r\n"
                  "UserIndex=0\r\n");
    // The empty option set differs from what was saved, so getting ProgramDefaults back proves
    // that the options came from the file.
    TConfiguration again(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt", {});
    EXPECT_FALSE(again.Modified);
    EXPECT_EQ(again.Options, ProgramDefaults);
    ASSERT_EQ(again.Users.size(), 1u);
    EXPECT_EQ(again.UserIndex, 0);
}

TEST_F(Configuration, FolderScanEnablesTheDefaults) {
    WriteFile("medical.dct", DictionaryWithTitle("Medical terms"));
    // The upper-case extension and the capital E test that both the scan and the match with
    // "english.dct" ignore case.
    WriteFile("English.DCT", DictionaryWithTitle("English (American)"));
    // At nine bytes the file ends long before offset 88, so no title can be read from it.
    WriteFile("short.dct", "too short");
    WriteFile("work.udt", "");
    WriteFile("default.udt", "");
    WriteFile("notes.txt", "");
    std::filesystem::create_directory(Folder / "folder.dct");
    TConfiguration c(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt", ProgramDefaults);
    // Three, because the text file is skipped and so is the directory, although its name ends in
    // .dct.
    ASSERT_EQ(c.Mains.size(), 3u); // sorted by name
    EXPECT_EQ(c.Mains[0]->FileName, PathOf("English.DCT"));
    EXPECT_TRUE(c.Mains[0]->Enabled);
    // The title keeps its full 25 bytes: 18 characters and seven zero bytes. That is why the check
    // for "Medical terms" compares only the first 13.
    EXPECT_EQ(c.Mains[0]->Title, DictionaryWithTitle("English (American)").substr(88, 25));
    EXPECT_FALSE(c.Mains[1]->Enabled);
    EXPECT_EQ(c.Mains[1]->Title.substr(0, 13), "Medical terms");
    EXPECT_EQ(c.Mains[2]->Title, "short.dct"); // no title in the file: its name
    ASSERT_EQ(c.Users.size(), 2u);
    EXPECT_EQ(c.UserIndex, 0);
    EXPECT_TRUE(c.Users[0]->Enabled);
    EXPECT_FALSE(c.Users[1]->Enabled);
    c.Modified = false; // keep the folder as it is
}

// An installed program reads its main dictionaries from its data folder while the
// configuration and the user dictionaries live in the user's own folder.
TEST_F(Configuration, MainFolderListsMainDictionariesByFullPath) {
    std::filesystem::create_directories(Folder / "share" / "wren");
    std::filesystem::create_directories(Folder / "config");
    const std::string data = (Folder / "share" / "wren").string();
    const std::string config = (Folder / "config").string();
    WriteFile("share/wren/english.dct", DictionaryWithTitle("English (American)"));
    WriteFile("share/wren/british.dct", DictionaryWithTitle("English (British)"));
    WriteFile("share/wren/shipped.udt", ""); // not the user's: stays unlisted
    TConfiguration c(config + "/SPELL.CFG", "spell", "english.dct", "default.udt",
                     ProgramDefaults, data);
    ASSERT_EQ(c.Mains.size(), 2u);
    EXPECT_EQ(c.Mains[0]->FileName, data + "/british.dct");
    EXPECT_FALSE(c.Mains[0]->Enabled);
    // British sorts first yet stays disabled: the default is chosen by name, not by position.
    EXPECT_EQ(c.Mains[1]->FileName, data + "/english.dct");
    EXPECT_TRUE(c.Mains[1]->Enabled);
    ASSERT_EQ(c.Users.size(), 1u);
    // User dictionaries still belong to the configuration's folder, where the default one is made
    // up since that folder is empty.
    EXPECT_EQ(c.Users[0]->FileName, config + "/default.udt");
    EXPECT_TRUE(c.Users[0]->Enabled);
}

TEST_F(Configuration, OnlyAnotherUserDictionaryEnablesNothing) {
    WriteFile("work.udt", "");
    TConfiguration c(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt", ProgramDefaults);
    ASSERT_EQ(c.Users.size(), 1u);
    EXPECT_FALSE(c.Users[0]->Enabled);
    // -1 means that no user dictionary is selected. The folder has one, so no default is added,
    // and one with another name is listed but left disabled.
    EXPECT_EQ(c.UserIndex, -1);
    c.Modified = false;
}

TEST_F(Configuration, MissingOptionKeysTakeTheirDefaults) {
    // Section and key names match regardless of case. The value "junk" is no boolean, so soUpcase
    // takes its own default, which is on, just as if the key were missing.
    WriteFile("SPELL.CFG", "[Spell]\nid=1\nsoNumbers=1\nsoUpcase=junk\nsoHTML=0x0\n");
    TConfiguration c(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt", {});
    const TSpellOptions expected{soUpcase,      soNumbers,     soInternet, soQuoted,
                                 soAutoSuggest, soPrimaryOnly, soRecheck,  soRepeated};
    EXPECT_EQ(c.Options, expected);
    EXPECT_EQ(c.UserIndex, -1);
    // Filling in missing keys does not count as a change, so merely opening such a file will not
    // rewrite it.
    EXPECT_FALSE(c.Modified);
    EXPECT_TRUE(c.Users.empty());
}

TEST_F(Configuration, StoredListsReadBackWithTheirQuirks) {
    WriteFile("a.dct", DictionaryWithTitle("Title A"));
    WriteFile("c.dct", DictionaryWithTitle("Title C"));
    // File names and titles are stored in two separate lists. Here there are three files but one
    // usable title, and "Stored B" goes to a.dct, winning over the "Title A" inside that file.
    WriteFile("SPELL.CFG", "[spell]\nID=1\nU_MU_DCT_ListCount=3\nU_MU_DCT_0=T" + PathOf("a.dct") +
                               "\nU_MU_DCT_1=T" + PathOf("gone.dct") + "\nU_MU_DCT_2=X" +
                               PathOf("c.dct") +
                               "\nM_DCT_ListCount=3\nM_DCT_0=\nM_DCT_1=Stored B\n"
                               "U_DCT_ListCount=2\nU_DCT_0=Fwork.udt\nU_DCT_1=Tmine.udt\n"
                               "UserIndex=1\n");
    TConfiguration c(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt", {});
    ASSERT_EQ(c.Mains.size(), 3u);
    // The empty first title is skipped: the second moves up.
    EXPECT_EQ(c.Mains[0]->Title, "Stored B");
    EXPECT_TRUE(c.Mains[0]->Enabled);
    // A main dictionary whose file is gone stays, disabled.
    EXPECT_EQ(c.Mains[1]->FileName, PathOf("gone.dct"));
    EXPECT_FALSE(c.Mains[1]->Enabled);
    EXPECT_EQ(c.Mains[1]->Title, "");
    // No stored title left: read from the file; a flag other than T reads as disabled.
    EXPECT_EQ(c.Mains[2]->Title.substr(0, 7), "Title C");
    EXPECT_FALSE(c.Mains[2]->Enabled);
    EXPECT_EQ(c.Mains[2]->FileName, PathOf("c.dct"));
    ASSERT_EQ(c.Users.size(), 2u);
    // The name stays as stored, without a folder put in front, and the entry is kept although no
    // such file was created.
    EXPECT_EQ(c.Users[0]->FileName, "work.udt");
    EXPECT_FALSE(c.Users[0]->Enabled);
    EXPECT_TRUE(c.Users[1]->Enabled);
    EXPECT_EQ(c.UserIndex, 1);
}

TEST_F(Configuration, ShorterListLeavesOldKeysThatAreIgnored) {
    std::string cfg = "[other]\nkeep=1\n[spell]\nID=1\nU_MU_DCT_ListCount=5\n";
    for (int i = 0; i < 5; ++i)
        cfg += "U_MU_DCT_" + std::to_string(i) + "=T" + PathOf(std::to_string(i) + ".dct") + "\n";
    WriteFile("SPELL.CFG", cfg);
    {
        TConfiguration c(PathOf("SPELL.CFG"), "spell", "", "", {});
        ASSERT_EQ(c.Mains.size(), 5u);
        c.Mains.resize(2);
        // Saving writes a count of 2 but does not remove the keys numbered 2 to 4. On the next
        // load the count alone decides how many entries are read, so the leftovers do no harm.
        // Other sections must come through the save as well.
        c.Save();
        EXPECT_FALSE(c.Modified);
    }
    const std::string saved = ReadFile("SPELL.CFG");
    EXPECT_NE(saved.find("U_MU_DCT_4=T"), std::string::npos);
    EXPECT_NE(saved.find("[other]\r\nkeep=1\r\n"), std::string::npos);
    TConfiguration c(PathOf("SPELL.CFG"), "spell", "", "", {});
    EXPECT_EQ(c.Mains.size(), 2u);
}

TEST_F(Configuration, AssignMakesAnIndependentCopy) {
    TConfiguration source(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt",
                          ProgramDefaults);
    source.Mains.push_back(std::make_unique<TMain>("/x/a.dct"));
    source.Mains.back()->Title = "A";
    // Starts without a file name and so unloaded, which makes it plain that the name, section and
    // loaded state seen below come from Assign.
    TConfiguration copy("", "", "", "", {});
    EXPECT_FALSE(copy.Loaded);
    copy.Assign(source);
    EXPECT_EQ(copy.FileName, source.FileName);
    EXPECT_EQ(copy.Section, "spell");
    EXPECT_TRUE(copy.Modified);
    EXPECT_TRUE(copy.Loaded);
    EXPECT_EQ(copy.Options, ProgramDefaults);
    EXPECT_EQ(copy.DefaultMain, ""); // the defaults are not copied
    ASSERT_EQ(copy.Mains.size(), 1u);
    // The lists own their entries through unique pointers, so a copy needs new objects; the edits
    // that follow must not show in the source.
    EXPECT_NE(copy.Mains[0].get(), source.Mains[0].get());
    copy.Mains[0]->Title = "changed";
    copy.Users.clear();
    EXPECT_EQ(source.Mains[0]->Title, "A");
    EXPECT_EQ(source.Users.size(), 1u);
    // Both objects now name the same file, and clearing the flags keeps either from writing it
    // when freed.
    copy.Modified = false;
    source.Modified = false;
}

TEST_F(Configuration, EmptyFileNameIsNeverLoadedOrSaved) {
    {
        TConfiguration c("", "spell", "english.dct", "default.udt", ProgramDefaults);
        EXPECT_FALSE(c.Loaded);
        EXPECT_TRUE(c.Users.empty());
        // Set on purpose: even with changes pending, freeing an object that has no file name must
        // leave the folder empty.
        c.Modified = true;
    }
    EXPECT_TRUE(std::filesystem::is_empty(Folder));
}

TEST_F(Configuration, UnwritableFileRaisesAndKeepsTheOldFile) {
    // Root may write anywhere, so the file's place is taken by a folder instead.
    std::filesystem::create_directory(Folder / "SPELL.CFG");
    TConfiguration c(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt", ProgramDefaults);
    EXPECT_TRUE(c.Modified);
    try {
        c.Save();
        ADD_FAILURE() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + PathOf("SPELL.CFG"));
    }
    // A failed save keeps the changes pending. The object is thus freed with Modified still set,
    // and an error escaping its destructor would end the test program.
    EXPECT_TRUE(c.Modified);
    EXPECT_EQ(c.Users.size(), 1u);
}

TEST_F(Configuration, DamagedFilesStillLoad) {
    // The array holds a zero byte, so its length is passed along when the string is built; from
    // the bare pointer the string would stop there. The subtraction drops the terminator.
    static const char Junk[] = "[spell]\nID=1\n\x00\x01\x02garbage\n=\n==\n[\n]\n";
    const std::string cases[] = {
        "[spell]\nID=1\nU_MU_DCT_ListCount=2147483647\nU_DCT_ListCount=99999999\nU_DCT_7=T\n"
        "M_DCT_ListCount=-1\nUserIndex=0xFFFFFFFF\n",
        "[spell]\nID=yes\n", // not a boolean: no configuration
        std::string(Junk, sizeof Junk - 1),
        "[spell]\nID=1\nU_DCT_ListCount=1\nU_DCT_0=" + std::string(50000, 'T') + "\n",
    };
    for (const auto& contents : cases) {
        WriteFile("SPELL.CFG", contents);
        TConfiguration c(PathOf("SPELL.CFG"), "spell", "english.dct", "default.udt",
                         ProgramDefaults);
        EXPECT_TRUE(c.Loaded);
        // Names are cut to at most 2047 characters. In the last case the first T is the flag and
        // the other 49999 are the name, which must come out shortened.
        for (const auto& u : c.Users)
            EXPECT_LE(u->FileName.size(), 2047u);
        c.Modified = false;
    }
}
