/*
 * Drives TUserDictionary against real files: a test writes a file or starts without one, changes
 * the dictionary in memory, then compares the bytes on disk or loads a second instance. Changes
 * wait in memory under the Modified flag until Save, Unload or destruction writes them, and a
 * successful Unload also empties the lists. A .dic file is a read-only plain list; other names use
 * an [Added] section for words and an [Auto Correct] section for pairs. The later tests break the
 * input, the write or the size bound and check that neither the old file nor the pending words are
 * lost.
 */
#include "lists_fixture.h"
#include "platform/errors.h"
#include "spell/dictionaries/userdictionary.h"

#include <csignal>
#include <sys/resource.h>

using UserDictionary = TempFolderTest;

TEST_F(UserDictionary, FormIsChosenByExtension) {
    // The lines end in CRLF, LF, CR CR LF and nothing at all, yet four clean words come out. They
    // are sorted without regard to case: "adam" precedes "Beth", although "B" is the smaller byte.
    WriteFile("NAMES.DIC", "Zoe\r\nadam\nBeth\r\r\nCarl");
    TUserDictionary plain(PathOf("NAMES.DIC"));
    EXPECT_TRUE(plain.PlainList());
    EXPECT_EQ(plain.Words().Text(), "adam\r\nBeth\r\nCarl\r\nZoe\r\n");
    EXPECT_FALSE(plain.Loaded()); // read again at every Load
    // A plain list refuses every change and is never written.
    plain.AddWord("new");
    plain.AddAutoCorrect("teh", "the");
    plain.RemoveWord("adam");
    EXPECT_EQ(plain.Words().Count(), 4);
    EXPECT_EQ(plain.AutoCorrectWords().Count(), 0);
    EXPECT_FALSE(plain.Modified());
    WriteFile("NAMES.DIC", "Eve\n");
    // For a plain list Load reads the file anew and replaces the four old words. The sectioned
    // form behaves differently, see LoadingTwiceKeepsPendingChanges.
    plain.Load();
    EXPECT_EQ(plain.Words().Text(), "Eve\r\n");

    for (const char* name : {"names.udt", "names.txt", "names"}) {
        TUserDictionary ini(PathOf(name));
        EXPECT_FALSE(ini.PlainList()) << name;
        EXPECT_TRUE(ini.Loaded()) << name; // a missing file is an empty, loaded dictionary
    }
}

TEST_F(UserDictionary, NewFileGetsBothSectionsOnUnload) {
    {
        TUserDictionary d(PathOf("new.udt"));
        d.AddWord("colour");
        EXPECT_TRUE(d.Modified());
        EXPECT_FALSE(Exists("new.udt")); // nothing is written before the unload
        d.Unload();
        EXPECT_FALSE(d.Loaded());
        EXPECT_FALSE(d.Modified());
        EXPECT_EQ(d.Words().Count(), 0);
    }
    // The count comes before the numbered keys, and the pair section is written even with no pairs
    // in it.
    EXPECT_EQ(ReadFile("new.udt"),
              "[Added]\r\nIGN_ListCount=1\r\nIGN_0=colour\r\n[Auto Correct]\r\nAC_ListCount=0\r\n");
}

TEST_F(UserDictionary, WordsAndPairsRoundTrip) {
    {
        // The inner scope matters: this instance must be destroyed, and so have written the file,
        // before the second one below opens it.
        TUserDictionary d(PathOf("user.udt"));
        d.AddWord("neighbour");
        d.AddWord("colour");
        d.AddWord("Colour"); // stored twice, without regard to case
        d.AddAutoCorrect("teh", "the");
        d.AddAutoCorrect("recieve", "receive");
        d.AddAutoCorrect("TEH", "then"); // replaces the replacement, keeps the spelling
        ASSERT_EQ(d.AutoCorrectWords().Count(), 2);
        EXPECT_EQ(d.AutoCorrectWords()[0], "teh");
        EXPECT_EQ(d.AutoCorrectReplacements()[0], "then");
    } // destruction writes the pending changes
    // Words come out sorted, with the later "Colour" ahead of its equal "colour". Pairs keep their
    // order of addition, and "teh" keeps its first place after its replacement changed.
    EXPECT_EQ(ReadFile("user.udt"), "[Added]\r\nIGN_ListCount=3\r\nIGN_0=Colour\r\nIGN_1=colour\r\n"
                                    "IGN_2=neighbour\r\n[Auto Correct]\r\nAC_ListCount=2\r\n"
                                    "AC_0=teh@@@then\r\nAC_1=recieve@@@receive\r\n");
    TUserDictionary d(PathOf("user.udt"));
    EXPECT_TRUE(d.Loaded());
    EXPECT_FALSE(d.Modified());
    EXPECT_EQ(d.Words().Count(), 3);
    ASSERT_EQ(d.AutoCorrectReplacements().Count(), 2);
    EXPECT_EQ(d.AutoCorrectReplacements()[1], "receive");
}

