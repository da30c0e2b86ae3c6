// The help window and the help files: every topic the program and the spell checker's dialogs
// name is in its file, the window opens a file at a topic, and a missing file is reported in the
// window itself. Application help (the spell checker's) reaches the same window.

#include "app/help/helpwindow.h"
#include "platform/qt/qtapplication.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

void EnsureApplication() {
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QStringList AnchorsOf(const QTextDocument& doc) {
    QStringList anchors;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            anchors += it.fragment().charFormat().anchorNames();
    return anchors;
}

const QString BinDir = QStringLiteral(WREN_BIN_DIR "/");

TEST(HelpFiles, HoldEveryTopicTheProgramAndTheDialogsName) {
    EnsureApplication();
    std::vector<std::pair<QString, QStringList>> files = {
        {QStringLiteral("wren.hlp"), {QStringLiteral("HID_N0001")}},
        {QStringLiteral("spellchecker.hlp"), {}},
    };
    // The spell dialog's controls (910 is used by none), the configuration dialog's, and the
    // topics of the dialog and the configuration's two pages.
    for (int topic : {100, 101, 102})
        files[1].second << QString::number(topic);
    for (int topic = 900; topic <= 914; ++topic)
        if (topic != 910) files[1].second << QString::number(topic);
    // The Options page shows Wren's options only: their topics, and no others.
    for (int topic = 800; topic <= 817; ++topic)
        if (topic != 810 && topic != 811 && topic != 813) files[1].second << QString::number(topic);
    for (int topic : {821, 822})
        files[1].second << QString::number(topic);
    const QStringList unshown = {"810", "811", "813", "823", "831", "832", "833", "834"};

    THelpWindow window;
    for (const auto& [file, topics] : files) {
        ASSERT_TRUE(window.ShowTopic(BinDir + file, QString())) << file.toStdString();
        const QStringList anchors = AnchorsOf(*window.Browser->document());
        for (const QString& topic : topics)
            EXPECT_TRUE(anchors.contains(topic))
                << file.toStdString() << " #" << topic.toStdString();
        for (const QString& topic : unshown)
            EXPECT_FALSE(anchors.contains(topic))
                << file.toStdString() << " documents #" << topic.toStdString();
    }
}

TEST(HelpWindow, ShowsAFileAtATopicOrSaysTheFileIsMissing) {
    EnsureApplication();
    THelpWindow window;
    EXPECT_TRUE(window.ShowTopic(BinDir + "spellchecker.hlp", QStringLiteral("822")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Browser->source().fragment(), "822");
    EXPECT_EQ(QFileInfo(window.Browser->source().toLocalFile()).fileName(), "spellchecker.hlp");
    // A topic near the end of the file: the window has scrolled to it.
    QApplication::processEvents();
    window.Browser->scrollToAnchor(QStringLiteral("822"));
    EXPECT_GT(window.Browser->verticalScrollBar()->value(), 0);

    QTemporaryDir dir;
    EXPECT_FALSE(window.ShowTopic(dir.filePath("gone.hlp"), QStringLiteral("100")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Browser->toPlainText().startsWith("Cannot find the help file gone.hlp."));
}

TEST(HelpWindow, TakesTheApplicationsHelpRequests) {
    EnsureApplication();
    TApplication* before = SetApplication(nullptr);
    THelpWindow window;
    std::vector<QString> asked;
    RouteApplicationHelp([&](const QString& file, const QString& topic) {
        asked.push_back(topic);
        return window.ShowTopic(file, topic);
    });
    TApplication& app = Application();
    app.SetHelpFile((BinDir + "spellchecker.hlp").toStdString());
    EXPECT_TRUE(app.HelpContext(913));
    EXPECT_EQ(window.Browser->source().fragment(), "913");

    QTemporaryDir dir;
    app.SetHelpFile(dir.filePath("spellchecker.hlp").toStdString());
    EXPECT_FALSE(app.HelpContext(100));
    EXPECT_TRUE(window.Browser->toPlainText().startsWith("Cannot find the help file"));
    EXPECT_EQ(asked, (std::vector<QString>{"913", "100"}));

    RouteApplicationHelp(nullptr);
    SetApplication(before);
}

} // namespace
