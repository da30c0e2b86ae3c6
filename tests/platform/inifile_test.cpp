/*
 * Checks reading and writing of INI files through TIniFile, always against real files in a
 * temporary folder made for each test. Most tests write raw bytes, act through TIniFile and then
 * compare the raw bytes or read them with a second object, so that what is checked has reached the
 * disk and not just the first object's memory. The later tests turn to places that cannot be
 * written, permissions, junk, oversized files, links and FIFOs.
 */
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class IniFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() puts the folder's real name in place of the X's, so it needs a buffer it can
        // change, and pattern holds the final path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "wren-ini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        Path = (Folder / "test.ini").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a failed cleanup
        // cannot break the test run.
        std::filesystem::remove_all(Folder, ec);
    }
    void Write(const std::string& contents) const {
        // Binary mode keeps the line ends exactly as given. The stream is a temporary, closed at
        // the end of the statement, so the contents are on file before the next call reads them.
        std::ofstream(Path, std::ios::binary) << contents;
    }
    std::string Read() const {
        std::ifstream in(Path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path Folder;
    std::string Path;
};

} // namespace

// Names match regardless of case, blanks around key and value are dropped, and only the first '='
// separates, so "Eq=a=b" holds "a=b". An empty value is a value and does not give way to the
// default.
TEST_F(IniFile, ReadsValuesAsTheProfileFunctionsDo) {
    Write("; comment\r\n[Main]\r\n  Name =  some value  \r\nEmpty=\r\nEq=a=b\r\nDup=first\r\n"
          "Dup=second\r\n[Other]\nName=other\n[main]\nLate=dup section\n");
    TIniFile ini(Path);
    EXPECT_EQ(ini.ReadString("MAIN", "name", "x"), "some value");
    EXPECT_EQ(ini.ReadString("Main", "Empty", "x"), "");
    EXPECT_EQ(ini.ReadString("Main", "Eq", "x"), "a=b");
    EXPECT_EQ(ini.ReadString("Main", "Dup", "x"), "first");
    EXPECT_EQ(ini.ReadString("Main", "Late", "x"), "x"); // only the first section of a name
    EXPECT_EQ(ini.ReadString("Main", "Missing", "x"), "x");
    EXPECT_EQ(ini.ReadString("Nowhere", "Name", "x"), "x");
    EXPECT_EQ(ini.ReadString("Other", "Name", "x"), "other");
    EXPECT_TRUE(ini.SectionExists("other"));
    EXPECT_TRUE(ini.ValueExists("main", "EMPTY"));
    TStringList keys;
    ini.ReadSection("Main", keys);
    // The repeated key is listed once, in the place where it first stood, and the keys of the
    // second [main] do not appear.
    EXPECT_EQ(keys.Text(), "Name\r\nEmpty\r\nEq\r\nDup\r\n");

    // A file that does not exist is no error when reading; every value is then the default.
    TIniFile missing((Folder / "none.ini").string());
    EXPECT_EQ(missing.ReadInteger("a", "b", 42), 42);
    EXPECT_FALSE(missing.SectionExists("a"));
}