TEST_F(UserDictionary, RemovalsIgnoreCaseAndTakeOneEntry) {
    TUserDictionary d(PathOf("user.udt"));
    d.AddWord("Paris");
    d.AddWord("word");
    d.AddWord("word");
    d.RemoveWord("paris");
    // Two copies of "word" are stored and one removal takes one of them, so one remains.
    d.RemoveWord("WORD");
    EXPECT_EQ(d.Words().Text(), "word\r\n");
    d.AddAutoCorrect("a", "1");
    d.AddAutoCorrect("b", "2");
    d.AddAutoCorrect("c", "3");
    // The two pair lists are matched by index, so removing "B" must drop entry 1 from both;
    // otherwise "c" would end up with "2". The unknown "zzz" changes nothing.
    d.RemoveAutoCorrect("B");
    d.RemoveAutoCorrect("zzz");
    EXPECT_EQ(d.AutoCorrectWords().Text(), "a\r\nc\r\n");
    EXPECT_EQ(d.AutoCorrectReplacements().Text(), "1\r\n3\r\n");
}

TEST_F(UserDictionary, LoadingTwiceKeepsPendingChanges) {
    WriteFile("user.udt", "[Added]\nIGN_ListCount=1\nIGN_0=alpha\n");
    TUserDictionary d(PathOf("user.udt"));
    d.AddWord("beta");
    // The sectioned dictionary is already loaded, so this call does nothing. Reading the file
    // again would lose "beta", which exists in memory alone.
    d.Load();
    EXPECT_EQ(d.Words().Count(), 2);
    EXPECT_TRUE(d.Modified());
}

TEST_F(UserDictionary, UnloadWithoutChangesWritesNothing) {
    WriteFile("user.udt", "[Added]\nIGN_ListCount=1\nIGN_0=alpha\n; mine\n");
    TUserDictionary d(PathOf("user.udt"));
    d.Unload();
    // A write would at least have added an [Auto Correct] section, so identical bytes show that
    // none took place.
    EXPECT_EQ(ReadFile("user.udt"), "[Added]\nIGN_ListCount=1\nIGN_0=alpha\n; mine\n");
}

TEST_F(UserDictionary, ShrinkingListsLeaveOldKeysThatAreIgnored) {
    WriteFile("user.udt", "; my words\r\n[Added]\r\nIGN_ListCount=3\r\nIGN_0=a\r\nIGN_1=b\r\n"
                          "IGN_2=c\r\n[Other]\r\nkept=yes\r\n");
    {
        TUserDictionary d(PathOf("user.udt"));
        d.RemoveWord("b");
        d.RemoveWord("c");
        d.AddWord("d"); // Modified
    }
    // Keys are updated in place: "d" takes over IGN_1 and the count drops from 3 to 2. IGN_2=c
    // stays behind as a leftover, and foreign sections and comments survive.
    EXPECT_EQ(ReadFile("user.udt"),
              "; my words\r\n[Added]\r\nIGN_ListCount=2\r\nIGN_0=a\r\nIGN_1=d\r\nIGN_2=c\r\n"
              "[Other]\r\nkept=yes\r\n[Auto Correct]\r\nAC_ListCount=0\r\n");
    TUserDictionary d(PathOf("user.udt"));
    // Index 2 is not below the count of 2, so the leftover "c" is not loaded.
    EXPECT_EQ(d.Words().Text(), "a\r\nd\r\n");
}

