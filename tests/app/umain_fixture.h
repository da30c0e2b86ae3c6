#pragma once
// A main window with scripted dialogs: each dialog takes the next answer from its queue and every
// dialog or message box shown is recorded in order.

#include "app/window/colorbutton.h"
#include "app/window/formstorage.h"
#include "app/window/panels.h"
#include "app/window/umain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct TShownMessage {
    QString Title;
    QString Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
};

class TScriptedDialogs : public TWindowDialogs {
public:
    std::deque<std::optional<TFileDialogResult>> OpenAnswers;
    std::deque<std::optional<TFileDialogResult>> SaveAnswers;
    std::deque<std::optional<TFontChoice>> FontAnswers;
    std::deque<std::optional<QColor>> ColorAnswers;
    std::deque<TModalResult> MessageAnswers;

    // What was shown, in order: "open", "save", "font", "color" or "message".
    std::vector<std::string> Shown;
    std::vector<TShownMessage> Messages;
    std::vector<TFileDialogOptions> FileDialogs;
    std::vector<QColor> ColorPresets;
    std::vector<TFontChoice> FontPresets;

    std::optional<TFileDialogResult> OpenFile(QWidget*,
                                              const TFileDialogOptions& options) override {
        Shown.push_back("open");
        FileDialogs.push_back(options);
        return Next(OpenAnswers, "open dialog");
    }
    std::optional<TFileDialogResult> SaveFile(QWidget*,
                                              const TFileDialogOptions& options) override {
        Shown.push_back("save");
        FileDialogs.push_back(options);
        return Next(SaveAnswers, "save dialog");
    }
    std::optional<TFontChoice> ChooseFont(QWidget*, const TFontChoice& initial) override {
        Shown.push_back("font");
        FontPresets.push_back(initial);
        return Next(FontAnswers, "font dialog");
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor& initial) override {
        Shown.push_back("color");
        ColorPresets.push_back(initial);
        return Next(ColorAnswers, "colour dialog");
    }
    TModalResult MessageBox(QWidget*, const QString& title, const QString& text, TMsgDlgType type,
                            TMsgDlgButtons buttons) override {
        Shown.push_back("message");
        Messages.push_back({title, text, type, buttons});
        if (MessageAnswers.empty()) {
            if (buttons == TMsgDlgButtons::mbOK) return TModalResult::mrOk;
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return TModalResult::mrNo;
        }
        const TModalResult answer = MessageAnswers.front();
        MessageAnswers.pop_front();
        return answer;
    }

private:
    template <typename T>
    std::optional<T> Next(std::deque<std::optional<T>>& answers, const char* what) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return std::nullopt;
        }
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Tests of several files share one application object, made by whichever runs first.
inline void TestApplication() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        QCoreApplication::setApplicationName(QStringLiteral("Wren"));
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(Folder.isValid());
        // Every window saves its settings when it goes: each test starts from the designed ones.
        QFile::remove(QString::fromStdString(SettingsFilePath("wren26.ini")));
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Script = dialogs.get();
        Form = std::make_unique<Tzmainform>(std::move(dialogs));
    }

    void TearDown() override {
        Form.reset();
        QCoreApplication::processEvents();
    }

    // Shows the window as the program entry does, with an optional command-line argument.
    void Show(const QString& argument = {}) {
        if (!argument.isNull()) Form->CommandLine = QStringList{argument};
        Form->show();
        QCoreApplication::processEvents();
    }

    QString PathOf(const QString& name) const { return Folder.filePath(name); }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    static void WriteFile(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // Types text into the document as key presses.
    void Type(const QString& text) {
        for (const QChar c : text) {
            const int key =
                c == QLatin1Char('\n') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
            const QString typed = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
            QApplication::sendEvent(Form->RichEdit1, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
            QApplication::sendEvent(Form->RichEdit1, &release);
        }
    }

    void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(Form->RichEdit1, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(Form->RichEdit1, &release);
    }

    // A full left click in the middle of a widget.
    static void Click(QWidget* widget) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        const QPointF global = widget->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    // The caption's text; the unsaved-changes mark "[*]" is checked on its own.
    QString Caption() const { return QString(Form->windowTitle()).remove(QStringLiteral("[*]")); }

    QTemporaryDir Folder;
    TScriptedDialogs* Script = nullptr;
    std::unique_ptr<Tzmainform> Form;
};

// The folder an installed Wren's first Open starts in: the user's documents, or home without one.
// Where the first Open starts: the working folder (the tests' own here), else the documents.
inline bool IsUsersDocumentsFolder(const QString& folder) {
    return folder == QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) ||
           folder == QDir::homePath() || folder == QDir::currentPath();
}

inline TFileDialogResult Chosen(const QString& path, int filterIndex = 1) {
    return TFileDialogResult{path, filterIndex};
}
