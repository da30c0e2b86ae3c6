// wrenspell end to end: the program is copied into a folder of its own with a small main
// dictionary and a user dictionary, and run there over text files.
#include "spell/dictionaries/dctwriter.h"
#include "spell/dictionaries/userdictionary.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct TResult {
    std::string Out;
    int Status = -1;
};

class WrenspellRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(fs::path(WREN_BIN_DIR) / "wrenspell"));
        std::random_device rd;
        FDir = fs::temp_directory_path() / ("wrenspell_test_" + std::to_string(rd()));
        fs::create_directories(FDir);
        fs::copy_file(fs::path(WREN_BIN_DIR) / "wrenspell", FDir / "wrenspell");
        std::vector<std::string> words = {
            "this", "is", "a", "test", "of", "the", "spell", "word", "and", "last", "line",
            "receive", "set", "did", "lot", "caf\xe9", "text", "one", "two",
            // every letter is a word letter
            "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
        Write("english.dct", BuildDctFile(words, "Test English"));
        TUserDictionary user((FDir / "default.udt").string());
        user.AddWord("Wren");
        user.AddAutoCorrect("alot", "a lot");
        user.Save();
    }
    void TearDown() override {
        std::error_code ec;
        if (!FDir.empty()) fs::remove_all(FDir, ec);
    }

    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream out(FDir / name, std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(FDir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    TResult Run(const std::string& args) {
        std::string command = "cd '" + FDir.string() + "' && ./wrenspell " + args + " 2>&1";
        TResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            result.Out.append(buffer.data(), n);
        int status = pclose(pipe);
        result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    fs::path FDir;
};

} // namespace

TEST_F(WrenspellRun, PrintsEachWordFoundWithLineAndColumn) {
    // "alot" is corrected to "a lot" on the way, one character longer: columns behind it on
    // its line still count in the file's own text.
    const std::string text = "This is a tset of the spell checker.\r\n"
                             "Wren did alot the the word, caf\xC3\xA9 and d\xC3\xA9"
                             "but tset.\n"
                             "\n"
                             "Last lne";
    Write("a.txt", text);
    TResult r = Run("a.txt");
    EXPECT_EQ(r.Out, "a.txt:1:11: tset\n"
                     "a.txt:1:29: checker\n"
                     "a.txt:2:19: the (repeated)\n"
                     "a.txt:2:38: d\xC3\xA9"
                     "but\n"
                     "a.txt:2:44: tset\n"
                     "a.txt:4:6: lne\n");
    EXPECT_EQ(r.Status, 1);
    // The auto-correction is made in memory only: the file stays as it was.
    EXPECT_EQ(Read("a.txt"), text);
}

TEST_F(WrenspellRun, SuggestionsWithDashS) {
    Write("a.txt", "one tset two\n");
    TResult r = Run("-s a.txt");
    ASSERT_EQ(r.Out.rfind("a.txt:1:5: tset:", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find(" test"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.back(), '\n');
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 1);
}

TEST_F(WrenspellRun, ExitStatusAndSeveralFiles) {
    Write("clean.txt", "this is a test\n");
    Write("bad.txt", "a tset\n");
    Write("windows.txt", "a caf\xE9 tset\n"); // Windows-1252, not UTF-8
    EXPECT_EQ(Run("clean.txt").Status, 0);
    EXPECT_EQ(Run("clean.txt").Out, "");

    // A file too long for a check run (sparse: it takes no room on the disk) is refused
    // before it is read.
    {
        std::ofstream(FDir / "huge.txt");
        fs::resize_file(FDir / "huge.txt", (std::uintmax_t{1} << 29) + 1);
    }
    TResult r = Run("clean.txt missing.txt bad.txt huge.txt windows.txt");
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Out.find("wrenspell: cannot read missing.txt"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("wrenspell: cannot read huge.txt: File too large"), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("bad.txt:1:3: tset\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("windows.txt:1:8: tset\n"), std::string::npos) << r.Out;

    EXPECT_EQ(Run("").Status, 2);
    EXPECT_EQ(Run("-x a.txt").Status, 2);
    Write("-s", "tset\n");
    EXPECT_EQ(Run("-- -s").Out, "-s:1:1: tset\n");
}

namespace {

// A dictionary of "one", "two" and "zyxw" whose node for the x of "zyxw" names a child beyond
// the node area: only a walk past "zyx" meets the damage.
std::string DictionaryDamagedBehindZyx() {
    std::string dct = BuildDctFile({"one", "two", "zyxw"}, "Damaged");
    const std::size_t letters = static_cast<unsigned char>(dct[279]);
    const std::size_t sub = 280 + letters;
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int b = 3; b >= 0; --b)
            v = v << 8 | static_cast<unsigned char>(dct[at + static_cast<std::size_t>(b)]);
        return v;
    };
    const std::uint32_t nodes = u32(sub);
    for (std::uint32_t k = 0; k < nodes; ++k) {
        const std::size_t at = sub + 8 + 4 * std::size_t{k};
        if (static_cast<unsigned char>(dct[at + 3]) != 'x') continue;
        const std::uint32_t e = std::uint32_t{'x'} << 24 | 1u << 20 | 0xFFFFFu;
        for (int b = 0; b < 4; ++b)
            dct[at + static_cast<std::size_t>(b)] = static_cast<char>(e >> (8 * b));
    }
    return dct;
}

} // namespace

// Any error ends in status 2, and the message names the dictionary: a damaged dictionary met by
// the check itself, or only by the suggestions for a later word (which once escaped the run
// and aborted the program), or one too short for its own counts.
TEST_F(WrenspellRun, DamagedDictionaryIsAnErrorNamingTheFile) {
    Write("english.dct", DictionaryDamagedBehindZyx());
    Write("later.txt", "one tet zyo\n"); // letters of the dictionary only
    TResult later = Run("-s later.txt");
    EXPECT_EQ(later.Status, 2) << later.Out;
    EXPECT_NE(later.Out.find("Damaged dictionary file: "), std::string::npos) << later.Out;
    EXPECT_NE(later.Out.find("english.dct"), std::string::npos) << later.Out;

    Write("first.txt", "one zyxwq\n");
    TResult first = Run("first.txt");
    EXPECT_EQ(first.Status, 2) << first.Out;
    EXPECT_NE(first.Out.find("Damaged dictionary file: "), std::string::npos) << first.Out;

    const std::string whole = BuildDctFile({"one", "two"}, "Short");
    Write("english.dct", whole.substr(0, whole.size() - 3));
    TResult shortFile = Run("first.txt");
    EXPECT_EQ(shortFile.Status, 2) << shortFile.Out;
    EXPECT_NE(shortFile.Out.find("Read beyond end of file: "), std::string::npos)
        << shortFile.Out;
    EXPECT_NE(shortFile.Out.find("english.dct"), std::string::npos) << shortFile.Out;
}

TEST_F(WrenspellRun, VersionPrintsTheVersionAndSucceeds) {
    // No file is needed and none is checked: the version alone, on standard output.
    const TResult result = Run("--version");
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, "wrenspell " WREN_VERSION "\n");
}

// -l reads standard input and prints the misspelt words alone, as list-mode checkers do; -d
// swaps the main dictionaries for one, by name or path, for that run only.
TEST_F(WrenspellRun, ListModeAndChosenDictionary) {
    Write("other.dct", BuildDctFile({"this", "is", "a", "tset"}, "Other"));
    Write("in.txt", "This is a tset of the the spell wrod.\n");
    Write("clean.txt", "this is a test\n");
    const struct {
        const char* Args;
        const char* Out; // nullptr: only the status is compared
        int Status;
    } cases[] = {
        {"-l < in.txt", "tset\nwrod\n", 1},
        {"-l < clean.txt", "", 0},
        {"-d other -l < clean.txt", "test\n", 1},
        {"-d other.dct -l < clean.txt", "test\n", 1},
        {"-d ./other.dct -l < clean.txt", "test\n", 1},
        {"-dother -l < clean.txt", "test\n", 1},
        {"-d other in.txt", nullptr, 1},
        {"-l in.txt", nullptr, 2},        // list mode reads standard input only
        {"-l -s < in.txt", nullptr, 2},   // and prints words alone
        {"-d missing -l < in.txt", nullptr, 2},
        {"-d", nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const TResult r = Run(c.Args);
        EXPECT_EQ(r.Status, c.Status) << r.Out;
        if (c.Out) {
            EXPECT_EQ(r.Out, c.Out);
        }
    }
    // The configuration built on the first start still names the program's own dictionary.
    EXPECT_EQ(Run("-l < in.txt").Out, "tset\nwrod\n");
}

TEST_F(WrenspellRun, RankedSuggestionsWithDashR) {
    // "tset" is one exchange from "test" and one letter from "set": the exchange, and the
    // commoner word, come first whichever order the dialog has.
    Write("english.frq", "test 30\nset 20\ntext 25\n");
    Write("a.txt", "one tset two txet\n");
    TResult r = Run("-s -r a.txt");
    EXPECT_EQ(r.Out.rfind("a.txt:1:5: tset: test, ", 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find("\na.txt:1:14: txet: text"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Status, 1);
    // -r ranks what -s prints: alone it is a wrong command line.
    r = Run("-r a.txt");
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Out.find("-r ranks the suggestions of -s"), std::string::npos) << r.Out;
}
