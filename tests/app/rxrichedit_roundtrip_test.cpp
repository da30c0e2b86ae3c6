// What the toolbar writes survives an RTF save and load; pictures and objects too; printing.

#include "platform/errors.h"
#include "rxrichedit_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Compares a document before and after it has gone through an RTF file, and prints one to PDF.
// Attributes holds what the toolbar would show for one character, and Read fills it through the
// control's own getters. ImageCount walks the document's fragments instead, because pictures and
// embedded objects are both image characters there. The save tests clear the control between
// SaveToFile and LoadFromFile, so what they compare afterwards can only come from the file.
struct Attributes {
    int style, size, alignment, numbering;
    TColor color;
    QString font;
    bool operator==(const Attributes&) const = default;
};

// Moves the selection to the one character probed, since the getters report on the selection.
Attributes Read(TRxRichEdit& edit, int position) {
    edit.SetSelection(position, 1);
    return {edit.Style(),     edit.Size(),  edit.Alignment(),
            edit.Numbering(), edit.Color(), edit.FontName()};
}

int ImageCount(const QTextDocument& doc, bool objects) {
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            // Property UserProperty + 1 tells an object from a plain picture. The fragment's
            // length is added because neighbouring images of equal format share one fragment.
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() && f.hasProperty(QTextFormat::UserProperty + 1) == objects)
                n += it.fragment().length();
        }
    return n;
}

} // namespace

TEST_F(RxRichEditTest, FormattingSurvivesAnRtfSaveAndLoad) {
    Type("alpha beta gamma\ncentred line\nbullet one\nbullet two\nred");
    Edit->SetSelection(0, 5);
    Edit->SetStyle(fsBold | fsUnderline);
    Edit->SetSelection(6, 4);
    Edit->SetStyle(fsItalic | fsStrikeOut);
    Edit->SetFontName("Liberation Mono");
    Edit->SetSize(18);
    Edit->SetSelection(18, 3);
    Edit->SetAlignment(paCenter);
    // Positions 31 to 42 run from inside "bullet one" (30 to 39) into "bullet two" (from 41), so
    // both paragraphs get the bullet.
    Edit->SetSelection(31, 12);
    Edit->SetNumbering(nsBullet);
    Edit->SetSelection(51, 3);
    Edit->SetColor(0x0000FF);
    Edit->SetSize(9);

    // One probe each in alpha, beta, the unformatted gamma, the centred line, both bullets and the
    // red word.
    const int probes[] = {1, 7, 12, 19, 32, 45, 52};
    std::vector<Attributes> before;
    for (int p : probes)
        before.push_back(Read(*Edit, p));
    const QString text = Edit->Text();

    Edit->SaveToFile(PathOf("f.rtf"));
    Edit->Clear();
    Edit->LoadFromFile(PathOf("f.rtf"));
    EXPECT_EQ(Edit->Text(), text);
    for (size_t i = 0; i < std::size(probes); ++i) {
        const Attributes after = Read(*Edit, probes[i]);
        EXPECT_EQ(after.style, before[i].style) << probes[i];
        EXPECT_EQ(after.size, before[i].size) << probes[i];
        EXPECT_EQ(after.alignment, before[i].alignment) << probes[i];
        EXPECT_EQ(after.numbering, before[i].numbering) << probes[i];
        EXPECT_EQ(after.color, before[i].color) << probes[i];
        EXPECT_EQ(after.font, before[i].font) << probes[i];
    }
    Edit->SetSelStart(32);
    EXPECT_NEAR(Edit->NumberingIndent(), 10.0, 0.1);
}

TEST_F(RxRichEditTest, PicturesAndObjectsSurviveAnRtfSaveAndLoad) {
    Type("before  after");
    // Position 7 lies between the two spaces.
    Edit->SetSelStart(7);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 255));
    Edit->InsertPicture(image);

    const QString file = PathOf("attachment.bin");
    {
        // The inner block closes the file, so its bytes are on disk before InsertObject reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("payload bytes");
    }
    Edit->SetSelStart(0);
    Edit->InsertObject(file, false);
    EXPECT_THROW(Edit->InsertObject(PathOf("missing.bin"), false), EReadError);
    // The failed insertion must have left no image behind: one picture and one object.
    ASSERT_EQ(ImageCount(*Edit->document(), false), 1);
    ASSERT_EQ(ImageCount(*Edit->document(), true), 1);

    Edit->SaveToFile(PathOf("p.rtf"));
    Edit->Clear();
    Edit->LoadFromFile(PathOf("p.rtf"));
    EXPECT_EQ(ImageCount(*Edit->document(), false), 1);
    EXPECT_EQ(ImageCount(*Edit->document(), true), 1);
    EXPECT_EQ(Edit->Text().count(QChar::ObjectReplacementCharacter), 2);
}

TEST_F(RxRichEditTest, PrintsTheWholeDocumentAsOneJob) {
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Line %1 of the printed document\n").arg(i);
    Type(text);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathOf("out.pdf"));
    Edit->SetPrinter(&printer);
    Edit->Print("Wren");
    EXPECT_EQ(printer.docName(), "Wren");
    QFile pdf(PathOf("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray data = pdf.readAll();
    EXPECT_TRUE(data.startsWith("%PDF"));
    // The character after "/Page" keeps the "/Type /Pages" tree node out of the count.
    EXPECT_GE(data.count("/Type /Page\n") + data.count("/Type /Page "), 2) << "several pages";
    // The printer is local to this test, so the control must let go of it first.
    Edit->SetPrinter(nullptr);
}
