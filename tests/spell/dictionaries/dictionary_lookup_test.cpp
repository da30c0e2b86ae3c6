// Opening a .dct file and the letter walk of IsWord / Contains over hand-built files.

#include "dictionary_fixture.h"
#include "platform/errors.h"
#include "spell/dictionaries/dictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace dcttest;

namespace {

// "car", "cart", "Word", "a" in one sub-dictionary; "zebra" only in a second one.
std::string SmallDictionary() {
    Sub s;
    s.nodes = {
        Node('a', false, 1, 1), // 0: c-a
        Node('r', true, 1, 2),  // 1: ca-r (word end: car)
        Node('t', true, 0, 0),  // 2: car-t (cart)
        Node('o', false, 1, 4), // 3: W-o
        Node('r', false, 1, 5), // 4: Wo-r
        Node('d', true, 0, 0),  // 5: Wor-d
    };
    s.firstLetters = "caW";
    s.roots = {Node('c', false, 1, 0), Node('a', true, 0, 0), Node('W', false, 1, 3)};

    Sub z;
    const std::string rest = "ebra";
    for (std::size_t i = 0; i < rest.size(); ++i)
        z.nodes.push_back(Node(rest[i], i + 1 == rest.size(), i + 1 == rest.size() ? 0 : 1,
                               static_cast<std::uint32_t>(i + 1)));
    z.firstLetters = "z";
    z.roots = {Node('z', false, 1, 0)};
    return Bytes("Test Words", "aeiouWrtcdzb", {s, z});
}

class DictionaryLookup : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = (dir / "small.dct").string();
    void SetUp() override { WriteFile(path, SmallDictionary()); }
};

TEST_F(DictionaryLookup, OpensAndReadsHeader) {
    TDictionary d(path);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(d.Letters(), "");
    EXPECT_EQ(d.MaxCandidates, 30);
    EXPECT_EQ(d.NearWordMethods, TNearWordMethods::All());
    ASSERT_TRUE(d.Open());
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.Letters(), "aeiouWrtcdzb");
    EXPECT_EQ(d.Title(), "Test Words               ");
    EXPECT_EQ(d.SubDictionaries().size(), 2u);
    EXPECT_EQ(d.SubDictionaries()[0]->FirstLetters(), "caW");
}

