// wrenspell: checks text files with the spell checker as Wren configures it (the configuration,
// main dictionaries, user dictionaries and auto-corrections of the program's folder) and prints
// every word the spell dialog would stop at:
//
//   FILE:LINE:COLUMN: WORD
//
// With -s each line also carries the immediate suggestions: FILE:LINE:COLUMN: WORD: S1, S2, ...
// With -r as well they are ranked by likelihood instead, as the right-click menu shows them.
// A word that repeats the word before it is printed with " (repeated)" after it. Lines and
// columns count characters from 1. Automatic corrections are made silently, as in the editor,
// and the files are never written.
//
// With -l (list mode, as other command-line checkers have it) standard input is checked and each
// misspelt word is printed alone on its line; repeated words are not misspellings there.
// -d DICT checks with that main dictionary alone: a path, or a name in the program's data folder
// (".dct" may be left off). The user dictionaries still apply.
//
// Exit status: 0 when no word was found, 1 when some were, 2 on any error: a file that could not
// be read (or is over 512 MiB, "File too large"), a message of the spell checker (a damaged or
// missing dictionary, ...) or a wrong command line. A script never reads an error as "no words".

#include "platform/ansitext.h"
#include "platform/application.h"
#include "platform/programfolders.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/localedictionary.h"
#include "spell/engine/spellchecker.h"
#include "spell/parsers/parser.h"
#include "tools/wrenspell/headlessdialog.h"
#include "tools/wrenspell/rankedlist.h"
#include "tools/wrenspell/textfile.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void Usage(std::FILE* to) {
    std::fputs("usage: wrenspell [-d DICT] [-s [-r]] FILE...\n"
               "       wrenspell [-d DICT] -l < TEXT\n"
               "Prints FILE:LINE:COLUMN: WORD for each word the spell checker does not know.\n"
               "  -d DICT    check with this main dictionary alone (a .dct file or its name)\n"
               "  -l         list mode: check standard input, print each misspelt word\n"
               "  -s         also print the immediate suggestions for each word\n"
               "  -r         with -s: the suggestions ranked by likelihood\n"
               "  --version  print the version and exit\n"
               "Exit status: 0 nothing found, 1 words found, 2 error.\n",
               to);
}

// Set when the spell checker has shown a message: with the closing message switched off, every
// message it shows tells of something that went wrong.
bool gMessageShown = false;

// Messages the spell checker would show in a box go to standard error; the answer is the
// cautious one (OK, No, Cancel or Abort).
TModalResult ReportMessage(const THeadlessApplication::TMessage& message) {
    gMessageShown = true;
    std::string text = message.Text;
    for (char& c : text)
        if (c == '\r') c = ' ';
    std::fprintf(stderr, "wrenspell: %s\n", AnsiToUtf8(text).c_str());
    for (auto [button, result] :
         {std::pair{mbOK, mrOk}, {mbNo, mrNo}, {mbCancel, mrCancel}, {mbAbort, mrAbort}})
        if (HasButton(message.Buttons, button)) return result;
    return mrCancel;
}

// The main dictionary -d names: a path as given, else a file of the data folder.
std::string DictionaryPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const bool hasExtension = name.size() > 4 && AnsiSameText(name.substr(name.size() - 4), ".dct");
    return ProgramFolders().Data + name + (hasExtension ? "" : ".dct");
}

struct TCheckOptions {
    bool WithSuggestions = false;
    bool Ranked = false;
    bool ListMode = false;
    std::string Dictionary; // empty: the configuration's main dictionaries
};

class TCommandLineCheck {
public:
    TCommandLineCheck(THeadlessApplication& app, const TCheckOptions& options)
        : FApp(app), FWithSuggestions(options.WithSuggestions), FRanked(options.Ranked),
          FListMode(options.ListMode) {
        FChecker.BackgroundSuggestions = false;
        FChecker.EndShowMessage = emNever;
        FChecker.InitialPosition = ipIgnore;
        FChecker.SelectionBehavior = sbNone;
        FChecker.WaitForCompletion = true;
        FChecker.HelpEnabled = false;
        FChecker.SetConfigAvailable(false);
        FChecker.SetDefaultMain(LocaleDictionaryOfProgram());
        FChecker.OnCreateDialog = [this](TComponent*, TSpellDialogForm*& form) { form = &FForm; };
        FChecker.OnFreeDialog = [](TComponent*, TSpellDialogForm*& form) { form->Hide(); };
        FChecker.OnMisspelledWord = [this](TComponent*) { WordFound(); };
        FChecker.Loaded();
        // The dialog's immediate suggestions are made only when they are printed. The change
        // lives in this process: the configuration is not marked modified, so never saved.
        if (TConfiguration* configuration = FChecker.Configuration()) {
            configuration->Options.Set(soAutoSuggest, FWithSuggestions && !FRanked);
            if (!options.Dictionary.empty()) UseMainDictionaryAlone(*configuration, options);
        }
        FChecker.SetAlwaysActive(true); // open the dictionaries once for every file
        FRepeatedCaption = FChecker.LanguageText(ltRepeatedWord);
    }

    // Returns the number of words found, or -1 when the file could not be read.
    long CheckFile(const std::string& path, TTextFile& file) {
        if (file.Error) {
            std::fprintf(stderr, "wrenspell: cannot read %s: %s\n", path.c_str(),
                         std::strerror(file.Error));
            return -1;
        }
        FPath = path;
        FLines = &file.Lines;
        FOriginalSize = file.Text.size();
        FFound = 0;
        FText = &file.Text;
        FChecker.CheckRunString(file.Text);
        FText = nullptr;
        FLines = nullptr;
        // A run that waits for an answer would be a fault of the dialog script: end it.
        if (FChecker.Running()) FChecker.DialogAction(acCancel);
        return FFound;
    }

