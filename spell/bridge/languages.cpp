/*
 * Holds the built-in English texts and turns language tables into one flat string list and back. A
 * new TLanguages starts with one module filled by LoadDefaults. WriteLang lays each module out as
 * name, texts and end marker; ReadLang cuts the list at those markers again, and needs
 * ReadLangCount called first to know how many tables to expect.
 */
#include "spell/bridge/languages.h"

// The position of a text is its index, so the order must follow TLanguageText exactly. The array
// size is fixed: with too few entries this still compiles, but the last ones become null pointers,
// which LoadDefaults would turn into strings.
const char* const EnglishUSTexts[LanguageTextCount] = {
    "Spell Check Complete",
    "Words Checked: ",
    "",
    "Spell Check",
    "&Change All",
    "C&hange",
    "&Ignore All",
    "I&gnore",
    "&Add",
    "Au&to-Correct",
    "S&uggest",
    "Start",
    "Undo &Last",
    "&Options",
    "&Delete",
    "Hel&p",
    "Cancel",
    "Not Found:",
    "Repeated Word:",
    "Replace With:",
    "Suggestions:",
    "...",
    "Spell Check Configuration",
    "Dictionaries",
    "Options",
    "&OK",
    "&Cancel",
    " Main Dictionaries: ",
    "&Add",
    "&Remove",
    " User Dictionaries: ",
    "A&dd",
    "R&emove",
    "&New",
    "Add Words &To;",
    " Ignore: ",
    " Suggestions: ",
    " General: ",
    "Reset Ignore &All",
    "R&eset Change All",
    "Words in &UPPERCASE",
    "Words Containing &Numbers",
    "&HTML Tags",
    "UR&Ls and E-mail Addresses",
    "Quoted Lines",
    "&Generate Automatically",
    "From &Primary Dictionary Only",
    "Re-check Replaced Words",
    "Prompt on Repeated Word",
    "Prompt on &DUal CAps",
    "User Option 1",
    "User Option 2",
    "User Option 3",
    "User Option 4",
    "Dictionary Files",
    "Open Main Dictionary",
    "User Dictionaries",
    "Open User Dictionary",
    "User Dictionary File",
    "New User Dictionary",
    "A main dictionary has yet to be\\set for this configuration.\\\\Edit configuration?",
    ("This dictionary file could not be\\located.  It needs to be moved\\to the specified "
     "directory or\\this entry should be removed."),
    "Unable to find dictionary file:",
    "Exit without saving configuration?",
};

TLanguageModule::TLanguageModule() {
    for (int i = 0; i < LanguageTextCount; ++i)
        Texts.Add(std::string());
}

void TLanguageModule::LoadDefaults() {
    Texts.Clear();
    for (int i = 0; i < LanguageTextCount; ++i)
        Texts.Add(std::string());
    for (int i = 0; i < LanguageTextCount; ++i)
        Texts.SetString(i, EnglishUSTexts[i]);
}

std::string TLanguageModule::Text(int index) const {
    // A hand-made table may hold fewer texts than asked for: the missing ones are empty.
    if (index < 0 || index >= Texts.Count()) return {};
    return Texts[index];
}

TLanguages::TLanguages() {
    auto module = std::make_unique<TLanguageModule>();
    module->ModuleName = EnglishUSName;
    module->LoadDefaults();
    Modules.push_back(std::move(module));
}

TLanguages::~TLanguages() = default;

std::string TLanguages::Text(int language, int index) const {
    if (language < 0 || language >= Count()) return {};
    return Modules[static_cast<size_t>(language)]->Text(index);
}

void TLanguages::Assign(const TLanguages& source) {
    // Clearing Modules below would destroy the tables about to be copied if both were the same
    // object.
    if (&source == this) return;
    Modules.clear();
    for (const auto& m : source.Modules) {
        auto module = std::make_unique<TLanguageModule>();
        module->ModuleName = m->ModuleName;
        module->Texts = m->Texts;
        Modules.push_back(std::move(module));
    }
    FLangCount = source.FLangCount;
}

void TLanguages::WriteLang(TStringList& lang) const {
    lang.Clear();
    for (const auto& m : Modules) {
        lang.Add(m->ModuleName);
        for (const auto& text : m->Texts)
            lang.Add(text);
        lang.Add(LanguageEndMarker);
    }
}

// With a count of 2, the list A, x, @@@, B, y, @@@ gives table A with text x and table B with text
// y, and the result is true. With a count of 1, reading stops at position 3 of 6 and the result is
// false.
bool TLanguages::ReadLang(const TStringList& lang) {
    Modules.clear();
    int at = 0;
    const int count = lang.Count();
    for (int32_t t = 0; t < FLangCount && at < count; ++t) {
        auto module = std::make_unique<TLanguageModule>();
        module->ModuleName = lang[at++];
        module->Texts.Clear();
        // Stays false when the table's name was the last string in the list; there is then no text
        // to take off as the marker.
        bool appended = false;
        while (at < count) {
            const std::string& s = lang[at++];
            module->Texts.Add(s);
            appended = true;
            if (s == LanguageEndMarker) break;
        }
        // The last string appended is taken for the marker, whether or not it was one.
        if (appended) module->Texts.Delete(module->Texts.Count() - 1);
        Modules.push_back(std::move(module));
    }
    return at == count && Count() == FLangCount;
}

std::string LineBreaks(std::string_view text) {
    std::string out;
    // A line break is one character longer than its backslash, so up to eight breaks fit without
    // another allocation.
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\\')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}
