// wren26.ini through real windows: what one window leaves at closing, the next one shows; values
// written by hand are read by the restore rules.

#include "app/window/formstorage.h"
#include "platform/files.h"
#include "umain_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

class SettingsTest : public MainWindowTest {
protected:
    void SetUp() override {
        IniPath = QString::fromStdString(SettingsFilePath("wren26.ini"));
        QFile::remove(IniPath);
        MainWindowTest::SetUp();
    }

    void TearDown() override {
        MainWindowTest::TearDown();
        // The next test's windows start from the designed settings.
        QFile::remove(IniPath);
    }

    // Closes the window as the user does (its settings are saved) and shows a new one.
    void NextWindow() {
        Form->close();
        QCoreApplication::processEvents();
        Form.reset();
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Script = dialogs.get();
        Form = std::make_unique<Tzmainform>(std::move(dialogs));
        Show();
    }

    QString Key(const QString& key) {
        const QByteArray text = ReadFile(IniPath);
        for (const QByteArray& line : text.split('\n')) {
            const QString l = QString::fromUtf8(line).trimmed();
            if (l.startsWith(key + QLatin1Char('='))) return l.mid(key.size() + 1);
        }
        return QStringLiteral("<missing>");
    }

    QString IniPath;
};

TEST_F(SettingsTest, TheNextWindowComesBackAsTheLastOneClosed) {
    Show();
    Form->showMaximized();
    Form->ColorPanelVisible1->trigger();
    Form->Wordwrap1->trigger();
    Form->ToolbarVisible1->trigger();
    Form->Panel19Click(Form->Panel(24)); // a background swatch: purple
    Script->ColorAnswers = {QColor(0, 0, 255), QColor(255, 0, 0)};
    Form->ToolbarsColor1->trigger();
    Form->DefaultTextColor1->trigger();
    NextWindow();
    EXPECT_EQ(Key("ShowCmd"), "3");
    EXPECT_EQ(Key("Visible"), "0");
    EXPECT_EQ(Key("ColorPanelVisible1_Checked"), "False");
    EXPECT_TRUE(Form->isMaximized());
    EXPECT_FALSE(Form->ColorPanelVisible1->isChecked());
    EXPECT_FALSE(Form->ScrollBox1->isVisible());
    EXPECT_FALSE(Form->RichEdit1->WordWrap());
    EXPECT_FALSE(Form->Panel2->isVisible());
    EXPECT_EQ(Form->RichEdit1->BackgroundColor(), 0x800080);
    EXPECT_EQ(Form->Panel2->Color(), 0xFF0000);
    EXPECT_EQ(Form->RichEdit1->DefaultFontColor(), 0x0000FF);
    EXPECT_TRUE(Script->Shown.empty());

    // Closed while minimised: the next one starts minimised; then back to normal.
    Form->showMinimized();
    NextWindow();
    EXPECT_EQ(Key("ShowCmd"), "2");
    EXPECT_TRUE(Form->isMinimized());
    Form->showNormal();
    const QRect normal(40, 50, 600, 400);
    Form->setGeometry(normal);
    NextWindow();
    EXPECT_EQ(Key("ShowCmd"), "1");
    EXPECT_FALSE(Form->isMinimized() || Form->isMaximized());
    EXPECT_EQ(Form->geometry(), normal);
    EXPECT_FALSE(Form->RichEdit1->WordWrap()) << "the switches stay through every run";
}

// Everything a closing window keeps in wren26.ini reaches it in one replacement: when that
// write fails (or the program is killed during it), the old settings stay whole, never the new
// placement beside the old switches; the next close writes them all.
int WritesToFail = 0;
bool FailTheNextWrites(TAtomicWriteStep step) {
    if (step != TAtomicWriteStep::Synced || WritesToFail == 0) return true;
    --WritesToFail;
    return false;
}

TEST_F(SettingsTest, ClosingWritesAllSettingsAtOnceOrNothing) {
    Show();
    NextWindow(); // a settings file with every key
    const QByteArray before = ReadFile(IniPath);
    ASSERT_EQ(Key("CheckSpellingAsYouType"), "1");
    Form->CheckSpellingAsYouType1->trigger();
    Form->Wordwrap1->trigger();
    WritesToFail = 1;
    SetAtomicWriteProbe(FailTheNextWrites);
    Form->close();
    QCoreApplication::processEvents();
    SetAtomicWriteProbe(nullptr);
    EXPECT_EQ(ReadFile(IniPath), before);

    NextWindow();
    EXPECT_EQ(Key("CheckSpellingAsYouType"), "0");
    EXPECT_EQ(Key("Wordwrap1_Checked"), "False");
    EXPECT_FALSE(Form->CheckSpellingAsYouType1->isChecked());
}

TEST_F(SettingsTest, ValuesWrittenByHandFollowTheRestoreRules) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QString ppi = QString::number(std::lround(screen->logicalDotsPerInch()));
    const QString otherScreen = QStringLiteral("(%1x%2)")
                                    .arg(screen->geometry().width() + 1)
                                    .arg(screen->geometry().height() + 1);
    const struct {
        const char* name;
        QString ini;
        TColor background;
        TColor textColor;
        bool panelVisible;
        QRect geometry; // empty: not looked at
    } cases[] = {
        {"colour that is not a number", "RichEdit1_Color=light green\n", 0, 0, true, {}},
        {"text colour that is not a number", "textcolor_Caption=red\n", 12639424, 0, true, {}},
        {"lower-case false", "ColorPanelVisible1_Checked=false\n", 12639424, 0, false, {}},
        {"a boolean that is neither", "ColorPanelVisible1_Checked=no\n", 12639424, 0, true, {}},
        {"an older version reads nothing",
         "FormVersion=-1\nRichEdit1_Color=255\nColorPanelVisible1_Checked=False\n",
         12639424,
         0,
         true,
         {}},
        {"another screen size takes the plain keys",
         "PixelsPerInch=" + ppi + "\nNormPos" + otherScreen +
             "=1,2,300,400\nNormPos=30,40,530,"
             "440\n",
         12639424, 0, true, QRect(30, 40, 500, 400)},
        {"another dots-per-inch setting keeps the designed place",
         "PixelsPerInch=" + QString::number(ppi.toInt() + 24) + "\nNormPos=30,40,530,440\n",
         12639424,
         0,
         true,
         {}},
    };
    for (const auto& c : cases) {
        Form.reset();
        QDir().mkpath(QFileInfo(IniPath).path());
        WriteFile(IniPath, ("[Tzmainform]\n" + c.ini).toUtf8());
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Script = dialogs.get();
        Form = std::make_unique<Tzmainform>(std::move(dialogs));
        Show();
        EXPECT_EQ(Form->RichEdit1->BackgroundColor(), c.background) << c.name;
        EXPECT_EQ(Form->RichEdit1->DefaultFontColor(), c.textColor) << c.name;
        EXPECT_EQ(Form->ScrollBox1->isVisible(), c.panelVisible) << c.name;
        if (!c.geometry.isEmpty()) {
            EXPECT_EQ(Form->geometry(), c.geometry) << c.name;
        }
        if (QString(c.name).contains("dots-per-inch")) {
            EXPECT_NE(Form->geometry().topLeft(), QPoint(30, 40)) << c.name;
        }
        // Only a file this program does not read leaves the designed maximised state.
        EXPECT_EQ(Form->isMaximized(), QString(c.name).contains("older version")) << c.name;
        EXPECT_TRUE(Script->Shown.empty()) << c.name;
    }
}

} // namespace