TEST_F(UserDictionary, DamagedFilesLoadWhatTheyCan) {
    struct Case {
        const char* name;
        std::string contents;
        const char* words;     // Words().Text()
        const char* pairWords; // AutoCorrectWords().Text()
        const char* replacements;
    };
    // The count is an upper bound for key numbers, not a number of reads: with 2000000000 the keys
    // 5 and 0 both load. A negative or non-numeric count admits nothing, and "0x2" counts as 2.
    // Numbers such as "01", "-1" or "1a" are not accepted as keys. A pair splits at its first
    // "@@@", so "a@@@b@@@c" gives "a" and "b@@@c".
    const Case cases[] = {
        {"missing and empty entries", "[Added]\nIGN_ListCount=3\nIGN_0=one\nIGN_1=\nIGN_2=two\n",
         "one\r\ntwo\r\n", "", ""},
        {"count far beyond the keys", "[added]\nign_listcount=2000000000\nIGN_5=five\nIGN_0=zero\n",
         "five\r\nzero\r\n", "", ""},
        {"negative count", "[Added]\nIGN_ListCount=-5\nIGN_0=zero\n", "", "", ""},
        {"non-numeric count", "[Added]\nIGN_ListCount=many\nIGN_0=zero\n", "", "", ""},
        {"hex count", "[Added]\nIGN_ListCount=0x2\nIGN_0=a\nIGN_1=b\nIGN_2=c\n", "a\r\nb\r\n", "",
         ""},
        {"odd key numbers", "[Added]\nIGN_ListCount=3\nIGN_01=x\nIGN_-1=y\nIGN_1a=z\nIGN_2=ok\n",
         "ok\r\n", "", ""},
        {"pairs without separator",
         "[Auto Correct]\nAC_ListCount=3\nAC_0=abcdef\nAC_1=x\nAC_2=a@@@b@@@c\n", "",
         "\r\n\r\na\r\n", "cdef\r\n\r\nb@@@c\r\n"},
        {"lines without equals and junk", "[Added\nIGN_ListCount=1\ngarbage\n\x01\x02\xff=\x00\n",
         "", "", ""},
        {"duplicate keys take the first", "[Added]\nIGN_ListCount=1\nIGN_0=first\nIGN_0=second\n",
         "first\r\n", "", ""},
    };
    for (const auto& c : cases) {
        // The same file is rewritten for each case. The dictionary of the previous round was
        // destroyed unmodified, so it has not written over it.
        WriteFile("bad.udt", c.contents);
        TUserDictionary d(PathOf("bad.udt"));
        EXPECT_EQ(d.Words().Text(), c.words) << c.name;
        EXPECT_EQ(d.AutoCorrectWords().Text(), c.pairWords) << c.name;
        EXPECT_EQ(d.AutoCorrectReplacements().Text(), c.replacements) << c.name;
    }
}

TEST_F(UserDictionary, HugeValuesAreReadUpTo2047Characters) {
    const std::string word(100000, 'w');
    WriteFile("big.udt", "[Added]\nIGN_ListCount=1\nIGN_0=" + word + "\n");
    TUserDictionary d(PathOf("big.udt"));
    ASSERT_EQ(d.Words().Count(), 1);
    // An overlong value is cut, not rejected, so the word still loads.
    EXPECT_EQ(d.Words()[0].size(), 2047u);
}

