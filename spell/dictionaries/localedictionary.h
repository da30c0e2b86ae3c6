#pragma once
// The main dictionary a first start enables, chosen from the user's locale. A stored
// configuration keeps its own choice: this only feeds the checker's DefaultMain.

#include <string>
#include <string_view>

// The file name of the bundled main dictionary for a locale given as the values of LC_ALL,
// LC_MESSAGES and LANG (the first that is set and not empty decides, as for messages):
// "de_DE.UTF-8" gives "german.dct", "pt_BR" "brazilian.dct", "en_GB" "british.dct", and any
// locale without a dictionary of its own "english.dct".
std::string LocaleDictionary(std::string_view lcAll, std::string_view lcMessages,
                             std::string_view lang);

// LocaleDictionary of this process's environment, or "english.dct" when the chosen file is not
// in the folder (a build without that word list).
std::string LocaleDictionaryIn(const std::string& folder);

// LocaleDictionaryIn the folder of the running program, where the bundled dictionaries lie.
std::string LocaleDictionaryOfProgram();
