// Fuzzes the string parser's two walks over a text: the check loop's, which reads words where
// they stand through what it remembers of the text, and the copying one. Both must find the
// same words with the same positions and flags, also across replacements (made at once, or held
// back by the check loop's walk and made at points between), and end. The input: a byte of
// options (tags skipped, addresses skipped, replace every third word, hold the loop's
// replacements back, read a word again now and then), a byte n and n word characters (none:
// the default ones), then the text.

#include "spell/parsers/textparsers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t options = data[0];
    const std::size_t charCount = data[1] % 32;
    if (size < 2 + charCount) return 0;
    const std::string chars(reinterpret_cast<const char*>(data + 2), charCount);
    std::string inPlaceText(reinterpret_cast<const char*>(data + 2 + charCount),
                            size - 2 - charCount);
    std::string copyingText = inPlaceText;

    TStringParser inPlace(inPlaceText), copying(copyingText);
    for (TParser* p : {static_cast<TParser*>(&inPlace), static_cast<TParser*>(&copying)}) {
        p->SetSkipHTML(options & 1);
        p->SkipInternet = options & 2;
        if (!chars.empty()) p->SetWordChars(chars);
    }
    inPlace.HoldEdits = options & 8;
    std::string word;
    for (std::size_t guard = 0;; ++guard) {
        if (guard > 4 * size + 16) std::abort(); // a walk that does not end
        const std::string_view seen = inPlace.NextWordView();
        copying.GetNextWord(word);
        if (inPlace.Finished != copying.Finished) std::abort();
        if (copying.Finished) break;
        if (seen != word || inPlace.Position != copying.Position ||
            inPlace.WordLength != copying.WordLength || inPlace.Skipped != copying.Skipped ||
            inPlace.IsAddress != copying.IsAddress)
            std::abort();
        if ((options & 4) && guard % 3 == 0) {
            // Replacements that shorten, keep and lengthen the text.
            const std::string replacement = guard % 2 ? word + word : word.substr(1);
            inPlace.CurrentWord = word;
            inPlace.ReplaceWord(replacement);
            copying.ReplaceWord(replacement);
            if (guard % 5 == 0) inPlace.ApplyHeldEdits(); // where the loop shows the text
            if (!inPlace.HoldEdits || guard % 5 == 0) {
                if (inPlaceText != copyingText) std::abort();
            }
        }
        if ((options & 16) && guard % 7 == 1) { // the word at Position again
            inPlace.WordLength = 0;
            copying.WordLength = 0;
        }
    }
    if (inPlaceText != copyingText) std::abort(); // made whole at the end of the text
    return 0;
}
