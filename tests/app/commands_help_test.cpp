// Help > Contents of the main window.

#include "app/help/helpwindow.h"
#include "umain_fixture.h"

#include <QTextBrowser>

namespace {

TEST_F(MainWindowTest, ContentsOpensTheHelpFileAtItsContentsTopic) {
    Show();
    Form->HelpFile = QStringLiteral(WREN_BIN_DIR "/wren.hlp");
    EXPECT_EQ(Form->HelpWindow(), nullptr);
    Form->Contents1->trigger();
    THelpWindow* help = Form->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser->source().fragment(), "HID_N0001");
    EXPECT_EQ(QFileInfo(help->Browser->source().toLocalFile()).fileName(), "wren.hlp");
    EXPECT_TRUE(help->Browser->toPlainText().contains("Spell Check Document"));

    // A missing file: the help window says so; the window shows no message box of its own.
    help->hide();
    Form->HelpFile = PathOf("wren.hlp");
    Form->Contents1->trigger();
    EXPECT_EQ(Form->HelpWindow(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->Browser->toPlainText().startsWith("Cannot find the help file wren.hlp."));
    EXPECT_TRUE(Script->Shown.empty());
}

} // namespace
