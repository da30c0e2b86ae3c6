// wrenspell: checks text files with the spell checker as Wren configures it (the configuration,
// main dictionaries, user dictionaries and auto-corrections of the program's folder) and prints
// every word the spell dialog would stop at:
//
//   FILE:LINE:COLUMN: WORD
//
// With -s each line also carries the immediate suggestions: FILE:LINE:COLUMN: WORD: S1, S2, ...
// A word that repeats the word before it is printed with " (repeated)" after it. Lines and
// columns count characters from 1. Automatic corrections are made silently, as in the editor,
// and the files are never written.
//
// Exit status: 0 when no word was found, 1 when some were, 2 on any error: a file that could not
// be read (or is over 512 MiB, "File too large"), a message of the spell checker (a damaged or
// missing dictionary, ...) or a wrong command line. A script never reads an error as "no words".

#include "platform/application.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/languages.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/localedictionary.h"
#include "spell/engine/spellchecker.h"
#include "spell/parsers/parser.h"
#include "tools/wrenspell/headlessdialog.h"
#include "tools/wrenspell/textfile.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Usage(std::FILE* to) {
    std::fputs("usage: wrenspell [-s] FILE...\n"
               "Prints FILE:LINE:COLUMN: WORD for each word the spell checker does not know.\n"
               "  -s         also print the immediate suggestions for each word\n"
               "  --version  print the version and exit\n",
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

class TCommandLineCheck {
public:
    TCommandLineCheck(THeadlessApplication& app, bool withSuggestions)
        : FApp(app), FWithSuggestions(withSuggestions) {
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
        if (TConfiguration* configuration = FChecker.Configuration())
            configuration->Options.Set(soAutoSuggest, FWithSuggestions);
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
    void WordFound() {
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
        bool repeated = FForm.CaptionOf(ciErrorLabel) == FRepeatedCaption;
        if (repeated) {
            FOut += " (repeated)";
        } else if (FWithSuggestions) {
            TStringList list = FForm.Suggestions().Items();
            if (list.Empty()) FChecker.SuggestFromDictionaries(word, list);
            FOut += ':';
            for (int i = 0; i < list.Count(); ++i) {
                FOut += i ? ", " : " ";
                AppendAnsiAsUtf8(FOut, list[i]);
            }
        }
        FOut += '\n';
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
    bool withSuggestions = false;
    std::vector<std::string> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "-s") {
            withSuggestions = true;
        } else if (options && (arg == "-h" || arg == "--help")) {
            Usage(stdout);
            return 0;
        } else if (options && arg == "--version") {
            std::puts("wrenspell " WREN_VERSION);
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "wrenspell: unknown option %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        Usage(stderr);
        return 2;
    }

    THeadlessApplication app;
    app.SetTitle("wrenspell");
    app.OnMessage = ReportMessage;
    TApplicationScope scope(app);

    int status = 0;
    TCommandLineCheck check(app, withSuggestions);
    for (std::size_t i = 0; i < files.size(); ++i) {
        TTextFile file = LoadTextFile(files[i]);
        long found = check.CheckFile(files[i], file);
        if (found < 0 || gMessageShown)
            status = 2;
        else if (found > 0 && status == 0)
            status = 1;
        check.Flush();
    }
    std::fflush(stdout);
    return status;
}
