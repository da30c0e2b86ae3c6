// Fuzzes reading a user dictionary in its INI form (.udt): loading never raises, every word and
// pair goes into the word lists and is found there, and the lists written back (in memory only)
// read back the same.

#include "../config/fuzz_folder.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<std::string> Sorted(const TStringList& list) {
    std::vector<std::string> v(list.begin(), list.end());
    std::sort(v.begin(), v.end());
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzFile("fuzz.udt", data, size);
    TUserDictionary d(path);
    if (!d.Loaded() || d.Modified()) std::abort();
    if (d.AutoCorrectWords().Count() != d.AutoCorrectReplacements().Count()) std::abort();

    TTrieStringList words;
    TTrieLookupList pairs;
    for (const auto& w : d.Words())
        words.Add(w);
    for (int i = 0; i < d.AutoCorrectWords().Count(); ++i)
        pairs.AddPair(d.AutoCorrectWords()[i], d.AutoCorrectReplacements()[i]);
    for (const auto& w : d.Words())
        if (!words.Find(w)) std::abort();
    for (int i = 0; i < d.AutoCorrectWords().Count(); ++i) {
        const std::string& w = d.AutoCorrectWords()[i];
        if (w.empty()) continue;
        if (!pairs.Find(w)) std::abort();
        // The first pair of a word (byte for byte) wins.
        const auto& items = d.AutoCorrectWords().Items();
        const int first =
            static_cast<int>(std::find(items.begin(), items.end(), w) - items.begin());
        if (pairs.FoundReplacement() != d.AutoCorrectReplacements()[first]) std::abort();
    }
    for (int i = 0; i < d.Words().Count(); i += 2)
        words.Delete(d.Words()[i]);

    // Written back and read again, in memory: the same words and pairs.
    TEnhancedINI ini(path);
    TIniUpdate update(ini);
    TStringList pairList;
    for (int i = 0; i < d.AutoCorrectWords().Count(); ++i)
        pairList.Add(d.AutoCorrectWords()[i] + "@@@" + d.AutoCorrectReplacements()[i]);
    ini.WriteList("Added", "IGN", d.Words());
    ini.WriteList("Auto Correct", "AC", pairList);
    TStringList wordsBack, pairsBack;
    ini.ReadList("Added", "IGN", wordsBack);
    ini.ReadList("Auto Correct", "AC", pairsBack);
    if (Sorted(wordsBack) != Sorted(d.Words())) std::abort();
    if (!(pairsBack == pairList)) std::abort();
    return 0; // d is unmodified: its destructor writes nothing
}
