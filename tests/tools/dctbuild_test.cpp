// The dictionary compiler: word-list decoding, file layout, and the round trip through
// TDictionary (every word found, near misses not found).

#include "platform/errors.h"
#include "spell/dictionaries/dctwriter.h"
#include "spell/dictionaries/dictionary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <unistd.h>

namespace {

// Declare it before the TDictionary that opens the file, so that the dictionary is destroyed first
// and the file removed last.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        FPath = (std::filesystem::temp_directory_path() /
                 ("wren-dctbuild-" + std::to_string(::getpid()) + "-" +
                  std::to_string(Counter()++) + ".dct"))
                    .string();
        // The unnamed stream is closed at the end of this statement, so the bytes are written out
        // before a test opens the path.
        std::ofstream(FPath, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(FPath); }
    const std::string& Path() const { return FPath; }

private:
    static int& Counter() {
        static int c = 0;
        return c;
    }
    std::string FPath;
};

// Checks that every word is found and that one-letter changes that are not words are not.
void ExpectRoundTrip(const std::vector<std::string>& words, const TDictionary& d,
                     std::size_t sampleStep) {
    const std::set<std::string> known(words.begin(), words.end());
    for (const auto& w : words)
        ASSERT_TRUE(d.IsWord(w)) << w;
    const std::string& letters = d.Letters();
    ASSERT_FALSE(letters.empty());
    std::size_t tried = 0;
    for (std::size_t i = 0; i < words.size(); i += sampleStep) {
        std::string w = words[i];
        // Words must not be empty here, as a remainder by zero is undefined. Using i moves the
        // change through the word from sample to sample.
        const std::size_t at = i % w.size();
        const std::size_t letter = letters.find(w[at]);
        // Moves 1 to 5 places on in the letter order, wrapping: with 26 letters, i = 7 and index
        // 24, (24 + 1 + 2) % 26 gives index 1. With five letters or fewer this can come back to
        // the same letter; the check for known words then skips that probe.
        w[at] = letters[(letter + 1 + i % 5) % letters.size()];
        for (const std::string& probe : {w, w + letters[i % letters.size()], w.substr(1)}) {
            if (probe.empty() || known.count(probe)) continue;
            EXPECT_FALSE(d.IsWord(probe)) << probe;
            ++tried;
        }
    }
    // Guards against passing with too few lookups: 3000 words at step 1 give 9000 probes, and more
    // than 3000 of them must really have been tried.
    EXPECT_GT(tried, words.size() / sampleStep);
}

// The fixed generator wraps at 32 bits and so gives the same words for a seed on every platform.
// Lengths run from 2 to 10, and duplicates may occur.
std::vector<std::string> PseudoRandomWords(std::size_t count, unsigned seed) {
    std::vector<std::string> words;
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < count; ++i) {
        std::string w;
        x = x * 1664525u + 1013904223u;
        const std::size_t len = 2 + (x >> 24) % 9;
        for (std::size_t k = 0; k < len; ++k) {
            x = x * 1664525u + 1013904223u;
            // The literal has 31 characters without its closing zero. The index comes from high
            // bits of x, because the low bits of such a generator repeat after few steps.
            w += static_cast<char>("etaoinshrdlucmfwypvbgkqjxzEA\xE9\xFC'"[(x >> 20) % 31]);
        }
        words.push_back(w);
    }
    return words;
}

TEST(DctBuild, RoundTripOfTheAmericanWordList) {
    std::ifstream in("/usr/share/dict/american-english", std::ios::binary);
    if (!in) GTEST_SKIP() << "wamerican is not installed";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TDctWordList list = ReadDctWordList(text);
    EXPECT_GT(list.Words.size(), 90000u);
    TDctBuildInfo info;
    const TempFile file(BuildDctFile(list.Words, "American English", &info));
    EXPECT_EQ(info.SubDictionaries, 1u);
    TDictionary d(file.Path());
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.Title(), "American English         ");
    ExpectRoundTrip(list.Words, d, 7);
}

// A low child-list limit forces the words into several sub-dictionaries.
TEST(DctBuild, SplitsIntoSubDictionariesWhenChildListsOverflow) {
    const auto words = PseudoRandomWords(3000, 7);
    TDctBuildInfo whole, split;
    // Under the default limit the same words fit into one sub-dictionary, so it is the limit of
    // 300 that causes the split below.
    BuildDctFile(words, "Whole", &whole);
    EXPECT_EQ(whole.SubDictionaries, 1u);
    const TempFile file(BuildDctFile(words, "Split", &split, 300));
    EXPECT_GT(split.SubDictionaries, 3u);
    TDictionary d(file.Path());
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.SubDictionaries().size(), split.SubDictionaries);
    // Every index that a child list names stays within the lowered limit.
    for (const auto& sub : d.SubDictionaries()) {
        const auto& lists = sub->ChildListArea();
        for (std::uint32_t e : sub->NodeArea()) {
            // Bits 20 to 22 hold the form: 2 to 6 is the child count itself, 7 means that the
            // list's first byte holds the count, and 0 and 1 use no list. The low 20 bits are the
            // list's offset. Entries are two bytes, low byte first: 44 and 1 make 300.
            const unsigned form = (e >> 20) & 7;
            if (form < 2) continue;
            std::size_t at = e & 0xFFFFF, count = form;
            if (form == 7) count = lists.at(at++);
            for (std::size_t k = 0; k < count; ++k)
                EXPECT_LE(lists.at(at + 2 * k) | lists.at(at + 2 * k + 1) << 8, 300);
        }
    }
    ExpectRoundTrip(words, d, 1);
}

