/*
 * Checks the language tables, each a name plus a list of texts addressed by number, and the flat
 * list of strings they are stored in. In that form a table is its name, its texts and a closing
 * "@@@" line, one table after another. The number of tables travels separately: ReadLangCount has
 * to be called before ReadLang, which then splits the lines. Its result tells whether the lines
 * and the count fitted together, while the tables that could be read stay available either way.
 */
#include "spell/bridge/languages.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

TEST(Languages, NewComponentHoldsTheBuiltInTable) {
    TLanguages languages;
    ASSERT_EQ(languages.Count(), 1);
    const TLanguageModule& m = *languages.Modules[0];
    EXPECT_EQ(m.ModuleName, "English (US)");
    ASSERT_EQ(m.Texts.Count(), 64);
    // Spot checks of the texts whose blanks, ampersands and punctuation are easy to get wrong.
    const std::pair<int, const char*> expected[] = {
        {0, "Spell Check Complete"},
        {1, "Words Checked: "},
        {2, ""},
        {4, "&Change All"},
        {5, "C&hange"},
        {9, "Au&to-Correct"},
        {15, "Hel&p"},
        {21, "..."},
        {27, " Main Dictionaries: "},
        {31, "A&dd"},
        {34, "Add Words &To;"},
        {35, " Ignore: "},
        {43, "UR&Ls and E-mail Addresses"},
        {49, "Prompt on &DUal CAps"},
        {53, "User Option 4"},
        {61, "This dictionary file could not be\\located.  It needs to be moved\\to the "
             "specified directory or\\this entry should be removed."},
        {63, "Exit without saving configuration?"},
    };
    for (const auto& [index, text] : expected)
        EXPECT_EQ(m.Text(index), text) << index;
    // Stored texts mark a line break with a backslash; text 60 is compared after conversion,
    // whereas text 61 above is compared raw and still shows its backslashes.
    EXPECT_EQ(LineBreaks(m.Text(60)),
              "A main dictionary has yet to be\r\nset for this configuration.\r\n\r\nEdit "
              "configuration?");
}

TEST(Languages, NewModuleHas64EmptyTexts) {
    TLanguageModule m;
    EXPECT_EQ(m.ModuleName, "");
    ASSERT_EQ(m.Texts.Count(), 64);
    for (const auto& t : m.Texts)
        EXPECT_EQ(t, "");
    m.Texts.SetString(3, "x");
    // Loading the defaults replaces texts already set: the "x" at index 3 gives way to the
    // built-in one.
    m.LoadDefaults();
    EXPECT_EQ(m.Text(3), "Spell Check");
}

TEST(Languages, MissingTextsAreEmpty) {
    TLanguages languages;
    // SetText replaces the whole list, so 64 texts shrink to three and index 2 is the last valid
    // one. A table or text index outside its range, negative ones included, yields an empty string
    // instead of an error.
    languages.Modules[0]->Texts.SetText("Only\r\nthree\r\ntexts\r\n");
    EXPECT_EQ(languages.Text(0, 2), "texts");
    EXPECT_EQ(languages.Text(0, 3), "");
    EXPECT_EQ(languages.Text(0, 63), "");
    EXPECT_EQ(languages.Text(0, -1), "");
    EXPECT_EQ(languages.Text(1, 0), "");
    EXPECT_EQ(languages.Text(-1, 0), "");
}

