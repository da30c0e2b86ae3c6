/*
 * Turns the POSIX locale variables into a dictionary file name: a locale string is cut down to
 * language and territory, matched against a fixed table, and the file is then looked for beside
 * the running program. Each public function wraps the one before it, adding first the environment
 * and the disk, then the program's folder. An unmatched locale or an absent file gives the English
 * name, whose own presence is not tested.
 */
#include "spell/dictionaries/localedictionary.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* FallbackDictionary = "english.dct";

struct TLocaleDictionary {
    std::string_view Locale; // a language ("de") or a language and territory ("pt_BR")
    const char* File;
};

// Territories first, so that "pt_BR" is found before "pt". Australia, Ireland and New Zealand
// write British spelling.
constexpr TLocaleDictionary LocaleDictionaries[] = {
    {"en_GB", "british.dct"},   {"en_IE", "british.dct"},  {"en_AU", "british.dct"},
    {"en_NZ", "british.dct"},   {"pt_BR", "brazilian.dct"}, {"de", "german.dct"},
    {"fr", "french.dct"},       {"es", "spanish.dct"},      {"it", "italian.dct"},
    {"nl", "dutch.dct"},        {"pt", "portuguese.dct"},   {"sv", "swedish.dct"},
    {"da", "danish.dct"},       {"nb", "bokmal.dct"},       {"no", "bokmal.dct"},
    {"nn", "nynorsk.dct"},      {"ca", "catalan.dct"},
};

std::string_view Getenv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, because a string_view must not be built from a null
    // pointer.
    return value ? value : "";
}

} // namespace

std::string LocaleDictionary(std::string_view lcAll, std::string_view lcMessages,
                             std::string_view lang) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // language[_territory][.codeset][@modifier]: the codeset and modifier do not matter here.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = locale.substr(0, locale.find('_'));
    for (const auto& entry : LocaleDictionaries) {
        const bool withTerritory = entry.Locale.find('_') != std::string_view::npos;
        // "pt_PT" passes over "pt_BR", which needs the whole locale, and matches "pt" by language;
        // "en_US" matches nothing.
        if (entry.Locale == (withTerritory ? locale : language)) return entry.File;
    }
    return FallbackDictionary;
}

std::string LocaleDictionaryIn(const std::string& folder) {
    std::string file = LocaleDictionary(Getenv("LC_ALL"), Getenv("LC_MESSAGES"), Getenv("LANG"));
    std::error_code ec;
    // The error code form returns false for a missing folder instead of throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / file, ec))
        return FallbackDictionary;
    return file;
}

std::string LocaleDictionaryOfProgram() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the current directory is searched.
    return LocaleDictionaryIn(ec ? std::string(".") : exe.parent_path().string());
}
