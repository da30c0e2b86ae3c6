#pragma once
// A user dictionary: the user's own accepted words and auto-correct pairs, kept in memory and
// written back when unloaded or destroyed.
//
// Two file forms, chosen by the extension:
// - INI form (".udt", or any extension but ".dic"): section "Added" with the numbered list IGN
//   of words, section "Auto Correct" with the numbered list AC of "word@@@replacement" pairs;
//   read and written.
// - plain form (".dic", any case): one word per line; read only, never written.
//
// It is the user's own file, read whole up to MaxFileSize. A larger file is refused, never read
// in part: the dictionary stays empty, and its file is never written (Save raises an error that
// names it, so words added meanwhile are reported, not dropped).

#include "platform/stringlist.h"

#include <cstddef>
#include <string>
#include <string_view>

class TUserDictionary {
public:
    // Makes the empty lists and loads at once.
    explicit TUserDictionary(std::string fileName);
    // Unloads, which writes pending changes; a failed write is dropped here (call Unload or Save
    // first to see it).
    ~TUserDictionary();
    TUserDictionary(const TUserDictionary&) = delete;
    TUserDictionary& operator=(const TUserDictionary&) = delete;

    // Reads the file into the lists. Does nothing when already loaded. A missing file is an
    // empty dictionary. A plain list stays unloaded, so every Load reads it again.
    void Load();
    // Saves when loaded and modified, then empties the lists and clears Modified and Loaded.
    // When the save fails, EWriteError is raised and the lists and Modified stay as they were.
    void Unload();
    // Writes the INI form from the lists; raises EWriteError ("Unable to write to %s") when the
    // file cannot be written, the old file then staying whole. Modified is left as it is.
    void Save();

    // Inserts the word at its sorted place (duplicates are kept) and sets Modified.
    void AddWord(std::string_view word);
    // Removes the first entry equal to the word without regard to case. Does not set Modified.
    void RemoveWord(std::string_view word);
    // Sets Modified; a word already present (without regard to case) keeps its spelling and
    // takes the new replacement, else the pair is appended.
    void AddAutoCorrect(std::string_view word, std::string_view replacement);
    // Removes the first pair whose word matches without regard to case. Does not set Modified.
    void RemoveAutoCorrect(std::string_view word);

    const std::string& FileName() const { return FFileName; }
    // Sorted without regard to case, duplicates allowed.
    const TStringList& Words() const { return FWords; }
    // In the order added; AutoCorrectReplacements is parallel (same index, same count).
    const TStringList& AutoCorrectWords() const { return FAutoCorrectWords; }
    const TStringList& AutoCorrectReplacements() const { return FAutoCorrectReplacements; }
    bool Modified() const { return FModified; }
    bool Loaded() const { return FLoaded; }
    bool PlainList() const { return FPlainList; }
    // The file is larger than MaxFileSize and was refused.
    bool TooLarge() const { return FTooLarge; }
    // What the user is told about a refused file.
    std::string TooLargeMessage() const;

    // Some five million words.
    static constexpr std::size_t MaxFileSize = 64u << 20;

    static constexpr const char* AddedSection = "Added";
    static constexpr const char* AutoCorrectSection = "Auto Correct";
    static constexpr const char* PairSeparator = "@@@";

private:
    void ClearLists();

    std::string FFileName;
    TStringList FWords;
    TStringList FAutoCorrectWords;
    TStringList FAutoCorrectReplacements;
    bool FModified = false;
    bool FLoaded = false;
    bool FPlainList = false;
    bool FTooLarge = false;
};
