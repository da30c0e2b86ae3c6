#include "spell/parsers/textparsers.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct WordSeen {
    std::string Word;
    bool Skipped;
    bool IsAddress;
    bool operator==(const WordSeen&) const = default;
};

std::vector<WordSeen> AllWords(TParser& p) {
    std::vector<WordSeen> words;
    std::string w;
    for (int guard = 0; guard < 10000; ++guard) {
        p.GetNextWord(w);
        if (p.Finished) break;
        words.push_back({w, p.Skipped, p.IsAddress});
    }
    return words;
}

std::vector<std::string> Words(TParser& p) {
    std::vector<std::string> out;
    for (auto& w : AllWords(p))
        out.push_back(w.Word);
    return out;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(StringParser, WordRules) {
    struct Case {
        const char* Text;
        bool SkipHTML;
        bool SkipInternet;
        Strings Expected;
    } cases[] = {
        {"", false, true, {}},
        {"a", false, true, {"a"}},
        {"a  b", false, true, {"a", "b"}},
        {", ,,", false, true, {}},
        {"don't AT&T mp3 well-known e.g.",
         false,
         true,
         {"don't", "AT&T", "mp3", "well", "known", "e", "g"}},
        {"caf\xE9 x", false, true, {"caf", "x"}},
        {"<b>bold</b> text more", true, true, {"bold", "text", "more"}},
        {"<b>bold</b> text more", false, true, {"b", "bold", "b", "text", "more"}},
        {"open <tag never closed", true, true, {"open"}},
        {"mail john@example.com, then", false, true, {"mail", "john@example.com", "then"}},
        {"j.smith@example.com", false, true, {"j", "smith@example.com"}},
        {"see HtTp://x.org/a(b) ok", false, true, {"see", "HtTp://x.org/a", "b", "ok"}},
        {"ftp://f.org news:comp.lang", false, true, {"ftp://f.org", "news:comp.lang"}},
        {"www.example.com", false, true, {"www", "example", "com"}},
        {"http now", false, true, {"http", "now"}},
        {"mail john@example.com", false, false, {"mail", "john", "example", "com"}},
        {"x http://a.b", false, false, {"x", "http", "a", "b"}},
    };
    for (const auto& c : cases) {
        std::string text = c.Text;
        TStringParser p(text);
        p.SetSkipHTML(c.SkipHTML);
        p.SkipInternet = c.SkipInternet;
        EXPECT_EQ(Words(p), c.Expected) << c.Text;
        EXPECT_TRUE(p.Finished);
    }
}
