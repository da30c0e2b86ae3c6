#pragma once
// Headless check runs: a scripted spell dialog form, a scripted configuration dialog, the
// headless application, and a folder with a small main dictionary and a spell configuration.

#include "platform/application.h"
#include "platform/editcontrols.h"
#include "platform/listbox.h"
#include "tests/support/memocontrol.h"
#include "platform/memoryedit.h"
#include "spell/bridge/configform.h"
#include "spell/bridge/dialogcontrol.h"
#include "spell/bridge/dialogform.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/dctwriter.h"
#include "spell/engine/spellchecker.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace enginetest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
class TTempDir {
public:
    TTempDir() {
        static int counter = 0;
        FPath = fs::temp_directory_path() /
                ("wren-engine-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(FPath);
        fs::create_directories(FPath);
    }
    ~TTempDir() {
        std::error_code ec;
        fs::remove_all(FPath, ec);
    }
    std::string File(const std::string& name) const { return (FPath / name).string(); }
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A .dct holding words. With letters given, the file's letter set is exactly that string, in
// that order (the near-word search and the generator try letters in this order).
inline void WriteDictionary(const std::string& path, std::vector<std::string> words,
                            const std::string& letters = std::string(),
                            const std::string& title = "Test") {
    std::string bytes = BuildDctFile(std::move(words), title);
    if (!letters.empty()) {
        auto oldCount = static_cast<unsigned char>(bytes[279]);
        std::string rebuilt = bytes.substr(0, 279);
        rebuilt += static_cast<char>(letters.size());
        rebuilt += letters;
        rebuilt += bytes.substr(280 + oldCount);
        bytes = rebuilt;
    }
    WriteFile(path, bytes);
}

// The spell dialog without a screen: it remembers what the engine told it (enabled states,
// captions, visibility, position) and lets a test press its buttons.
class TScriptedDialog : public TSpellDialogForm {
public:
    TScriptedDialog() {
        DC.SetWordEdit(&WordEdit);
        DC.SetSuggestions(&SuggestBox);
        Enabled.fill(true);
        for (int i = 0; i <= 8; ++i)
            Enabled[static_cast<size_t>(i)] = false;
        ControlVisible.fill(true);
        DC.OnChangeEnabled = [this](TComponent*, int index, bool value) {
            if (index >= 0 && index < 18) Enabled[static_cast<size_t>(index)] = value;
        };
        DC.OnChangeVisible = [this](TComponent*, int index, bool value) {
            if (index >= 0 && index < 18) ControlVisible[static_cast<size_t>(index)] = value;
        };
        DC.OnSetCaption = [this](TComponent*, int index, const std::string& text) {
            if (index == 13)
                WordEdit.SetText(text);
            else if (index >= 0 && index < 18)
                Captions[static_cast<size_t>(index)] = text;
        };
        DC.OnGetCaption = [this](TComponent*, int index, std::string& text) {
            if (index == 13)
                text = WordEdit.Text();
            else if (index >= 0 && index < 18 && index != 14)
                text = Captions[static_cast<size_t>(index)];
        };
        DC.OnResize = [this](TComponent*) { ++Resizes; };
    }

    std::vector<TComponent*> OwnedComponents() const override {
        auto* self = const_cast<TScriptedDialog*>(this);
        return {&self->WordEdit, &self->SuggestBox, &self->DC};
    }

    int Left() const override { return FLeft; }
    int Top() const override { return FTop; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetPosition(int left, int top) override {
        FLeft = left;
        FTop = top;
        ++Moves;
    }
    void Show() override { Shown = true; }
    void Hide() override { Shown = false; }
    bool Visible() const override { return Shown; }
    void SetStayOnTop(bool onTop) override { StayOnTop = onTop; }
    std::string Caption() const override { return FCaption; }
    void SetCaption(const std::string& caption) override {
        FCaption = caption;
        CaptionHistory.push_back(caption);
    }
    void SetFontSize(int points) override { FontSize = points; }
    void SetHelpIcon(bool shown) override { HelpIcon = shown; }
    void ClearHelpContexts() override { HelpContextsCleared = true; }
    void SetHourGlass(bool on) override { HourGlass = on; }
    void Release() override {
        Released = true;
        Graveyard().emplace_back(this);
    }

    // The user's side.
    bool IsEnabled(int index) const { return Enabled[static_cast<size_t>(index)]; }
    // Presses a button; fails the test when it is disabled.
    void Press(TDialogActionCode code) {
        static const int indexOfCode[12] = {6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 10, 11};
        EXPECT_TRUE(IsEnabled(indexOfCode[code])) << "button of action " << code << " disabled";
        DC.DoAction(code);
    }
    void Type(const std::string& text) { WordEdit.SetText(text); }
    void ChangeTo(const std::string& text) {
        Type(text);
        Press(acChange);
    }
    TStringList Suggestions() const { return SuggestBox.Items(); }
    void SetBounds(int left, int top, int width, int height) {
        FLeft = left;
        FTop = top;
        FWidth = width;
        FHeight = height;
    }
    bool CloseBox() { return OnCloseQuery ? OnCloseQuery(this) : true; }
    void Deactivated() {
        if (OnDeactivate) OnDeactivate(this);
    }

    static std::vector<std::unique_ptr<TSpellDialogForm>>& Graveyard() {
        static std::vector<std::unique_ptr<TSpellDialogForm>> released;
        return released;
    }

    TDialogControl DC;
    TMemoryEdit WordEdit;
    TMemoryListBox SuggestBox;
    std::array<bool, 18> Enabled{};
    std::array<bool, 18> ControlVisible{};
    std::array<std::string, 18> Captions{};
    std::vector<std::string> CaptionHistory;
    bool Shown = false;
    bool StayOnTop = false;
    bool HelpIcon = false;
    bool HelpContextsCleared = false;
    bool HourGlass = false;
    bool Released = false;
    int FontSize = 0;
    int Resizes = 0;
    int Moves = 0;

private:
    std::string FCaption;
    int FLeft = 243;
    int FTop = 171;
    int FWidth = 392;
    int FHeight = 184;
};

// The in-memory memo at (100, 100) on the screen, 400 x 200, with 10 x 16 pixel characters.
class TTestMemo : public TMemoryMemo {
public:
    explicit TTestMemo(const std::string& text = std::string()) {
        Model.SetText(text);
        Model.ScreenOrigin = {100, 100};
        Model.CharWidth = 10;
        Model.Height = 200;
        Model.ClientHeight = 200;
    }
    void Select(int start, int length) { Model.SetSel(start, start + length); }
};

// A component that owns others (a form, say).
class TOwner : public TComponent {
public:
    std::vector<TComponent*> OwnedComponents() const override { return Owned; }
    std::vector<TComponent*> Owned;
};

// The configuration dialog with a script in place of the user.
class TScriptedConfigDialog : public TConfigDialogForm {
public:
    TScriptedConfigDialog(TConfiguration& configuration,
                          std::function<bool(TConfiguration&)> script)
        : FConfiguration(configuration), FScript(std::move(script)) {}

    void SetCaption(const std::string& caption) override { Caption = caption; }
    void BuildSheets(TSpellOptions visible, TStringList&, TStringList&, TStringList&) override {
        VisibleOptions = visible;
        SheetsBuilt = true;
    }
    void ApplyLanguage(const TLanguageModule&) override { LanguageApplied = true; }
    void SetHelpContexts(int dictionaries, int options) override {
        HelpContexts = {dictionaries, options};
    }
    void SetHelpEnabled(bool enabled) override { HelpEnabled = enabled; }
    bool Execute() override { return FScript ? FScript(FConfiguration) : false; }

    std::string Caption;
    TSpellOptions VisibleOptions;
    bool SheetsBuilt = false;
    bool LanguageApplied = false;
    std::array<int, 2> HelpContexts{};
    bool HelpEnabled = false;

private:
    TConfiguration& FConfiguration;
    std::function<bool(TConfiguration&)> FScript;
};

// A test with its own folder, application, spell dialog factory and spell checker.
class TEngineTest : public ::testing::Test {
protected:
    // Words of the main dictionary "english.dct" in the test's folder.
    virtual std::vector<std::string> Words() const {
        return {"the", "quick", "brown", "fox", "jumps", "over", "lazy",  "dog",  "a",
                "an",  "cat",   "sat",   "on",  "mat",   "is",   "it",    "word", "tea",
                "ten", "then",  "there", "he",  "was",   "in",   "Paris", "don't"};
    }
    // Capitals, the apostrophe and digits are word characters as well.
    virtual std::string Letters() const {
        return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'0123456789";
    }

    void SetUp() override {
        FScope = std::make_unique<TApplicationScope>(App);
        RegisterSpellDialogFactory([this](TSpellChecker*) {
            auto dialog = std::make_unique<TScriptedDialog>();
            Dialog = dialog.get();
            ++DialogsCreated;
            return dialog;
        });
        RegisterConfigDialogFactory([this](TSpellChecker*, TConfiguration& configuration) {
            auto dialog = std::make_unique<TScriptedConfigDialog>(configuration, ConfigScript);
            ConfigDialog = dialog.get();
            ++ConfigDialogsOpened;
            return dialog;
        });
        WriteDictionary(Dir.File("english.dct"), Words(), Letters());
        Speller = MakeSpeller();
    }

    void TearDown() override {
        Speller.reset();
        TScriptedDialog::Graveyard().clear();
        RegisterSpellDialogFactory(nullptr);
        RegisterConfigDialogFactory(nullptr);
        FScope.reset();
    }

    // A spell checker read "from a form": configuration in the test's folder, the loop's random
    // yield off, runs that return at each stop.
    std::unique_ptr<TSpellChecker> MakeSpeller() {
        auto speller = std::make_unique<TSpellChecker>();
        speller->BeginLoading();
        speller->SetConfigInAppDir(false);
        speller->SetConfigFileName(Dir.File("SPELL.CFG"));
        speller->WaitForCompletion = false;
        speller->RandomSource = [] { return 0.5; };
        speller->BackgroundSuggestions = false; // tests of the generator switch it on
        speller->Loaded();
        return speller;
    }

    // Runs over text, pressing Ignore at every stop; returns the words stopped at, repeated
    // ones marked with a leading "=".
    std::vector<std::string> Stops(std::string& text) {
        std::vector<std::string> stops;
        Speller->CheckRunString(text);
        for (int guard = 0; Speller->Running() && guard < 1000; ++guard) {
            bool repeated = Dialog->Captions[15] == "Repeated Word:";
            stops.push_back((repeated ? "=" : "") + Speller->CurrentWord());
            Dialog->Press(acIgnore);
        }
        return stops;
    }
    std::vector<std::string> Stops(const char* text) {
        std::string s = text;
        return Stops(s);
    }

    TTempDir Dir;
    THeadlessApplication App;
    std::unique_ptr<TSpellChecker> Speller;
    TScriptedDialog* Dialog = nullptr;
    int DialogsCreated = 0;
    std::function<bool(TConfiguration&)> ConfigScript;
    TScriptedConfigDialog* ConfigDialog = nullptr;
    int ConfigDialogsOpened = 0;

private:
    std::unique_ptr<TApplicationScope> FScope;
};

} // namespace enginetest
