/*
 * Runs TQtApplication against real Qt widgets, events and files. A message box blocks its caller,
 * so each box test first queues a button press with PressInNextMessageBox and then makes the call,
 * whose event loop carries out the press. The help test puts a recording function in place of the
 * viewer and checks what would be shown. The widgets need a QApplication, which the test program's
 * global environment creates before the first test.
 */
#include "platform/qt/qtapplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses the button with the given text in the next message box that opens.
void PressInNextMessageBox(const QString& buttonText, QString* seenText = nullptr,
                           QString* seenTitle = nullptr) {
    // The captures are copies because this function returns before the timer fires. The two result
    // pointers have to stay valid until the box has closed.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (seenText) *seenText = box->text();
        if (seenTitle) *seenTitle = box->windowTitle();
        // Button texts may carry a mnemonic mark, so "&Yes" is compared as "Yes".
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == buttonText) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << buttonText.toStdString();
        // Closes the box after a failure; otherwise the blocked call under test would not return.
        box->reject();
    });
}

// Creates an empty file, which the QFile destructor closes. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(QtApplication, MessageBoxesReturnTheButtonPressed) {
    TQtApplication app;
    app.SetTitle("Wren");
    QString text, title;
    PressInNextMessageBox("Yes", &text, &title);
    EXPECT_EQ(app.MessageDlg("Open the <b>configuration</b>?\r\nNow", mtInformation, mbYesNo),
              mrYes);
    // The text has to reach the box unchanged, with its tags and its CR LF.
    EXPECT_EQ(text, "Open the <b>configuration</b>?\r\nNow");
    // This call passes no caption, so the application's title stands in for it.
    EXPECT_EQ(title, "Wren");
    PressInNextMessageBox("Abort");
    EXPECT_EQ(app.MessageDlg("Unable to find dictionary file:\r\nx.dct", "Spell", mtInformation,
                             mbAbortOnly),
              mrAbort);
    // Windows-1252 text reaches the box as the characters it stands for.
    PressInNextMessageBox("OK", &text);
    // The byte 0x80 tells the encodings apart: it is the euro sign in Windows-1252 but a control
    // character in Latin-1.
    EXPECT_EQ(app.MessageDlg("caf\xe9 \x80", mtError, mbOKOnly), mrOk);
    EXPECT_EQ(text, QString::fromUtf8("caf\u00e9 \u20ac"));
    PressInNextMessageBox("OK", &text, &title);
    app.ShowErrorMessage("Disk full");
    // ShowErrorMessage ends the text with a full stop of its own.
    EXPECT_EQ(text, "Disk full.");
    EXPECT_EQ(title, "Wren");
}

TEST(QtApplication, ProcessMessagesRunsPendingEvents) {
    TQtApplication app;
    bool ran = false;
    // A zero timer still needs the event loop, so ran can only become true inside ProcessMessages.
    QTimer::singleShot(0, [&] { ran = true; });
    app.ProcessMessages();
    EXPECT_TRUE(ran);
}

TEST(QtApplication, ScreenSizeIsThePrimaryScreens) {
    TQtApplication app;
    EXPECT_GT(app.ScreenWidth(), 0);
    EXPECT_GT(app.ScreenHeight(), 0);
}

TEST(QtApplication, HelpGoesToTheViewerWithTheResolvedFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath("spellchecker.html"));
    Touch(dir.filePath("other.htm"));
    Touch(dir.filePath("plain.txt"));
    // No spellchecker.hlp is created: a missing .hlp is resolved to the .html or .htm file of the
    // same name. A file that exists is returned as it is, and a name without any match gives an
    // empty string.
    std::string abs = dir.filePath("spellchecker.hlp").toStdString();
    EXPECT_EQ(TQtApplication::ResolveHelpFile(abs),
              dir.filePath("spellchecker.html").toStdString());
    EXPECT_EQ(TQtApplication::ResolveHelpFile(dir.filePath("other.hlp").toStdString()),
              dir.filePath("other.htm").toStdString());
    EXPECT_EQ(TQtApplication::ResolveHelpFile(dir.filePath("plain.txt").toStdString()),
              dir.filePath("plain.txt").toStdString());
    EXPECT_EQ(TQtApplication::ResolveHelpFile(dir.filePath("missing.hlp").toStdString()), "");
    EXPECT_EQ(TQtApplication::ResolveHelpFile(""), "");

    TQtApplication app;
    std::vector<std::pair<std::string, std::string>> shown;
    // The viewer's result becomes the result of the help call, so true here makes both requests
    // below succeed.
    app.SetHelpViewer([&](const std::string& f, const std::string& t) {
        shown.emplace_back(f, t);
        return true;
    });
    app.SetHelpFile(abs);
    EXPECT_TRUE(app.HelpContext(913));
    EXPECT_TRUE(app.HelpCommand(hcContents));
    app.SetHelpFile(dir.filePath("missing.hlp").toStdString());
    // The file cannot be resolved, so the call fails before it gets to the viewer and shown stays
    // at two entries.
    EXPECT_FALSE(app.HelpContext(100));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0],
              std::make_pair(dir.filePath("spellchecker.html").toStdString(), std::string("913")));
    // The contents request has no topic, so the viewer gets an empty one.
    EXPECT_EQ(shown[1].second, "");
}

TEST(QtApplication, InstallMakesItCurrent) {
    // Takes the current application out and keeps it, so that the last line can put it back for
    // other tests.
    TApplication* before = SetApplication(nullptr);
    TQtApplication& app = InstallQtApplication();
    EXPECT_EQ(&Application(), &app);
    // A second call has to return the same object and not make another.
    EXPECT_EQ(&InstallQtApplication(), &app);
    SetApplication(before);
}