TEST(DctBuild, SameWordsGiveSameBytes) {
    auto words = PseudoRandomWords(2000, 11);
    const std::string first = BuildDctFile(words, "T");
    std::reverse(words.begin(), words.end());
    words.push_back(words.front()); // a duplicate changes nothing
    EXPECT_EQ(BuildDctFile(words, "T"), first);
}

TEST(DctBuild, SharesIdenticalSubtrees) {
    // Ten stems with the same five endings: the endings are stored once.
    std::vector<std::string> words;
    for (const char* stem :
         {"walk", "talk", "jump", "kick", "pack", "lock", "mark", "park", "work", "peck"})
        for (const char* end : {"", "s", "ed", "ing", "er"})
            words.push_back(std::string(stem) + end);
    TDctBuildInfo info;
    const TempFile file(BuildDctFile(words, "Shared", &info));
    // A plain trie needs 36 nodes for the stems and 7 for the endings of each, 106 in all. Sharing
    // the endings alone leaves 43, so the limit also needs shared stem tails, such as the final k.
    EXPECT_LT(info.Nodes, 40u);
    TDictionary d(file.Path());
    ASSERT_TRUE(d.Open());
    ExpectRoundTrip(words, d, 1);
}

TEST(DctBuild, HeaderTitleAndLetterOrder) {
    const std::string bytes = BuildDctFile({"aab", "ba", "c"}, "A title longer than twenty-five");
    ASSERT_GT(bytes.size(), 283u);
    EXPECT_EQ(bytes.substr(88, 25), "A title longer than twent");
    EXPECT_EQ(BuildDctFile({"a"}, "Short").substr(88, 25), "Short                    ");
    EXPECT_EQ(static_cast<unsigned char>(bytes[278]), 1u); // one sub-dictionary
    EXPECT_EQ(static_cast<unsigned char>(bytes[279]), 3u); // three letters
    EXPECT_EQ(bytes.substr(280, 3), "abc");                // a 3 times, b 2, c 1
    // z occurs 3 times, y twice and x once, so the order by frequency is the reverse of the
    // alphabet and a plain sort would fail.
    EXPECT_EQ(BuildDctFile({"zz", "zy", "y", "x"}, "").substr(280, 3), "zyx");
}

TEST(DctBuild, RejectsWordsItCannotStore) {
    EXPECT_THROW(BuildDctFile({""}, "T"), EWrenError);
    EXPECT_THROW(BuildDctFile({std::string(256, 'a')}, "T"), EWrenError);
    EXPECT_THROW(BuildDctFile({"a\tb"}, "T"), EWrenError);
    const TempFile empty(BuildDctFile({}, "Nothing"));
    TDictionary d(empty.Path());
    ASSERT_TRUE(d.Open());
    EXPECT_TRUE(d.Letters().empty());
    EXPECT_FALSE(d.IsWord("a"));
}

// Blank lines do not count as skipped. The third case skips a word with no Windows-1252 form, a
// name with a space and a word of 256 letters. In the fourth, invalid UTF-8 makes the whole text
// Windows-1252, where 0x81 stands for no character.
TEST(DctWordList, DecodesUtf8OrWindows1252AndCountsSkippedWords) {
    const struct {
        std::string text;
        std::vector<std::string> words;
        std::size_t skipped;
    } cases[] = {
        {"caf\xC3\xA9\r\nna\xC3\xAFve\n\nso\xE2\x80\x99s\rend",
         {"caf\xE9", "na\xEFve", "so\x92s", "end"},
         0},
        {"\xEF\xBB\xBF"
         "apple\n  pear \n",
         {"apple", "pear"},
         0},
        {"\xE6\x97\xA5\xE6\x9C\xAC\nword\nNew York\n" + std::string(256, 'x') + "\n", {"word"}, 3},
        {"caf\xE9\nna\xEFve\nbad\x81\n", {"caf\xE9", "na\xEFve"}, 1}, // not UTF-8: Windows-1252
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        const TDctWordList list = ReadDctWordList(c.text);
        EXPECT_EQ(list.Words, c.words) << c.text;
        EXPECT_EQ(list.Skipped, c.skipped) << c.text;
    }
}

} // namespace
