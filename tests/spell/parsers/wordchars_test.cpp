// The scans over word characters, sixteen at a time where the processor allows, against a
// character-by-character reading of the same rules.

#include "spell/parsers/textparsers.h"
#include "spell/parsers/wordchars.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct TReference {
    const TWordCharacters& Chars;
    bool In(unsigned char c) const { return Chars.Contains(c); }

    TWordCharacters::TSpan FindWord(const std::string& t, std::size_t from, std::size_t last,
                                    bool stopAtTag) const {
        std::size_t start = from;
        while (start < last && !In(t[start]) && !(stopAtTag && t[start] == '<'))
            ++start;
        if (start >= last) return {last, last};
        if (!In(t[start])) return {start, start};
        return {start, FindWordEnd(t, start + 1)};
    }
    std::size_t FindWordEnd(const std::string& t, std::size_t from) const {
        while (from < t.size() && In(t[from]))
            ++from;
        return from;
    }
};

// Texts mixing members, non-members, tags and characters above 0x7F, in runs of every length
// up to past a block of sixteen, over sets that hold characters of both halves of the table.
TEST(WordCharacters, ScansAgreeWithACharacterByCharacterReading) {
    std::mt19937 random(20261215);
    const std::string sets[] = {
        DefaultWordChars,
        "abc\x80\xE9\xFF<",
        std::string("\x01\x7F\x80\xFE", 4),
        "",
    };
    const std::string alphabet = std::string("aZ9'&-<> ,.\xE9\xFF\x80\x7F\x01", 16) + '\0';
    for (const std::string& set : sets) {
        const TWordCharacters chars(set);
        const TReference reference{chars};
        for (int round = 0; round < 3000; ++round) {
            std::string text;
            const int length = static_cast<int>(random() % (round % 10 ? 80 : 400));
            while (static_cast<int>(text.size()) < length) {
                const char c = alphabet[random() % alphabet.size()];
                text.append(1 + random() % 24, c);
            }
            text.resize(static_cast<std::size_t>(length));
            const std::size_t from = random() % (text.size() + 1);
            const std::size_t last = from + random() % (text.size() - from + 1);
            const bool tags = random() % 2;
            const auto span = chars.FindWord(text.data(), from, last, text.size(), tags);
            const auto expected = reference.FindWord(text, from, last, tags);
            ASSERT_EQ(span.Start, expected.Start) << round;
            ASSERT_EQ(span.End, expected.End) << round;
            ASSERT_EQ(chars.FindWordEnd(text.data(), from, text.size()),
                      reference.FindWordEnd(text, from))
                << round;
            // The remembering scanner, asked again and again about the same text, forwards
            // mostly, as a walk through it does, and back now and then.
            TWordScanner scanner;
            for (std::size_t at = 0, step = 0; at <= text.size() && step < 40; ++step) {
                const std::size_t end = at + random() % (text.size() - at + 1);
                const bool stop = random() % 2;
                const auto remembered = scanner.FindWord(chars, text.data(), at, end,
                                                         text.size(), stop);
                const auto found = reference.FindWord(text, at, end, stop);
                ASSERT_EQ(remembered.Start, found.Start) << round << " " << at;
                ASSERT_EQ(remembered.End, found.End) << round << " " << at;
                at = random() % 8 ? found.End + 1 : random() % (text.size() + 1);
            }
        }
    }
}

// The check loop's form of the walk finds the same words, looked at in the text itself.
TEST(WordCharacters, StringParserShowsTheWordsWhereTheyStand) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "alpha, <b>beta</b>   gammadeltaepsilonzeta mail@x.org http://y.org/z " +
                std::string(static_cast<std::size_t>(i % 19), ' ');
    std::string copy = text;
    TStringParser inPlace(text), copying(copy);
    inPlace.SetSkipHTML(true);
    copying.SetSkipHTML(true);
    std::string word;
    for (int guard = 0; guard < 10000; ++guard) {
        const std::string_view seen = inPlace.NextWordView();
        copying.GetNextWord(word);
        ASSERT_EQ(inPlace.Finished, copying.Finished);
        if (copying.Finished) break;
        ASSERT_EQ(seen, word);
        ASSERT_GE(seen.data(), text.data());
        ASSERT_LE(seen.data() + seen.size(), text.data() + text.size());
        ASSERT_EQ(inPlace.Position, copying.Position);
        ASSERT_EQ(inPlace.Skipped, copying.Skipped);
        ASSERT_EQ(inPlace.IsAddress, copying.IsAddress);
    }
    EXPECT_TRUE(inPlace.Finished);
}

// What the walk remembers of the text gives way to the text as it is: after the parser's own
// replacements, after other hands changed it (untold), and with new word characters.
TEST(WordCharacters, StringParserReadsTheTextAsItIsNow) {
    std::string text = "alpha beta gamma delta";
    TStringParser p(text);
    EXPECT_EQ(p.NextWordView(), "alpha");
    p.SelectWord();
    p.ReplaceWord("al-pha");
    EXPECT_EQ(p.NextWordView(), "beta");
    EXPECT_EQ(text, "al-pha beta gamma delta");
    text[15] = '-'; // "gam-a", in place, by the host
    EXPECT_EQ(p.NextWordView(), "gam");
    p.WordChars = "abcdefghijklmnopqrstuvwxyz-";
    EXPECT_EQ(p.NextWordView(), "-a");
    EXPECT_EQ(p.NextWordView(), "delta");
    p.SetRange(1, static_cast<int>(text.size()));
    p.WordLength = 0;
    EXPECT_EQ(p.NextWordView(), "al-pha");
}

// A change made in place anywhere in a classified block of 64 is seen at the next search: at
// each edge of the sixteen-character lanes the block is compared in, a letter becomes a space
// and a space a letter.
TEST(WordCharacters, ScannerSeesAChangeAnywhereInAWholeBlock) {
    const TWordCharacters chars(DefaultWordChars);
    const TReference reference{chars};
    for (const std::size_t at : {0, 1, 15, 16, 31, 32, 47, 48, 62, 63}) {
        for (const char made : {' ', 'x'}) {
            std::string text;
            while (text.size() < 200)
                text += "wren ";
            text[64 + at] = made == ' ' ? 'x' : ' ';
            TWordScanner scanner;
            const auto before = scanner.FindWord(chars, text.data(), 64, text.size(),
                                                 text.size(), false);
            ASSERT_EQ(before.Start, reference.FindWord(text, 64, text.size(), false).Start);
            text[64 + at] = made;
            for (std::size_t from = 64; from <= 64 + at; ++from) {
                const auto found = scanner.FindWord(chars, text.data(), from, text.size(),
                                                    text.size(), false);
                const auto expected = reference.FindWord(text, from, text.size(), false);
                ASSERT_EQ(found.Start, expected.Start) << at << " " << from;
                ASSERT_EQ(found.End, expected.End) << at << " " << from;
            }
        }
    }
}

} // namespace
