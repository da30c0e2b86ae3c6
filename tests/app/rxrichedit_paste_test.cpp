// Pastes from other programs: HTML headings keep the size they are shown in through a save.

#include "app/formats/rtf/rtfwriter.h"
#include "rxrichedit_helpers.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The size a paragraph's first character is shown in.
double ShownPoints(const QTextDocument& doc, int block) {
    return doc.findBlockByNumber(block).begin().fragment().charFormat().font().pointSizeF();
}

TEST_F(RxRichEditTest, PastedHtmlHeadingsKeepTheirSizeThroughASave) {
    QFont font = Edit->document()->defaultFont();
    font.setPointSize(10);
    Edit->document()->setDefaultFont(font);
    Type("Before\n");
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<h1>Title</h1><h3>Part</h3><p>Body text</p>"
                                 "<p><font size=\"7\">Huge</font></p>"));
    data->setText(QStringLiteral("Title\nPart\nBody text\nHuge"));
    QApplication::clipboard()->setMimeData(data);
    Edit->PasteFromClipboard();

    const QTextDocument& doc = *Edit->document();
    ASSERT_EQ(doc.findBlockByNumber(1).text(), "Title");
    const double title = ShownPoints(doc, 1);
    const double part = ShownPoints(doc, 2);
    const double huge = ShownPoints(doc, 4);
    EXPECT_GT(title, part);
    EXPECT_GT(part, 10);
    EXPECT_GT(huge, 10);
    EXPECT_EQ(ShownPoints(doc, 3), 10);
    // The toolbar reads the size the heading shows.
    Edit->SetSelection(doc.findBlockByNumber(1).position(), 5);
    EXPECT_EQ(Edit->Size(), int(title));

    Edit->SaveToFile(PathOf("pasted.rtf"));
    Edit->Clear();
    Edit->LoadFromFile(PathOf("pasted.rtf"));
    const QTextDocument& back = *Edit->document();
    ASSERT_EQ(back.findBlockByNumber(1).text(), "Title");
    EXPECT_EQ(ShownPoints(back, 1), title);
    EXPECT_EQ(ShownPoints(back, 2), part);
    EXPECT_EQ(ShownPoints(back, 3), 10);
    EXPECT_EQ(ShownPoints(back, 4), huge);

    // One undo takes the whole paste back.
    Edit->Clear();
    Type("Before\n");
    QApplication::clipboard()->setMimeData(new QMimeData);
    auto* again = new QMimeData;
    again->setHtml(QStringLiteral("<h1>Title</h1>"));
    QApplication::clipboard()->setMimeData(again);
    Edit->PasteFromClipboard();
    Edit->Undo();
    EXPECT_EQ(Edit->document()->toPlainText(), "Before\n");
}

// A document that holds such a size (read from HTML elsewhere) is written as it is shown.
TEST_F(RxRichEditTest, TheRtfWriterWritesARelativeSizeAsShown) {
    QTextDocument doc;
    QFont font = doc.defaultFont();
    font.setPointSize(12);
    doc.setDefaultFont(font);
    doc.setHtml(QStringLiteral("<h1>Title</h1><p>Body</p>"));
    const double shown = ShownPoints(doc, 0);
    ASSERT_GT(shown, 12);
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.contains("\\fs" + QByteArray::number(qRound(shown * 2)))) << rtf.constData();
}

} // namespace
