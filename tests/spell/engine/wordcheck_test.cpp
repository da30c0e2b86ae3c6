// The word check: the rules in their order, affixes, case functions and repeated words.

#include "enginetestsupport.h"
#include "platform/ansitext.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/dictionaries/trie.h"
#include "spell/parsers/parser.h"

using namespace enginetest;

namespace {

class WordCheckTest : public TEngineTest {};

TEST_F(WordCheckTest, CapitalsNumbersAndOptions) {
    struct TCase {
        const char* Text;
        std::vector<TSpellOption> Options;
        std::vector<std::string> Stops;
    };
    const TCase cases[] = {
        {"Word WORD word", {}, {}},
        {"PARIS Paris paris", {}, {"PARIS", "paris"}},
        {"PARIS NATO", {soUpcase}, {}},
        {"NATO", {}, {"NATO"}},
        {"1999 000 B52", {}, {"B52"}},
        {"1999 000 B52", {soNumbers}, {}},
        {"1999 000 B52", {soUpcase, soNumbers, soHTML, soQuoted}, {}},
    };
    for (const TCase& c : cases) {
        TSpellOptions options = Speller->DefaultOptions();
        for (TSpellOption o : c.Options)
            options.Include(o);
        Speller->Configuration()->Options = options;
        EXPECT_EQ(Stops(c.Text), c.Stops) << c.Text;
    }
}

TEST_F(WordCheckTest, AffixesMakeKnownWords) {
    std::string text = "'tis dogs' John's ''word'' word'' don't";
    EXPECT_EQ(Stops(text),
              (std::vector<std::string>{"'tis", "dogs'", "John's", "''word''", "word''"}));
    WriteDictionary(Dir.File("english.dct"), {"tis", "dogs", "John", "word", "don't"}, Letters());
    Speller = MakeSpeller();
    // Prefixes go from the front again and again; a suffix goes only where its first
    // occurrence ends the word.
    EXPECT_EQ(Stops(text), (std::vector<std::string>{"''word''", "word''"}));
    Speller->IgnoreSuffix = "";
    EXPECT_EQ(Stops(text), (std::vector<std::string>{"dogs'", "John's", "''word''", "word''"}));
}

TEST_F(WordCheckTest, TrimAffixes) {
    struct TCase {
        const char* Word;
        const char* Trimmed;
    };
    const TCase cases[] = {
        {"'tis", "tis"},
        {"dogs'", "dogs"},
        {"John's", "John"},
        {"''quoted''", "quoted''"},
        {"rock'n'roll'", "rock'n'roll'"},
        {"'", ""},
        {"", ""},
        {"s's", "s"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Speller->TrimAffixes(c.Word), c.Trimmed) << c.Word;
}

TEST_F(WordCheckTest, AffixListsFromTheProperties) {
    Speller->IgnoreSuffix = "';;'s";
    Speller->IgnorePrefix = "";
    Speller->BuildAffixLists();
    EXPECT_EQ(Speller->SuffixList(), (TStringList{"'", "'s"}));
    EXPECT_EQ(Speller->PrefixList().Count(), 0);
    Speller->IgnoreSuffix = ";a;;b;";
    Speller->BuildAffixLists();
    EXPECT_EQ(Speller->SuffixList(), (TStringList{"a", "b"}));
}

TEST_F(WordCheckTest, RepeatedWords) {
    // Not found words are reported as not found even when repeated.
    EXPECT_EQ(Stops("teh teh"), (std::vector<std::string>{"teh", "teh"}));
    // Numbers and upper-case words accepted by the options are never repeated words.
    Speller->Configuration()->Options.Include(soUpcase);
    EXPECT_EQ(Stops("1999 1999 NATO NATO"), (std::vector<std::string>{}));
    // A tag between the two words: the second one is Skipped.
    Speller->Configuration()->Options.Include(soHTML);
    EXPECT_EQ(Stops("the <b>the</b> cat"), (std::vector<std::string>{}));
    Speller->Configuration()->Options.Exclude(soRepeated);
    EXPECT_EQ(Stops("the the cat"), (std::vector<std::string>{}));
}

// Digits are no word characters here, as in the English dictionary: a number between two words
// is skipped by the parser, not given as a word.
class RepeatedWordTest : public TEngineTest {
protected:
    std::string Letters() const override {
        return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'";
    }

    // The stops of a run over a character buffer and over a multi-line control.
    std::vector<std::string> StopsInBuffer(const std::string& text) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.resize(text.size() + 16, 0);
        Speller->CheckRunBuffer(buffer.data(), buffer.size());
        return StopsOfRun();
    }
    std::vector<std::string> StopsInMemo(const std::string& text) {
        TTestMemo memo(text);
        Speller->CheckRunControl(&memo);
        return StopsOfRun();
    }
    std::vector<std::string> StopsOfRun() {
        std::vector<std::string> stops;
        for (int guard = 0; Speller->Running() && guard < 100; ++guard) {
            const bool repeated = Dialog->Captions[15] == "Repeated Word:";
            stops.push_back((repeated ? "=" : "") + Speller->CurrentWord());
            Dialog->Press(acIgnore);
        }
        return stops;
    }
};

TEST_F(RepeatedWordTest, OnlyWhiteSpaceBetweenAndTheFirstLettersCaseIgnored) {
    struct TCase {
        const char* Text;
        std::vector<std::string> Stops;
    };
    using W = std::vector<std::string>;
    const TCase cases[] = {
        {"the the cat", W{"=the"}},
        {"The the cat", W{"=the"}},   // a sentence's start
        {"a cat. Cat a", W{}},        // a full stop between
        {"the The cat", W{"=The"}},
        {"THE the cat", W{}},         // more than the first letter differs
        {"the tHE cat", W{}},
        {"cat 2 (cat", W{}},          // a number and a bracket between
        {"cat, cat", W{}},
        {"the - the", W{}},
        {"the (the)", W{}},
        {"cat 'cat'", W{}},
        {"the\tthe", W{"=the"}},
        {"the\r\nthe", W{"=the"}}, // a line end
        {"the\n\n  the", W{"=the"}},
        {"the\xA0the", W{"=the"}},   // the no-break space
        {"cat sat sat. Sat", W{"=sat"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Stops(c.Text), c.Stops) << "string: " << c.Text;
        EXPECT_EQ(StopsInBuffer(c.Text), c.Stops) << "buffer: " << c.Text;
        EXPECT_EQ(StopsInMemo(c.Text), c.Stops) << "memo: " << c.Text;
        std::vector<std::string> marked;
        const std::string text = c.Text;
        for (const TWordStop& stop : Speller->FindStops(text))
            marked.push_back((stop.Kind == TWordStop::TKind::Repeated ? "=" : "") +
                             text.substr(stop.Start, stop.Length));
        EXPECT_EQ(marked, c.Stops) << "marks: " << c.Text;
    }
}

// The word before a paragraph, for its first word's marks, and the word before a resumed run.
TEST_F(RepeatedWordTest, TheLastWordOfATextIsOneOnlyWhiteSpaceFollows) {
    EXPECT_EQ(Speller->LastWordOf("see the cat"), "cat");
    EXPECT_EQ(Speller->LastWordOf("see the cat \t"), "cat");
    EXPECT_EQ(Speller->LastWordOf("see the cat 2"), "");
    EXPECT_EQ(Speller->LastWordOf("see the cat."), "");
    // The first word of the next paragraph after each.
    EXPECT_EQ(Speller->FindStops("cat sat", Speller->LastWordOf("see the cat 2")).size(), 0u);
    EXPECT_EQ(Speller->FindStops("cat sat", Speller->LastWordOf("see the cat")).size(), 1u);
}

TEST_F(WordCheckTest, AddressesAreAccepted) {
    EXPECT_EQ(Stops("mail jxq@exmpl.zz now http://wrx.zz/qq the"),
              (std::vector<std::string>{"mail", "now"}));
    Speller->Configuration()->Options.Exclude(soInternet);
    EXPECT_EQ(Stops("jxq@exmpl"), (std::vector<std::string>{"jxq", "exmpl"}));
}

TEST_F(WordCheckTest, CaseEventsReplaceTheBuiltInRules) {
    std::vector<std::string> lowered;
    Speller->OnGetLowerCase = [&](TComponent*, std::string& match, const std::string& original) {
        EXPECT_EQ(match, original);
        lowered.push_back(original);
        if (original == "Tha") match = "the";
    };
    Speller->OnGetUpperCase = [](TComponent*, std::string& match, const std::string&) {
        match = "NOT THE SAME";
    };
    Speller->Configuration()->Options.Include(soUpcase);
    // "Tha" is known through the event; "NATO" is no longer its own upper case.
    EXPECT_EQ(Stops("Tha NATO"), (std::vector<std::string>{"NATO"}));
    EXPECT_FALSE(lowered.empty());
    EXPECT_EQ(Speller->GetLowerCase("Tha"), "the");
    Speller->OnGetLowerCase = nullptr;
    EXPECT_EQ(Speller->GetLowerCase("\xC9T\xC9"), "\xE9t\xE9"); // Windows-1252 accents
}

TEST_F(WordCheckTest, WordsCheckedCountsEveryWordOnce) {
    WriteFile(Dir.File("default.udt"), "[Auto Correct]\nAC_ListCount=1\nAC_0=teh@@@the\n");
    Speller = MakeSpeller();
    std::string text = "teh cat 1999 xq";
    EXPECT_EQ(Stops(text), (std::vector<std::string>{"xq"}));
    EXPECT_EQ(text, "the cat 1999 xq");
    EXPECT_EQ(Speller->WordsChecked(), 4);
}

TEST_F(WordCheckTest, EmptyWordAndDigits) {
    EXPECT_TRUE(TSpellChecker::IsAllDigits(""));
    EXPECT_TRUE(TSpellChecker::IsAllDigits("0123"));
    EXPECT_FALSE(TSpellChecker::IsAllDigits("12a"));
    EXPECT_TRUE(TSpellChecker::HasDigit("B52"));
    EXPECT_FALSE(TSpellChecker::HasDigit("Bee"));
}

} // namespace

namespace {

// The answers the word check remembers within a run follow the dictionaries: dictionaries
// closed while the run waits no longer know their words, one added meanwhile through the
// configuration knows its words at once, and a file rewritten between runs is asked afresh.
TEST_F(WordCheckTest, RememberedAnswersFollowTheDictionaries) {
    std::string text = "the qzx the";
    Speller->CheckRunString(text);
    ASSERT_EQ(Speller->CurrentWord(), "qzx");
    Speller->Deactivate();
    Dialog->Press(acIgnore);
    EXPECT_EQ(Speller->CurrentWord(), "the");
    Dialog->Press(acCancel);

    text = "femur qzx femur";
    Speller->CheckRunString(text);
    ASSERT_EQ(Speller->CurrentWord(), "femur");
    Dialog->Press(acIgnore);
    ASSERT_EQ(Speller->CurrentWord(), "qzx");
    WriteDictionary(Dir.File("medical.dct"), {"femur"});
    TConfiguration* config = Speller->Configuration();
    config->Mains.push_back(std::make_unique<TMain>(Dir.File("medical.dct")));
    config->Mains.back()->Enabled = true;
    Speller->SyncDictionaries();
    Dialog->Press(acIgnore);
    EXPECT_FALSE(Speller->Running());
    config->Mains.pop_back();
    Speller->SyncDictionaries();

    WriteDictionary(Dir.File("english.dct"), {"the", "qzx"}, Letters());
    EXPECT_TRUE(Stops("the qzx the").empty());
}

// A word's remembered verdict covers its forms without the ignorable affixes: new affix lists
// during a run make it be judged again, and a case event of the host's is asked every time.
TEST_F(WordCheckTest, RememberedAnswersFollowTheFormsOfTheWord) {
    std::string text = "dog' xq dog' Dog cat Dog";
    Speller->CheckRunString(text);
    ASSERT_EQ(Speller->CurrentWord(), "xq");
    Speller->IgnoreSuffix = "";
    Speller->BuildAffixLists();
    Dialog->Press(acIgnore);
    EXPECT_EQ(Speller->CurrentWord(), "dog'");

    // The host's lower case knows "Dog" the first time only.
    int asked = 0;
    Speller->OnGetLowerCase = [&asked](TComponent*, std::string& match, const std::string& word) {
        const bool again = word == "Dog" && asked++ > 0;
        match = again ? "xyzzy" : AnsiLowerCase(word);
    };
    Dialog->Press(acIgnore);
    EXPECT_EQ(Speller->CurrentWord(), "Dog");
    EXPECT_EQ(Speller->Parser()->Position, 22);
    Dialog->Press(acCancel);
}

} // namespace
