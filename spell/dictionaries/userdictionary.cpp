#include "spell/dictionaries/userdictionary.h"

#include "platform/ansitext.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "spell/dictionaries/configuration.h"

#include <filesystem>

namespace {
constexpr const char* WordsList = "IGN";
constexpr const char* PairsList = "AC";
} // namespace

TUserDictionary::TUserDictionary(std::string fileName) : FFileName(std::move(fileName)) {
    FWords.SetSorted(true);
    FWords.SetDuplicates(dupAccept);
    FPlainList = AnsiLowerCase(std::filesystem::path(FFileName).extension().string()) == ".dic";
    Load();
}

TUserDictionary::~TUserDictionary() {
    try {
        Unload();
    } catch (const std::exception&) {
        // Nowhere to report it from a destructor; the owner unloads first to see errors.
    }
}

void TUserDictionary::ClearLists() {
    FWords.Clear();
    FAutoCorrectWords.Clear();
    FAutoCorrectReplacements.Clear();
}

std::string TUserDictionary::TooLargeMessage() const {
    return "The user dictionary " + FFileName + " is larger than " +
           std::to_string(MaxFileSize >> 20) + " MiB: it is not read, and not written.";
}

void TUserDictionary::Load() {
    if (FLoaded) return;
    FTooLarge = false;
    if (!FileExists(FFileName)) {
        FLoaded = true;
        FModified = false;
        return;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(FFileName, error);
    if (!error && size > MaxFileSize) {
        // Refused before anything is read: a part would lose the rest of the words.
        ClearLists();
        FTooLarge = true;
        FLoaded = !FPlainList;
        FModified = false;
        return;
    }
    if (FPlainList) {
        std::string text;
        ReadFileBounded(FFileName, MaxFileSize, text);
        TStringList lines;
        lines.SetText(text);
        // Sorted once at the end: inserting each word at its place costs O(n) per word.
        FWords.SetSorted(false);
        FWords.Clear();
        for (const auto& line : lines)
            if (!line.empty()) FWords.Add(line);
        FWords.SetSorted(true);
        return; // stays unloaded: every Load reads the file again
    }
    TEnhancedINI ini(FFileName, MaxFileSize);
    ClearLists();
    FWords.SetSorted(false); // sorted once at the end, not word by word
    ini.ReadList(AddedSection, WordsList, FWords);
    FWords.SetSorted(true);
    TStringList pairs;
    ini.ReadList(AutoCorrectSection, PairsList, pairs);
    for (const auto& pair : pairs) {
        const size_t at = pair.find(PairSeparator);
        if (at == std::string::npos) {
            // No separator: an empty word, which no lookup matches, and the entry less its
            // first two characters as the replacement.
            FAutoCorrectWords.Add("");
            FAutoCorrectReplacements.Add(pair.size() > 2 ? pair.substr(2) : std::string());
        } else {
            FAutoCorrectWords.Add(pair.substr(0, at));
            FAutoCorrectReplacements.Add(pair.substr(at + 3));
        }
    }
    FLoaded = true;
    FModified = false;
}

void TUserDictionary::Unload() {
    if (FLoaded && FModified) Save(); // on failure the lists stay, and so does Modified
    ClearLists();
    FModified = false;
    FLoaded = false;
}

void TUserDictionary::Save() {
    if (FPlainList) return;
    if (FTooLarge) throw EWrenError(TooLargeMessage());
    TStringList pairs;
    for (int i = 0; i < FAutoCorrectWords.Count(); ++i)
        pairs.Add(
            FAutoCorrectWords[i] + PairSeparator +
            (i < FAutoCorrectReplacements.Count() ? FAutoCorrectReplacements[i] : std::string()));
    TEnhancedINI ini(FFileName, MaxFileSize);
    TIniUpdate update(ini); // the two lists reach the file in one replacement
    ini.WriteList(AddedSection, WordsList, FWords);
    ini.WriteList(AutoCorrectSection, PairsList, pairs);
    update.Commit();
}

void TUserDictionary::AddWord(std::string_view word) {
    if (FPlainList) return;
    FWords.Add(std::string(word));
    FModified = true;
}

void TUserDictionary::RemoveWord(std::string_view word) {
    if (FPlainList) return;
    const int i = FWords.IndexOf(word);
    if (i >= 0) FWords.Delete(i);
}

void TUserDictionary::AddAutoCorrect(std::string_view word, std::string_view replacement) {
    if (FPlainList) return;
    FModified = true;
    const int i = FAutoCorrectWords.IndexOf(word);
    if (i >= 0) {
        FAutoCorrectReplacements.SetString(i, std::string(replacement));
    } else {
        FAutoCorrectWords.Add(std::string(word));
        FAutoCorrectReplacements.Add(std::string(replacement));
    }
}

void TUserDictionary::RemoveAutoCorrect(std::string_view word) {
    if (FPlainList) return;
    const int i = FAutoCorrectWords.IndexOf(word);
    if (i < 0) return;
    FAutoCorrectWords.Delete(i);
    FAutoCorrectReplacements.Delete(i);
}
