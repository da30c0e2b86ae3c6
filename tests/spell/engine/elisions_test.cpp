// Elided and joined words of French and Catalan: known when their parts are words of the same
// dictionary, flagged otherwise; suggestions keep the elision and the joined pronouns.

#include "enginetestsupport.h"
#include "spell/dictionaries/configuration.h"

using namespace enginetest;

namespace {

class ElisionsTest : public TEngineTest {
protected:
    void SetUp() override {
        TEngineTest::SetUp();
        const std::string letters = Letters() + "-\xE9\xC9\xE0"; // hyphen, e acute, a grave
        // The French list holds some elisions itself ("l'", "d'", "c'"), not "qu'" nor "jusqu'".
        WriteDictionary(Dir.File("french.dct"),
                        {"l'",  "d'",    "c'",          "enfant", "\351cole", "accord", "il",
                         "est", "au",    "aujourd'hui", "Europe", "chien",    "ils",    "dit",
                         "a",   "donne", "va",          "vas",    "jour",     "ce"},
                        letters);
        // The Catalan list holds none.
        WriteDictionary(Dir.File("catalan.dct"),
                        {"ombra", "aigua", "home", "porta", "dona", "casa", "dir", "fer", "anar"},
                        letters);
        TConfiguration* config = Speller->Configuration();
        for (const char* name : {"french.dct", "catalan.dct"}) {
            config->Mains.push_back(std::make_unique<TMain>(Dir.File(name)));
            config->Mains.back()->Enabled = true;
        }
        Speller->SyncDictionaries();
    }

    TStringList Suggestions(const std::string& word) {
        Speller->SetAlwaysActive(true);                           // the dictionaries open
        Speller->Configuration()->Options.Exclude(soPrimaryOnly); // French and Catalan asked
        TStringList list;
        Speller->SuggestFromDictionaries(word, list);
        return list;
    }
};

TEST_F(ElisionsTest, ElidedWordsAreKnownWhenTheirPartsAre) {
    struct TCase {
        const char* Text;
        std::vector<std::string> Stops;
    };
    const TCase cases[] = {
        // Elisions the list holds, and those of the table, in any case.
        {"l'enfant d'accord C'est L'\311cole L'ENFANT l'Europe", {}},
        {"qu'il jusqu'au Qu'il qu'aujourd'hui", {}},
        // Alone at a line's end, the word following on the next line.
        {"enfant l'\nenfant qu'\nil d'\n", {}},
        // A misspelt or unknown rest; a consonant after the elision; no elision of the language.
        {"l'enfnat qu'ill l'chien x'enfant au'il",
         {"l'enfnat", "qu'ill", "l'chien", "x'enfant", "au'il"}},
        // Pronouns and particles behind a word, one or more.
        {"dit-il a-t-il donne-le-moi va-t'en vas-y ce jour-l\340 l'a-t-il", {}},
        {"dti-il dit-xx", {"dti-il", "dit-xx"}},
        // Both parts from one dictionary: "an" and "cat" are English only.
        {"l'an cat-il", {"l'an", "cat-il"}},
        // Catalan: articles and pronouns before a word, pronouns after a verb ending in a vowel.
        {"l'ombra d'aigua l'home m'\nhome porta'l dona'm Porta'ls dona'ns", {}},
        {"porta-la fer-ho dir-te'n anar-se'n", {}},
        {"l'casa dona'x dir'l l'ombre porta-xx",
         {"l'casa", "dona'x", "dir'l", "l'ombre", "porta-xx"}},
        // English apostrophe words are as before.
        {"don't it's", {}},
        {"l'don't", {"l'don't"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Stops(c.Text), c.Stops) << c.Text;
}

TEST_F(ElisionsTest, SuggestionsKeepTheElision) {
    struct TCase {
        const char* Word;
        const char* Expected;
    };
    const TCase cases[] = {
        {"l'enfnat", "l'enfant"}, {"qu'ill", "qu'il"},  {"d'aigau", "d'aigua"},
        {"prota'l", "porta'l"},   {"dti-il", "dit-il"},
    };
    for (const TCase& c : cases)
        EXPECT_GE(Suggestions(c.Word).IndexOf(c.Expected), 0) << c.Word;
    // Only sound elisions: "chien" is near "chein", but "l'chien" is no word.
    EXPECT_LT(Suggestions("l'chein").IndexOf("l'chien"), 0);
}

} // namespace
