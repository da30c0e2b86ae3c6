// Fuzzes reading a plain user dictionary (.dic): one word per line, read only. Loading never
// raises, no change is taken, and every word is found in a word list built from it.

#include "../config/fuzz_folder.h"
#include "spell/dictionaries/trie.h"
#include "spell/dictionaries/userdictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzFile("fuzz.dic", data, size);
    TUserDictionary d(path);
    if (!d.PlainList() || d.Loaded()) std::abort();
    const int count = d.Words().Count();
    d.AddWord("extra");
    d.AddAutoCorrect("teh", "the");
    if (d.Words().Count() != count || d.Modified()) std::abort();
    TTrieStringList words;
    for (const auto& w : d.Words()) {
        if (w.empty() || w.find_first_of("\r\n") != std::string::npos) std::abort();
        words.Add(w);
    }
    for (const auto& w : d.Words())
        if (!words.Find(w)) std::abort();
    return 0;
}
