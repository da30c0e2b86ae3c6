/*
 * Sets up and takes down what surrounds a TConfigDialog for a single test. A test normally calls
 * Store to write SPELL.CFG and then Open, which loads it into FConfig and builds FDialog on that.
 * The test drives the widgets and reads the outcome from the dialog's working copy, from FConfig,
 * from the messages logged by FApp or from the file. The dialog is given references to FConfig and
 * to the three string lists, so it has to be destroyed before them.
 */
#pragma once
// The configuration dialog's tests share this fixture: a folder with two small main dictionaries, a
// scripted file dialog, and the dialog opened on a stored configuration.
#include "platform/application.h"
#include "platform/qt/qteditcontrols.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/dctwriter.h"
#include "spell/dictionaries/dictionary.h"
#include "spell/engine/spellchecker.h"
#include "spell/widgets/configdialog.h"
#include "spell/widgets/configsheets.h"
#include "spell/widgets/spelldialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

// These five options give four boxes in the ignore group and one in the general group, and leave
// the suggestions group out.
inline const TSpellOptions kWrenVisible = {soUpcase, soNumbers, soHTML, soInternet, soRecheck};
inline const TSpellOptions kDefaults = {soInternet, soAutoSuggest, soPrimaryOnly, soRecheck,
                                        soRepeated};

// Reads in binary mode so that line ends compare byte for byte. A file that cannot be opened gives
// an empty string, the same as an empty file.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConfigDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FTemp.isValid());
        FDir = FTemp.path().toStdString() + "/";
        std::ofstream(FDir + "english.dct", std::ios::binary)
            << BuildDctFile({"this", "is", "a", "test", "of", "the", "text"}, "American English");
        std::ofstream(FDir + "british.dct", std::ios::binary)
            << BuildDctFile({"colour", "the"}, "British English");
        FPrevious = SetApplication(&FApp);
        // The lambda holds this, so TearDown has to remove it before the fixture dies.
        SetConfigFileDialogProvider(
            [this](QWidget*, const TFileDialogRequest& request, std::string& fileName) {
                FRequests.push_back(request);
                // With no scripted answer left, the hook acts like a cancelled file dialog; the
                // request is logged either way.
                if (FAnswers.empty()) return false;
                fileName = FAnswers.front();
                FAnswers.pop_front();
                return true;
            });
    }
    // The dialog goes before the configuration it was built on. A modified configuration may write
    // its file when destroyed, so that happens while the folder and FApp still exist.
    void TearDown() override {
        FDialog.reset();
        FConfig.reset();
        SetConfigFileDialogProvider(nullptr);
        SetApplication(FPrevious);
    }

    std::string CfgPath() const { return FDir + "SPELL.CFG"; }

    // A stored configuration: "T"/"F" + file name (in the folder) for each entry.
    void Store(const std::vector<std::string>& mains, const std::vector<std::string>& users,
               int userIndex) {
        // Opening the stream replaces an earlier file. With mains {"Fbritish.dct"} the entry
        // becomes U_MU_DCT_0=F, then the folder, then british.dct. Each string needs at least its
        // flag character.
        std::ofstream cfg(CfgPath());
        cfg << "[spell]\nID=1\nU_MU_DCT_ListCount=" << mains.size() << "\n";
        for (std::size_t i = 0; i < mains.size(); ++i)
            cfg << "U_MU_DCT_" << i << "=" << mains[i][0] << FDir << mains[i].substr(1) << "\n";
        cfg << "U_DCT_ListCount=" << users.size() << "\n";
        for (std::size_t i = 0; i < users.size(); ++i)
            cfg << "U_DCT_" << i << "=" << users[i][0] << FDir << users[i].substr(1) << "\n";
        cfg << "UserIndex=" << userIndex << "\n";
    }

    // Loads the configuration and opens the dialog on it (shown, not modal).
    TConfigDialog& Open(TSpellOptions visible = kWrenVisible,
                        const TLanguageModule* language = nullptr) {
        FConfig = std::make_unique<TConfiguration>(CfgPath(), "spell", "english.dct", "default.udt",
                                                   kDefaults);
        FDialog = std::make_unique<TConfigDialog>(nullptr, *FConfig);
        FDialog->SetCaption("Spell Check Configuration");
        FDialog->BuildSheets(visible, FIgnoreAll, FChangeFrom, FChangeTo);
        TLanguageModule english;
        english.LoadDefaults();
        FDialog->ApplyLanguage(language ? *language : english);
        FDialog->AttachSheets();
        FDialog->show();
        // EXPECT is needed here because ASSERT returns without a value, which a function returning
        // a reference cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FDialog.get()));
        return *FDialog;
    }

    TDictSheet& Dict() { return *FDialog->DictSheet; }
    // Clicks change this copy; FConfig gets the changes only when the dialog is confirmed with OK.
    TConfiguration& Working() { return FDialog->Working(); }

    // Left-button click on a row of a list, x pixels from its left edge.
    static void ClickRow(QListWidget* list, int row, int x) {
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the list widget. The tests pass x = 5 to hit the check mark.
        QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
    }
    static std::vector<std::string> BoxItems(QComboBox* box) {
        std::vector<std::string> items;
        for (int i = 0; i < box->count(); ++i)
            items.push_back(box->itemText(i).toStdString());
        return items;
    }

    // Members are destroyed in reverse order, so the folder declared first outlives everything
    // that may still write into it.
    QTemporaryDir FTemp;
    std::string FDir;
    THeadlessApplication FApp;
    TApplication* FPrevious = nullptr;
    std::deque<std::string> FAnswers;
    std::vector<TFileDialogRequest> FRequests;
    TStringList FIgnoreAll, FChangeFrom, FChangeTo;
    std::unique_ptr<TConfiguration> FConfig;
    std::unique_ptr<TConfigDialog> FDialog;
};