TEST(Languages, StoredFormRoundTrips) {
    TLanguages source;
    auto german = std::make_unique<TLanguageModule>();
    german->ModuleName = "Deutsch";
    // The empty middle text must survive as an entry of its own, or the later texts would shift
    // down. \xF6 is one byte; the hex escape ends at the "r" because that is no hex digit.
    german->Texts.SetText("Rechtschreibung\r\n\r\nW\xF6rter\r\n");
    source.Modules.push_back(std::move(german));

    TStringList lang;
    source.WriteLang(lang);
    EXPECT_EQ(source.WriteLangCount(), 2);
    ASSERT_EQ(lang.Count(), 1 + 64 + 1 + 1 + 3 + 1);
    EXPECT_EQ(lang[0], "English (US)");
    EXPECT_EQ(lang[65], "@@@");
    EXPECT_EQ(lang[66], "Deutsch");
    EXPECT_EQ(lang[70], "@@@");

    TLanguages read;
    read.ReadLangCount(source.WriteLangCount());
    EXPECT_TRUE(read.ReadLang(lang));
    // A new object already holds the built-in table; two tables and not three show that reading
    // replaces it.
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Modules[0]->Texts, source.Modules[0]->Texts);
    EXPECT_EQ(read.Modules[1]->ModuleName, "Deutsch");
    EXPECT_EQ(read.Modules[1]->Texts.Count(), 3); // read with exactly the texts stored
    EXPECT_EQ(read.Text(1, 2), "W\xF6rter");
    EXPECT_EQ(read.Text(1, 10), "");
}

TEST(Languages, DamagedStoredForms) {
    struct Case {
        const char* name;
        int count;
        std::vector<std::string> lang;
        std::vector<std::vector<std::string>> tables; // name, then texts
        bool wellFormed;
    };
    // The count limits how many tables are read, and running out of lines stops the reading
    // earlier. A count of 5 over two stored tables gives two, and the largest int over one table
    // gives one, both reported as not well formed. With a negative count no table is read and the
    // lines are left over.
    const Case cases[] = {
        // The last table ends without the marker: its last text is taken for it.
        {"no marker", 1, {"A", "one", "two"}, {{"A", "one"}}, true},
        // A text that is the marker itself ends its table early; the rest is left over.
        {"marker text", 1, {"A", "one", "@@@", "two", "@@@"}, {{"A", "one"}}, false},
        // More tables counted than stored: only those present.
        {"count too large", 5, {"A", "x", "@@@", "B", "@@@"}, {{"A", "x"}, {"B"}}, false},
        // A name and nothing after it.
        {"name only", 1, {"A"}, {{"A"}}, true},
        {"negative count", -3, {"A", "@@@"}, {}, false},
        {"zero count", 0, {}, {}, true},
        {"huge count", 2147483647, {"A", "@@@"}, {{"A"}}, false},
    };
    for (const auto& c : cases) {
        TStringList lang;
        for (const auto& s : c.lang)
            lang.Add(s);
        TLanguages languages;
        languages.ReadLangCount(c.count);
        const bool ok = languages.ReadLang(lang);
        // An assertion, because the loop below indexes Modules by the expected tables and must not
        // run past the end.
        ASSERT_EQ(languages.Count(), static_cast<int>(c.tables.size())) << c.name;
        for (size_t t = 0; t < c.tables.size(); ++t) {
            const auto& m = *languages.Modules[t];
            EXPECT_EQ(m.ModuleName, c.tables[t][0]) << c.name;
            ASSERT_EQ(m.Texts.Count(), static_cast<int>(c.tables[t].size()) - 1) << c.name;
            for (size_t i = 1; i < c.tables[t].size(); ++i)
                EXPECT_EQ(m.Texts[static_cast<int>(i) - 1], c.tables[t][i]) << c.name;
        }
        EXPECT_EQ(ok, c.wellFormed) << c.name;
    }
}

TEST(Languages, LineBreaksTurnsEveryBackslash) {
    EXPECT_EQ(LineBreaks("a\\b"), "a\r\nb");
    // The literal holds two backslashes at run time, and each becomes its own CR LF pair.
    EXPECT_EQ(LineBreaks("\\\\"), "\r\n\r\n");
    EXPECT_EQ(LineBreaks("plain"), "plain");
    EXPECT_EQ(LineBreaks(""), "");
}

TEST(Languages, AssignCopiesTables) {
    TLanguages a;
    a.Modules[0]->ModuleName = "Mine";
    TLanguages b;
    b.Assign(a);
    // Changed after the copy was made: b keeping its old text shows that the two objects share no
    // table.
    a.Modules[0]->Texts.SetString(0, "changed");
    EXPECT_EQ(b.Modules[0]->ModuleName, "Mine");
    EXPECT_EQ(b.Text(0, 0), "Spell Check Complete");
}