    void Flush() {
        std::fwrite(FOut.data(), 1, FOut.size(), stdout);
        FOut.clear();
    }

private:
    // The choice is this run's only: a configuration built on this start is not saved with it.
    void UseMainDictionaryAlone(TConfiguration& configuration, const TCheckOptions& options) {
        configuration.Mains.clear();
        auto main = std::make_unique<TMain>(options.Dictionary);
        main->Enabled = true;
        configuration.Mains.push_back(std::move(main));
        configuration.Modified = false;
        FChecker.SyncDictionaries();
    }

    void WordFound() {
        bool repeated = FForm.CaptionOf(ciErrorLabel) == FRepeatedCaption;
        if (FListMode) {
            if (!repeated) {
                ++FFound;
                AppendAnsiAsUtf8(FOut, FChecker.CurrentWord());
                FOut += '\n';
            }
            AnswerIgnore();
            return;
        }
        ++FFound;
        TParser* parser = FChecker.Parser();
        // Automatic corrections change the text being walked, and all of them lie before the
        // word on show: the difference in length leads back to the file's own text.
        long shift = static_cast<long>(FText->size()) - static_cast<long>(FOriginalSize);
        long offset = parser ? parser->Position - 1 - shift : 0;
        int line = 1, column = 1;
        FLines->Locate(static_cast<std::size_t>(std::max(0L, offset)), line, column);
        const std::string& word = FChecker.CurrentWord();
        FOut += FPath;
        FOut += ':';
        AppendNumber(line);
        FOut += ':';
        AppendNumber(column);
        FOut += ": ";
        AppendAnsiAsUtf8(FOut, word);
        if (repeated) {
            FOut += " (repeated)";
        } else if (FWithSuggestions) {
            TStringList list =
                FRanked ? RankedSuggestionsToPrint(FChecker, word) : FForm.Suggestions().Items();
            if (list.Empty() && !FRanked) FChecker.SuggestFromDictionaries(word, list);
            FOut += ':';
            for (int i = 0; i < list.Count(); ++i) {
                FOut += i ? ", " : " ";
                AppendAnsiAsUtf8(FOut, list[i]);
            }
        }
        FOut += '\n';
        AnswerIgnore();
    }

    void AnswerIgnore() {
        if (FOut.size() > (1u << 16)) Flush();
        // The answer comes as the dialog's user would give it: once the run waits. An error on
        // the way to the next stop (a damaged dictionary reached by its suggestions) ends up
        // here as it would at the window's event boundary: reported, and the run ends.
        FApp.Post([this] {
            try {
                FForm.DC().Ignore();
            } catch (...) {
                FApp.HandleException();
                if (FChecker.Running()) FChecker.DialogAction(acCancel);
            }
        });
    }

    void AppendNumber(int n) {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, n);
        FOut.append(digits, result.ptr);
    }

    THeadlessApplication& FApp;
    bool FWithSuggestions;
    bool FRanked;
    bool FListMode;
    THeadlessSpellDialog FForm;
    TSpellChecker FChecker;
    std::string FPath;
    std::string FRepeatedCaption; // the dialog's label at a repeated word
    std::size_t FOriginalSize = 0;
    const TLineIndex* FLines = nullptr;
    std::string* FText = nullptr;
    long FFound = 0;
    std::string FOut;
};

} // namespace

int main(int argc, char** argv) {
    TCheckOptions options;
    std::vector<std::string> files;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "-s") {
            options.WithSuggestions = true;
        } else if (arg == "-r") {
            options.Ranked = true;
        } else if (arg == "-l") {
            options.ListMode = true;
        } else if (arg == "-d" || (arg.rfind("-d", 0) == 0 && arg.size() > 2)) {
            if (arg == "-d" && i + 1 == argc) {
                std::fputs("wrenspell: -d needs a dictionary\n", stderr);
                Usage(stderr);
                return 2;
            }
            options.Dictionary = DictionaryPath(arg == "-d" ? argv[++i] : arg.substr(2));
        } else if (arg == "-h" || arg == "--help") {
            Usage(stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("wrenspell " WREN_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "wrenspell: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (options.Ranked && !options.WithSuggestions) {
        std::fputs("wrenspell: -r ranks the suggestions of -s\n", stderr);
        Usage(stderr);
        return 2;
    }
    if (options.ListMode && (options.WithSuggestions || !files.empty())) {
        std::fputs("wrenspell: -l reads standard input only and prints words alone\n", stderr);
        Usage(stderr);
        return 2;
    }
    if (options.ListMode) files.push_back("/dev/stdin");
    if (files.empty()) {
        Usage(stderr);
        return 2;
    }
    if (!options.Dictionary.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.Dictionary, ec)) {
            std::fprintf(stderr, "wrenspell: no dictionary %s\n", options.Dictionary.c_str());
            return 2;
        }
    }

    THeadlessApplication app;
    app.SetTitle("wrenspell");
    app.OnMessage = ReportMessage;
    TApplicationScope scope(app);

    int status = 0;
    TCommandLineCheck check(app, options);
    for (std::size_t i = 0; i < files.size(); ++i) {
        TTextFile file = LoadTextFile(files[i], !options.ListMode);
        long found = check.CheckFile(options.ListMode ? "standard input" : files[i], file);
        if (found < 0 || gMessageShown)
            status = 2;
        else if (found > 0 && status == 0)
            status = 1;
        check.Flush();
    }
    std::fflush(stdout);
    return status;
}