// The default 99 differs from each accepted value, so it marks text that was refused. Hex digits
// fill 32 bits and are read as signed, so 0xFFFFFFFF gives -1, while decimal 2147483648 is one
// past the largest int32_t and is refused. Trailing characters refuse the whole value.
TEST_F(IniFile, IntegersAndBooleans) {
    const struct {
        const char* value;
        int32_t expected;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+3", 3},
        {"0x1F", 31},
        {"0XfF", 255},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"0x100000000", 99},
        {"12abc", 99},
        {"abc", 99},
        {"", 99},
        {"0x", 99},
        {"- 1", 99},
        {"1.5", 99},
        {"99999999999999999999", 99},
    };
    // Each case gets the key k<index>. The boolean checks further down name k0, k10 and k12
    // directly, so a case added above them shifts what those test.
    std::string text = "[n]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
    Write(text);
    TIniFile ini(Path);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.ReadInteger("n", "k" + std::to_string(i), 99), cases[i].expected)
            << cases[i].value;
    EXPECT_TRUE(ini.ReadBool("n", "k0", false));
    EXPECT_FALSE(ini.ReadBool("n", "k12", false)); // empty: the default
    EXPECT_TRUE(ini.ReadBool("n", "k10", true));   // not an integer: the default
    ini.WriteBool("b", "on", true);
    ini.WriteBool("b", "off", false);
    ini.WriteInteger("b", "neg", -12);
    TIniFile again(Path);
    EXPECT_EQ(again.ReadString("b", "on", ""), "1");
    EXPECT_EQ(again.ReadString("b", "off", ""), "0");
    EXPECT_EQ(again.ReadInteger("b", "neg", 0), -12);
}

TEST_F(IniFile, WritesKeepEverythingElseInPlace) {
    Write("; keep me\n[A]\nx=1\n; inside\ny=2\n\n[B]\nz=3\n");
    {
        TIniFile ini(Path);
        ini.WriteString("a", "X", "10");  // replaced where it stands, the new spelling of the key
        ini.WriteString("A", "w", "new"); // added at the end of the section, before the blank
        ini.WriteString("C", "v", "  padded  ");
        ini.WriteString("B", "multi", "line\r\nbreak"); // stays on one line
    }
    // Every line end becomes CRLF, also on lines that were not touched. The CR and the LF inside
    // "line\r\nbreak" each turn into a blank, since a real break would start a new line of the
    // file. "padded" loses its outer blanks.
    EXPECT_EQ(Read(), "; keep me\r\n[A]\r\nX=10\r\n; inside\r\ny=2\r\nw=new\r\n\r\n[B]\r\nz=3\r\n"
                      "multi=line  break\r\n[C]\r\nv=padded\r\n");
    TIniFile ini(Path);
    ini.DeleteKey("A", "y");
    // The header goes together with the keys, and the blank line before it stays.
    ini.EraseSection("b");
    EXPECT_EQ(Read(), "; keep me\r\n[A]\r\nX=10\r\n; inside\r\nw=new\r\n\r\n[C]\r\nv=padded\r\n");
}

TEST_F(IniFile, NewFileAndLongValues) {
    const std::string path = (Folder / "new.ini").string();
    {
        TIniFile ini(path);
        ini.WriteString("s", "long", std::string(5000, 'v'));
    }
    ASSERT_TRUE(FileExists(path));
    TIniFile ini(path);
    // The 5000 characters written come back cut to the limit, without an error.
    EXPECT_EQ(ini.ReadString("s", "long", "").size(), TIniFile::MaxValueLength);
}

// While a TIniUpdate lives, writes are held back, so the thousand values cost one file write.
// Commit() must be called before it goes out of scope.
TEST_F(IniFile, UpdatesReachTheFileOnceAtTheEnd) {
    TIniFile ini(Path);
    {
        TIniUpdate update(ini);
        for (int i = 0; i < 1000; ++i)
            ini.WriteInteger("list", "k" + std::to_string(i), i);
        EXPECT_FALSE(FileExists(Path));
        update.Commit();
    }
    TIniFile again(Path);
    EXPECT_EQ(again.ReadInteger("list", "k999", -1), 999);
    // An update left without Commit writes nothing.
    {
        TIniUpdate update(ini);
        ini.WriteInteger("list", "k0", 5);
    }
    // Read through a new object, so the 0 comes from the file, where the abandoned 5 never
    // arrived.
    EXPECT_EQ(TIniFile(Path).ReadInteger("list", "k0", -1), 0);
}