// Tests run as root, where file permissions do not stop writes. These cases make the write
// fail in ways that hold for root too: the dictionary's path is a folder, its folder does not
// exist, or the file size limit cuts the temporary file short.
TEST_F(UserDictionary, UnwritablePathRaisesAndKeepsTheWords) {
    std::filesystem::create_directory(Folder / "taken.udt");
    for (const std::string& path : {PathOf("taken.udt"), PathOf("no-such-folder/user.udt")}) {
        TUserDictionary d(path);
        d.AddWord("kept");
        try {
            d.Unload();
            ADD_FAILURE() << "no error for " << path;
        } catch (const EWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
        }
        // The lists may be emptied only after a successful write. Here the words, the loaded state
        // and the Modified flag all survive, so the caller can try again.
        EXPECT_TRUE(d.Loaded());
        EXPECT_TRUE(d.Modified());
        EXPECT_EQ(d.Words().Text(), "kept\r\n");
        EXPECT_THROW(d.Save(), EWriteError);
    } // the destructor's failed write is dropped, not thrown
    EXPECT_TRUE(std::filesystem::is_directory(Folder / "taken.udt"));
    // Nothing but the folder itself is left behind (no temporary files).
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Folder))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(UserDictionary, FailedWriteLeavesTheOldFileWhole) {
    const std::string old = "[Added]\r\nIGN_ListCount=1\r\nIGN_0=original\r\n";
    WriteFile("user.udt", old);
    TUserDictionary d(PathOf("user.udt"));
    for (int i = 0; i < 200; ++i)
        d.AddWord("addition" + std::to_string(i));
    // Any file write beyond 64 bytes fails (EFBIG), for root as for anyone.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ ends the process by default; with the signal ignored, the oversized write returns an
    // error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise a lowered
    // hard limit again.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept in a flag until the limit is restored, because test output going to a
    // file would fall under the limit too.
    bool raised = false;
    try {
        d.Save();
    } catch (const EWriteError&) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadFile("user.udt"), old);
    // The 200 additions and the loaded "original" are still in memory.
    EXPECT_EQ(d.Words().Count(), 201);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Folder))
        ++entries;
    EXPECT_EQ(entries, 1);
    // Once writing works again, the save goes through.
    d.Unload();
    TUserDictionary again(PathOf("user.udt"));
    EXPECT_EQ(again.Words().Count(), 201);
}

// A user dictionary past the INI files' usual bound is the user's own file: read whole, every
// word kept, and an Add writes it back whole.
TEST_F(UserDictionary, LargeFileIsReadWholeAndWrittenBack) {
    constexpr int count = 40000; // long words: some 5 MiB
    const std::string tail(120, 'x');
    std::string text = "[Added]\nIGN_ListCount=" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += "IGN_" + std::to_string(i) + "=word" + std::to_string(i) + tail + "\n";
    // Each line has 130 fixed characters plus the index twice, which comes to about 5.58 million
    // bytes against the 5242880 of 5 MiB.
    ASSERT_GT(text.size(), std::size_t{5} << 20);
    WriteFile("big.udt", text);
    TUserDictionary d(PathOf("big.udt"));
    EXPECT_FALSE(d.TooLarge());
    EXPECT_EQ(d.Words().Count(), count);
    // Finding the last word of the file shows that the end was not cut off.
    EXPECT_GE(d.Words().IndexOf("word39999" + tail), 0);
    d.AddWord("colour");
    d.Unload();
    TUserDictionary again(PathOf("big.udt"));
    EXPECT_EQ(again.Words().Count(), count + 1);
    EXPECT_GE(again.Words().IndexOf("word39999" + tail), 0);
    EXPECT_GE(again.Words().IndexOf("colour"), 0);
}

// Past its own bound it is refused, not read in part: empty, never written (the error names
// the file), and the file stays as it was.
TEST_F(UserDictionary, TooLargeFileIsRefusedAndLeftWhole) {
    for (const char* name : {"huge.udt", "huge.dic"}) {
        SCOPED_TRACE(name);
        {
            std::ofstream out(PathOf(name), std::ios::binary);
            out << "[Added]\nIGN_ListCount=1\nIGN_0=first\n";
            // Seeking beyond the end and writing 6 bytes there makes a file of MaxFileSize + 16
            // bytes without writing the gap, which reads as zeros.
            out.seekp(static_cast<std::streamoff>(TUserDictionary::MaxFileSize) + 10);
            out << "\nlast\n";
        }
        const auto size = std::filesystem::file_size(PathOf(name));
        TUserDictionary d(PathOf(name));
        EXPECT_TRUE(d.TooLarge());
        // Even the valid first entry is not loaded, since a partly read dictionary could later be
        // written back over the full file.
        EXPECT_EQ(d.Words().Count(), 0);
        EXPECT_NE(d.TooLargeMessage().find(PathOf(name)), std::string::npos);
        d.AddWord("colour");
        // The .dic form ignores AddWord, so it has nothing pending and no error to raise. The .udt
        // form does have a pending word, and its Unload must throw.
        if (!d.PlainList()) {
            try {
                d.Unload();
                ADD_FAILURE() << "a refused dictionary was written";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find(PathOf(name)), std::string::npos);
            }
        }
        EXPECT_EQ(std::filesystem::file_size(PathOf(name)), size);
    }
}
