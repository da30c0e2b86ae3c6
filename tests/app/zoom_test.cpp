// View > Zoom In, Zoom Out and Normal Size: the view scales, the document does not change, and
// the zoom comes back in the next run.

#include "platform/inifile.h"
#include "umain_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

namespace {

double FirstLineHeight(TRxRichEdit& edit) {
    const QTextBlock block = edit.document()->firstBlock();
    return edit.document()->documentLayout()->blockBoundingRect(block).height();
}

TEST_F(MainWindowTest, ZoomScalesTextOfEverySizeAndIsKept) {
    Show();
    Type("Sized text");
    Form->RichEdit1->SelectAll();
    Form->RichEdit1->SetSize(20); // text with a size of its own scales too
    const QByteArray rtf = Form->RichEdit1->RtfText();
    const double normal = FirstLineHeight(*Form->RichEdit1);
    ASSERT_GT(normal, 0);

    const struct {
        QAction* item;
        QKeySequence shortcut;
        int zoom;
    } steps[] = {
        {Form->ZoomIn1, QKeySequence(QKeySequence::ZoomIn), 110},
        {Form->ZoomIn1, QKeySequence(QKeySequence::ZoomIn), 120},
        {Form->ZoomOut1, QKeySequence(QKeySequence::ZoomOut), 110},
        {Form->ZoomReset1, QKeySequence("Ctrl+0"), 100},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(step.item->shortcuts().contains(step.shortcut));
        step.item->trigger();
        EXPECT_EQ(Form->RichEdit1->Zoom(), step.zoom);
    }
    Form->SetZoom(200);
    EXPECT_NEAR(FirstLineHeight(*Form->RichEdit1), 2 * normal, 0.15 * normal);
    EXPECT_EQ(Form->RichEdit1->RtfText(), rtf); // the document is as it was

    // Bounded at both ends.
    Form->SetZoom(10000);
    EXPECT_EQ(Form->RichEdit1->Zoom(), TRxRichEdit::ZoomMax);
    Form->SetZoom(1);
    EXPECT_EQ(Form->RichEdit1->Zoom(), TRxRichEdit::ZoomMin);

    Form->SetZoom(150);
    EXPECT_EQ(TIniFile(SettingsFilePath("wren26.ini")).ReadInteger("View", "Zoom", 0), 150);
    Form.reset();
    auto dialogs = std::make_unique<TScriptedDialogs>();
    Script = dialogs.get();
    Form = std::make_unique<Tzmainform>(std::move(dialogs));
    Show();
    EXPECT_EQ(Form->RichEdit1->Zoom(), 150);
}

} // namespace