TEST_F(DictionaryLookup, FindsExactlyTheStoredWords) {
    TDictionary d(path);
    ASSERT_TRUE(d.Open());
    const struct {
        std::string word;
        bool found;
    } cases[] = {
        {"car", true},
        {"cart", true},
        {"ca", false},
        {"c", false},
        {"carts", false},
        {"a", true},
        {"Word", true},
        {"word", false},
        {"WORD", false},
        {"Wor", false},
        {"zebra", true},
        {"zebr", false},
        {"", false},
        {"xylo", false},
        {"Car", false},
        {"cat", false},
        {"aa", false},
        {"Words", false},
        {std::string(256, 'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.IsWord(c.word), c.found) << c.word;
    EXPECT_TRUE(d.SubDictionaries()[1]->Contains("zebra"));
    EXPECT_FALSE(d.SubDictionaries()[0]->Contains("zebra"));
}

TEST_F(DictionaryLookup, ClosedDictionaryHoldsNoWord) {
    TDictionary d(path);
    EXPECT_FALSE(d.IsWord("car"));
    ASSERT_TRUE(d.Open());
    d.Close();
    EXPECT_FALSE(d.IsOpen());
    EXPECT_FALSE(d.IsWord("car"));
    EXPECT_TRUE(d.SubDictionaries().empty());
}

TEST_F(DictionaryLookup, OpenTwiceReadsOnceAndReopenReadsAgain) {
    TDictionary d(path);
    ASSERT_TRUE(d.Open());
    WriteFile(path, Bytes("Empty", "xy", {}));
    EXPECT_TRUE(d.Open());
    EXPECT_TRUE(d.IsWord("car"));
    EXPECT_EQ(d.Letters(), "aeiouWrtcdzb");
    d.Close();
    ASSERT_TRUE(d.Open());
    EXPECT_FALSE(d.IsWord("car"));
    EXPECT_EQ(d.Letters(), "xy");
}

TEST(DictionaryOpen, MissingFileReturnsFalse) {
    TempDir dir;
    TDictionary d((dir / "none.dct").string());
    EXPECT_FALSE(d.Open());
    EXPECT_FALSE(d.IsOpen());
    TDictionary folder(dir.Path().string());
    EXPECT_FALSE(folder.Open());
}

// A FIFO (or a device) named as a dictionary is refused at once with a read error: opening it
// for reading once blocked until some writer came.
TEST(DictionaryOpen, FifoIsRefusedWithoutBlocking) {
    TempDir dir;
    const std::string fifo = (dir / "fifo.dct").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TDictionary d(fifo);
    EXPECT_THROW(d.Open(), EReadError);
    EXPECT_FALSE(d.IsOpen());
    TDictionary device("/dev/zero");
    EXPECT_THROW(device.Open(), EReadError);
}

// Small overlapping child lists under many letters: each distinct list would get a letter table
// of some 260 entries, thousands of them from a file of a few kilobytes. The tables stay within
// a small multiple of the file's size.
TEST(DictionaryOpen, LetterTablesAreBoundedByTheFileSize) {
    Sub s;
    constexpr std::uint32_t children = 2295; // nine roots of 255 children each
    for (std::uint32_t k = 0; k <= children; ++k)
        s.nodes.push_back(0);
    // Lists of count 0 at distinct offsets of a zero region: each is a distinct, sound list.
    const std::uint32_t zeros = static_cast<std::uint32_t>(s.lists.size());
    s.lists.resize(children + 1, 0);
    for (std::uint32_t k = 1; k <= children; ++k)
        s.nodes[k] = Node(static_cast<unsigned char>(k), false, 7, zeros + k);
    for (std::uint32_t r = 0; r < 9; ++r) {
        std::vector<std::uint16_t> list;
        for (std::uint32_t j = 1; j <= 255; ++j)
            list.push_back(static_cast<std::uint16_t>(r * 255 + j));
        s.firstLetters += static_cast<char>('a' + r);
        s.roots.push_back(
            Node(static_cast<unsigned char>('a' + r), false, 7, s.AddList(list, true)));
    }
    const std::string bytes = Bytes("Tables", "abc", {s});
    TempDir dir;
    WriteFile(dir / "t.dct", bytes);
    TDictionary d((dir / "t.dct").string());
    ASSERT_TRUE(d.Open());
    EXPECT_LE(d.SubDictionaries().front()->TableBytes(), 4 * bytes.size());
    EXPECT_FALSE(d.IsWord("a\x05q"));
}

TEST(DictionaryOpen, NoSubDictionariesOpensEmpty) {
    TempDir dir;
    WriteFile(dir / "e.dct", Bytes("Empty", "abc", {}));
    TDictionary d((dir / "e.dct").string());
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.Letters(), "abc");
    EXPECT_FALSE(d.IsWord("a"));
}

// Every proper prefix of a valid file announces more than it holds.
TEST(DictionaryOpen, ShortFileRaisesReadErrorAndStaysClosed) {
    TempDir dir;
    const std::string full = SmallDictionary();
    const std::string path = (dir / "short.dct").string();
    for (std::size_t len = 0; len < full.size(); ++len) {
        WriteFile(path, full.substr(0, len));
        TDictionary d(path);
        EXPECT_THROW(d.Open(), EReadError) << len;
        EXPECT_FALSE(d.IsOpen()) << len;
        EXPECT_FALSE(d.IsWord("car"));
    }
}

TEST(DictionaryOpen, HugeCountsRaiseReadErrorWithoutAllocating) {
    TempDir dir;
    std::string bytes(278, '\0');
    bytes += '\1';
    bytes += '\0';
    PutLong(bytes, 0xFFFFFFFFu); // N
    PutLong(bytes, 0xFFFFFFFFu); // M
    WriteFile(dir / "huge.dct", bytes);
    TDictionary d((dir / "huge.dct").string());
    EXPECT_THROW(d.Open(), EReadError);
    EXPECT_FALSE(d.IsOpen());
}

// Child lists of every form: the wanted child is the last of its list. The same file is also
// read with one damaged, unreachable entry added, which makes every walk check each reference
// as it goes: both walks must agree.
class DictionaryChildLists : public ::testing::TestWithParam<bool> {};

TEST_P(DictionaryChildLists, FindsChildAtEndOfEveryForm) {
    Sub s;
    std::string first;
    std::vector<std::uint16_t> below;
    for (unsigned form = 2; form <= 7; ++form) {
        const unsigned count = form == 7 ? 200 : form;
        std::vector<std::uint16_t> indices;
        for (unsigned i = 0; i < count; ++i) {
            indices.push_back(static_cast<std::uint16_t>(s.nodes.size()));
            s.nodes.push_back(Node(static_cast<unsigned char>(0x21 + i), i + 1 == count, 0, 0));
        }
        const std::uint32_t at = s.AddList(indices, form == 7);
        const char root = static_cast<char>('A' + form);
        first += root;
        s.roots.push_back(Node(root, false, form, at));
        // The same list below a first letter: "a" + root letter + child.
        below.push_back(static_cast<std::uint16_t>(s.nodes.size()));
        s.nodes.push_back(Node(root, false, form, at));
    }
    // "a" leads to the six nodes above through a counted list.
    s.roots.push_back(Node('a', false, 7, s.AddList(below, true)));
    first += 'a';
    // A counted list with no entries has no child.
    s.roots.push_back(Node('Z', false, 7, s.AddList({}, true)));
    first += 'Z';
    // Two children with the same letter: the first one counts (it ends a word, the second not).
    const auto q = static_cast<std::uint16_t>(s.nodes.size());
    s.nodes.push_back(Node('q', true, 0, 0));
    s.nodes.push_back(Node('q', false, 0, 0));
    const std::uint32_t twins = s.AddList({q, static_cast<std::uint16_t>(q + 1)}, false);
    s.roots.push_back(Node('Q', false, 2, twins));
    s.nodes.push_back(Node('q', false, 2, twins));
    s.roots.push_back(Node('R', false, 1, static_cast<std::uint32_t>(s.nodes.size() - 1)));
    // The same twins one step further down, below a counted list.
    s.roots.push_back(
        Node('b', false, 7, s.AddList({static_cast<std::uint16_t>(s.nodes.size() - 1)}, true)));
    first += "QRb";
    if (GetParam()) { // damaged, never reached: a single child and a list beyond their areas
        s.nodes.push_back(Node('!', false, 1, 0xFFFFF));
        s.nodes.push_back(Node('!', false, 2, 0xFFFFF));
    }
    s.firstLetters = first;
    TempDir dir;
    WriteFile(dir / "forms.dct", Bytes("Forms", "", {s}));
    TDictionary d((dir / "forms.dct").string());
    ASSERT_TRUE(d.Open());
    for (unsigned form = 2; form <= 7; ++form) {
        const unsigned count = form == 7 ? 200 : form;
        for (const std::string& root : {std::string(1, static_cast<char>('A' + form)),
                                        std::string("a") + static_cast<char>('A' + form)}) {
            EXPECT_TRUE(d.IsWord(root + static_cast<char>(0x21 + count - 1))) << root;
            EXPECT_FALSE(d.IsWord(root + static_cast<char>(0x21 + count - 2))) << root;
            EXPECT_FALSE(d.IsWord(root + static_cast<char>(0x21 + count))) << root;
            EXPECT_FALSE(d.IsWord(root)) << root;
        }
    }
    EXPECT_FALSE(d.IsWord("Z!"));
    EXPECT_TRUE(d.IsWord("Qq"));
    EXPECT_TRUE(d.IsWord("Rqq"));
    EXPECT_FALSE(d.IsWord("Qqq"));
    EXPECT_TRUE(d.IsWord("bqq"));
    EXPECT_FALSE(d.IsWord("bqqq"));
    EXPECT_FALSE(d.IsWord(std::string("Q\0", 2)));
}

INSTANTIATE_TEST_SUITE_P(SoundAndDamaged, DictionaryChildLists, ::testing::Bool());

// Damaged node indices and child-list offsets raise a read error from the lookup.
TEST(DictionaryDamaged, OutOfAreaReferencesRaiseReadError) {
    Sub s;
    s.nodes = {Node('b', true, 0, 0)};
    s.lists = {0, 0, 5, 0}; // offset 0: indices 0 and 5 (5 is beyond the node area)
    s.lists.push_back(9);   // offset 4: a count of 9 with nothing behind it
    // One step down: "g" leads through a sound list to "h", whose own list is the damaged one
    // at offset 0.
    s.nodes.push_back(Node('h', false, 2, 0));
    const std::uint32_t sound = s.AddList({1, 0}, false);
    // A long counted list whose tenth entry is beyond the node area: eight "h" before it.
    const std::uint32_t longList = s.AddList({1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 0}, true);
    s.firstLetters = "abcdefgi";
    s.roots = {
        Node('a', false, 1, 7),       // single child beyond the node area
        Node('b', false, 2, 0),       // list holds index 5
        Node('c', false, 3, 4),       // list runs past the area
        Node('d', false, 7, 4),       // counted list runs past the area
        Node('e', false, 7, 0xFFFFF), // offset beyond the area
        Node('f', false, 2, 0),       // list reaches the good index first
        Node('g', false, 2, sound),   Node('i', false, 7, longList),
    };
    TempDir dir;
    WriteFile(dir / "bad.dct", Bytes("Bad", "", {s}));
    TDictionary d((dir / "bad.dct").string());
    ASSERT_TRUE(d.Open());
    for (const char* w : {"ax", "bx", "cx", "dx", "ex", "ghx", "ib"})
        EXPECT_THROW(d.IsWord(w), EReadError) << w;
    EXPECT_FALSE(d.IsWord("ih")); // found before the damage
    EXPECT_TRUE(d.IsWord("fb"));
    EXPECT_TRUE(d.IsWord("ghb"));
    EXPECT_TRUE(d.IsWord("gb"));
    EXPECT_FALSE(d.IsWord("gx"));
    // One-letter words never read a node.
    EXPECT_FALSE(d.IsWord("a"));
}

} // namespace