// Root may write anywhere, so unwritable places are made from folders: the file's name taken by
// a folder, or a folder that does not exist.
TEST_F(IniFile, UnwritablePlacesRaiseWriteError) {
    std::filesystem::create_directory(Folder / "taken.ini");
    for (const std::string& path :
         {(Folder / "taken.ini").string(), (Folder / "missing" / "x.ini").string(),
          (Folder / "test.ini" / "below.ini").string()}) {
        // Written anew on each pass: the third path treats test.ini as a folder, so it has to
        // exist as a plain file. The check after the loop shows that the failed writes left it
        // alone.
        Write("[a]\nb=c\n");
        TIniFile ini(path);
        try {
            ini.WriteString("a", "b", "d");
            ADD_FAILURE() << path;
        } catch (const EWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
        }
    }
    EXPECT_EQ(Read(), "[a]\nb=c\n");
    EXPECT_THROW(WriteFileAtomic("", "x"), EWriteError);
}

// Group read is set because a replacement file created with owner-only access would lose it; the
// whole mode must carry over to the file that takes the old one's place.
TEST_F(IniFile, KeepsThePermissionsOfTheOldFile) {
    Write("[a]\n");
    std::filesystem::permissions(Path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    TIniFile(Path).WriteString("a", "b", "c");
    EXPECT_EQ(std::filesystem::status(Path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(IniFile, JunkAndOversizedFiles) {
    static const char junk[] = "\x00\xff[\x01]\n=\n==\n[ ]\n]x[\n[a\nk=v\n\r\r\n\x00=\x00\n";
    // The length is passed because the junk holds zero bytes, at which a plain C string would end;
    // the 1 taken off is the closing zero.
    Write(std::string(junk, sizeof junk - 1));
    TIniFile ini(Path);
    // The header "[a" lacks its bracket and still opens section a.
    EXPECT_EQ(ini.ReadString("a", "k", ""), "v");
    // Neither the lines with an empty key nor the blank section name may match an empty request.
    EXPECT_EQ(ini.ReadString("", "", "d"), "d");

    // A file too large to read whole is read in part and never written over.
    {
        std::ofstream out(Path, std::ios::binary);
        out << "[a]\nk=v\n";
        // Seeking past the end leaves a gap that reads as zeros, so the file exceeds the limit
        // without its bytes being written out. The [z] section lies behind the limit and is not
        // found.
        out.seekp(static_cast<std::streamoff>(TIniFile::MaxFileSize) + 10);
        out << "[z]\nk=tail\n";
    }
    const auto size = std::filesystem::file_size(Path);
    TIniFile big(Path);
    EXPECT_EQ(big.ReadString("a", "k", ""), "v");
    EXPECT_EQ(big.ReadString("z", "k", "missing"), "missing");
    // Writing back what was read would drop everything past the limit, so the write is refused and
    // the size must stay the same.
    EXPECT_THROW(big.WriteString("a", "k", "w"), EWriteError);
    EXPECT_EQ(std::filesystem::file_size(Path), size);
}

// Renaming a new file onto the link's own path would turn the link into a plain file and leave the
// target with the old value. Both are checked: the link is still a link, and the target holds the
// 2.
TEST_F(IniFile, LinkedFileIsReplacedThroughTheLink) {
    std::filesystem::create_directory(Folder / "real");
    const auto real = Folder / "real" / "target.ini";
    std::ofstream(real) << "[a]\nb=1\n";
    const auto link = Folder / "link.ini";
    std::filesystem::create_symlink(real, link);
    TIniFile(link.string()).WriteString("a", "b", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TIniFile(real.string()).ReadString("a", "b", ""), "2");
}

// A FIFO named as the settings file reads as an empty file, without blocking.
TEST_F(IniFile, SpecialFileReadsAsEmpty) {
    const std::string fifo = (Folder / "fifo.ini").string();
    // Nobody opens the FIFO for writing, so an ordinary blocking open for reading would wait for
    // ever; the test would then hang, not fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TIniFile ini(fifo);
    EXPECT_EQ(ini.ReadString("a", "k", "none"), "none");
}
