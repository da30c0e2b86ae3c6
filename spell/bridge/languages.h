#pragma once
// The spell checker's language texts: numbered tables of captions, labels and messages, one per
// language. A new TLanguages holds one table, "English (US)", with the built-in texts.
//
// Stored form (the component's stored settings, always written, in this order):
//   LangCount  the number of tables
//   Lang       for each table: its name, each of its texts in index order, then "@@@"
// A table is read back with exactly the texts that were stored.

#include "platform/stringlist.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The texts of a table by their index, in the order every table holds them.
enum TLanguageText : int {
    ltCheckComplete,  // the closing message
    ltWordsChecked,   // "Words Checked: " before the count
    ltExtraWordChars, // word characters beyond the dictionaries' letters
    ltDialogCaption,  // the spell dialog's caption
    ltChangeAll,      // the spell dialog's ten buttons from Change All to Options, in order
    ltChange,
    ltIgnoreAll,
    ltIgnore,
    ltAdd,
    ltAutoCorrect,
    ltSuggest,
    ltStart,
    ltUndoLast,
    ltOptions,
    ltDelete, // Change's caption at a repeated word
    ltHelp,
    ltCancel,
    ltNotFound,
    ltRepeatedWord,
    ltReplaceWith,
    ltSuggestions,
    ltSuggesting,    // added to the caption while the generator runs
    ltConfigCaption, // the configuration dialog
    ltDictionariesPage,
    ltOptionsPage,
    ltConfigOK,
    ltConfigCancel,
    ltMainDictionaries,
    ltMainAdd,
    ltMainRemove,
    ltUserDictionaries,
    ltUserAdd,
    ltUserRemove,
    ltUserNew,
    ltAddWordsTo,
    ltIgnoreGroup,
    ltSuggestionsGroup,
    ltGeneralGroup,
    ltResetIgnoreAll,
    ltResetChangeAll,
    ltOptionUpcase, // the options page's check boxes, in the options' order
    ltOptionNumbers,
    ltOptionHTML,
    ltOptionInternet,
    ltOptionQuoted,
    ltOptionAutoSuggest,
    ltOptionPrimaryOnly,
    ltOptionRecheck,
    ltOptionRepeated,
    ltOptionDualCaps,
    ltOptionUser1,
    ltOptionUser2,
    ltOptionUser3,
    ltOptionUser4,
    ltDictionaryFilter, // the file dialogs: filter names and captions
    ltOpenMainDictionary,
    ltUserDictionaryFilter,
    ltOpenUserDictionary,
    ltUserDictionaryFile,
    ltNewUserDictionary,
    ltNoMainDictionary, // messages; a backslash is a line break (LineBreaks)
    ltDictionaryNotFound,
    ltUnableToFind,
    ltExitWithoutSaving,
};

// Number of texts in a table written by this system.
constexpr int LanguageTextCount = 64;
static_assert(ltExitWithoutSaving + 1 == LanguageTextCount);
// The built-in "English (US)" texts, indices 0 to 63.
extern const char* const EnglishUSTexts[LanguageTextCount];
constexpr const char* EnglishUSName = "English (US)";
// Ends each table in the stored Lang list.
constexpr const char* LanguageEndMarker = "@@@";

class TLanguageModule {
public:
    // Empty name, 64 empty texts.
    TLanguageModule();

    // Empties Texts, adds 64 empty texts, then puts the built-in texts at 0 to 63 (the name is
    // left as it is).
    void LoadDefaults();
    // Text number index; the empty text when the table holds no such text (a hand-made table may
    // hold fewer than 64).
    std::string Text(int index) const;

    std::string ModuleName;
    TStringList Texts;
};

class TLanguages {
public:
    // One table, "English (US)", with the built-in texts.
    TLanguages();
    ~TLanguages();
    TLanguages(const TLanguages&) = delete;
    TLanguages& operator=(const TLanguages&) = delete;

    int Count() const { return static_cast<int>(Modules.size()); }
    // Text index of table language; empty when either is out of range.
    std::string Text(int language, int index) const;
    // Copies every table of source.
    void Assign(const TLanguages& source);

    // The stored form. Writing: LangCount, then Lang.
    int32_t WriteLangCount() const { return Count(); }
    void WriteLang(TStringList& lang) const;
    // Reading: LangCount first (held for Lang), then Lang, which frees the existing tables and
    // reads LangCount tables. Reading stops where the list ends, so a count larger than the
    // stored tables gives only the tables present; a table whose texts end without "@@@" loses
    // its last text (taken for the marker). Returns false when the list did not end exactly
    // after the last table (strings left over, or fewer tables than counted).
    void ReadLangCount(int32_t count) { FLangCount = count; }
    bool ReadLang(const TStringList& lang);

    std::vector<std::unique_ptr<TLanguageModule>> Modules;

private:
    int32_t FLangCount = 0;
};

// Each backslash becomes a carriage return and line feed.
std::string LineBreaks(std::string_view text);
