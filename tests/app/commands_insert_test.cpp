// Insert picture and Insert object through the main window's commands.

#include "commands_fixture.h"

#include "app/richtext/documentprinting.h"

#include <QBuffer>
#include <QPageSize>
#include <QTextCursor>
#include <QTextFrame>
#include <QClipboard>
#include <QGuiApplication>

namespace {

// The smallest GIF: one white pixel.
const QByteArray OnePixelGif =
    QByteArray::fromHex("47494638396101000100800000ffffff0000002c00000000010001000002024401003b");

// Runs the main window's insert commands with queued dialog answers, then judges the result by the
// pictures found in the editor's document and by the message boxes the script recorded. A test
// must queue an answer before it triggers a command, because the scripted dialogs report a failure
// when their queue is empty.
class InsertTest : public CommandsWindowTest {
protected:
    // Writes a one-colour picture and returns its path. The format is passed on its own, so the
    // extension may disagree with the contents; a failed save is reported but the path is still
    // returned.
    QString MakePicture(const QString& name, QSize size, const char* format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        const QString path = PathOf(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    // Path of a ready-made metafile in the test data; used where the test needs a kind of file it
    // does not write itself.
    QString Fixture(const char* name) {
        return QStringLiteral(WREN_TEST_DATA_DIR "/rtf/pictures/") + QLatin1String(name);
    }

    // The answer goes in first: the command asks for the picture while it is being triggered and
    // takes the front of the queue.
    void InsertPicture(const QString& path) {
        Commands->PictureAnswers.push_back(path);
        Form->Insertpicture1->trigger();
    }
};

// Inserts nine pictures one after another into one document, so that each insertion is also
// checked against those already there. The SVG must stay last, as the clipboard check at the end
// expects its 24 by 12 size.
TEST_F(InsertTest, PicturesOfEveryKindAreInsertedAtTheSelection) {
    Show();
    // MakePicture writes its files while this table is built, but the GIF and SVG entries are only
    // paths until the files are written below.
    const struct {
        QString path;
        QSize size; // empty: the picture's own size is not checked
    } pictures[] = {
        {MakePicture("photo.jpg", {30, 20}, "JPEG"), {30, 20}},
        {MakePicture("photo.JPEG", {31, 21}, "JPEG"), {31, 21}},
        {MakePicture("drawing.bmp", {40, 10}, "BMP"), {40, 10}},
        {Fixture("shape.emf"), {}},
        {Fixture("shape.wmf"), {}},
        {PathOf("dot.gif"), {1, 1}},
        {MakePicture("screen.png", {9, 7}, "PNG"), {9, 7}},
        {MakePicture("app.ico", {16, 16}, "ICO"), {16, 16}},
        {PathOf("circle.svg"), {24, 12}},
    };
    WriteFile(PathOf("dot.gif"), OnePixelGif);
    WriteFile(PathOf("circle.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='24' "
                                    "height='12'><circle cx='6' cy='6' r='5'/></svg>");

    SetText(QStringLiteral("ab"));
    int inserted = 0;
    for (const auto& picture : pictures) {
        // Each picture replaces the selected "b" or goes at the caret before it.
        Form->RichEdit1->SetSelection(1 + inserted, inserted == 0 ? 1 : 0);
        InsertPicture(picture.path);
        // Counted before the checks, so the count is also the newest picture's expected position:
        // "a" stays at 0, the first picture takes the place of "b" at 1, and the ninth stands at
        // 9.
        ++inserted;
        const auto found = Pictures();
        // Stops the test on a wrong count, since back() below needs at least one picture.
        ASSERT_EQ(int(found.size()), inserted) << picture.path.toStdString();
        EXPECT_EQ(found.back().Position, inserted) << picture.path.toStdString();
        EXPECT_FALSE(found.back().Size.isEmpty()) << picture.path.toStdString();
        if (!picture.size.isEmpty()) {
            EXPECT_EQ(found.back().Size, picture.size) << picture.path.toStdString();
        }
        EXPECT_FALSE(Form->PicClip1.Empty());
    }
    EXPECT_EQ(Form->RichEdit1->Text(),
              QStringLiteral("a") + QString(9, QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(Script->Shown.empty());
    // The last picture went through the clipboard and is still there.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(24, 12));

    // The dialog: the classic entries first, then the kinds read here; typed names need not
    // exist.
    ASSERT_FALSE(Commands->PictureDialogs.empty());
    const TFileDialogOptions& dialog = Commands->PictureDialogs.front();
    EXPECT_EQ(dialog.Title, "Insert Picture");
    // Only the start of the first entry is fixed, up to *.png; more extensions may follow it
    // without breaking the test.
    EXPECT_TRUE(dialog.Filter.startsWith("All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.gif;*.png;"))
        << dialog.Filter.toStdString();
    EXPECT_TRUE(dialog.Filter.contains(
        "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|"
        "*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|"
        "GIF Images (*.gif)|*.gif|PNG Images (*.png)|*.png|"));
    EXPECT_TRUE(dialog.Filter.contains("|SVG Drawings (*.svg)|*.svg"));
    EXPECT_FALSE(dialog.FileMustExist);
}

// Each bad file must give exactly one error box and leave the document as it was. A good picture
// is inserted first, so that a failed load which fell back on the previous picture would show as a
// second one.
TEST_F(InsertTest, UnreadablePicturesShowTheErrorAndInsertNothing) {
    Show();
    SetText(QStringLiteral("text"));
    InsertPicture(MakePicture("good.bmp", {12, 12}, "BMP"));
    ASSERT_EQ(Pictures().size(), 1u);

    // The length is given because the text holds null bytes, at which a plain C string would end.
    // The 22 bytes are the 21 written out and the literal's closing null.
    WriteFile(PathOf("damaged.bmp"), QByteArray("BM\x10\0\0\0garbage garbage", 22));
    WriteFile(PathOf("text.jpg"), "just some text");
    // Begins as a good GIF does and then breaks off, so the failure comes from reading the
    // contents, not from the name.
    WriteFile(PathOf("truncated.gif"), OnePixelGif.left(12));
    WriteFile(PathOf("damaged.png"), "\x89PNG\r\n\x1a\n not really");
    WriteFile(PathOf("broken.svg"), "<svg");
    // A proper PNG inside, so what is wrong with it is its extension alone. The returned path is
    // not needed, as the list below builds the same one.
    MakePicture("picture.xyz", {5, 5}, "PNG");
    const QString bad[] = {
        PathOf("damaged.bmp"), PathOf("text.jpg"),    PathOf("truncated.gif"),
        PathOf("damaged.png"), PathOf("broken.svg"),
        PathOf("picture.xyz"), // a kind no reader here knows
        PathOf("missing.jpg"), PathOf("noextension"),
    };
    for (const QString& path : bad) {
        // Both records are emptied for each path, or the count of one message below would include
        // those of the files before it.
        Script->Shown.clear();
        Script->Messages.clear();
        InsertPicture(path);
        ASSERT_EQ(Script->Messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(Script->Messages[0].Text, "Error loading graphic.");
        EXPECT_EQ(Script->Messages[0].Type, TMsgDlgType::mtError);
        EXPECT_EQ(Script->Messages[0].Buttons, TMsgDlgButtons::mbOK);
        // The earlier picture is not inserted again.
        EXPECT_EQ(Pictures().size(), 1u) << path.toStdString();
    }
}

TEST_F(InsertTest, CancelInsertsNothingAndSaysNothing) {
    Show();
    SetText(QStringLiteral("text"));
    // A completed insertion leaves its picture on the clipboard, as the first test shows, so this
    // text would be lost if a cancelled one got that far.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Commands->PictureAnswers.push_back(std::nullopt);
    Form->Insertpicture1->trigger();
    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(Form->RichEdit1->Text(), "text");
    EXPECT_TRUE(Script->Shown.empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// Inserts one embedded and one linked object, then runs the same checks before saving and after
// loading, so that both states must agree.
TEST_F(InsertTest, ObjectsAreEmbeddedOrLinkedAndSurviveSaveAndLoad) {
    Show();
    const QString embedded = PathOf("notes.txt");
    const QString linked = PathOf("plan.ods");
    // The two control bytes at the end show that the contents are carried as bytes and not as
    // text.
    WriteFile(embedded, "the embedded file's bytes\n\x01\x02");
    WriteFile(linked, "linked");
    SetText(QStringLiteral("a b"));
    Form->RichEdit1->SetSelStart(1);
    Commands->ObjectAnswers.push_back(TInsertObjectChoice{embedded, false});
    Form->Insertobject1->trigger();
    // The first object has made "a b" four characters long, so the caret goes to 4 and the link
    // lands behind the text. The embedded object keeps position 1.
    Form->RichEdit1->SetSelStart(Form->RichEdit1->TextLength());
    Commands->ObjectAnswers.push_back(TInsertObjectChoice{linked, true});
    Form->Insertobject1->trigger();
    Commands->ObjectAnswers.push_back(std::nullopt); // cancel
    Form->Insertobject1->trigger();
    EXPECT_TRUE(Script->Shown.empty());

    // The ASSERT inside ends only this lambda, not the test; the label tells which of the two runs
    // failed.
    auto check = [&](const char* when) {
        const auto objects = Pictures();
        ASSERT_EQ(objects.size(), 2u) << when;
        EXPECT_TRUE(objects[0].Object && objects[1].Object) << when;
        EXPECT_EQ(objects[0].Position, 1) << when;
        // Shown as the file's icon and name: a picture result.
        EXPECT_FALSE(objects[0].Size.isEmpty()) << when;
        EXPECT_EQ(objects[0].Format.stringProperty(ObjectFileNameProperty), "notes.txt") << when;
        EXPECT_EQ(objects[0].Format.property(ObjectDataProperty).toByteArray(), ReadFile(embedded))
            << when;
        EXPECT_TRUE(IsLinkedObject(objects[1].Format)) << when;
        // Only the file name is compared, which leaves open in what form the link's path is
        // stored.
        EXPECT_EQ(QFileInfo(objects[1].Format.stringProperty(ObjectLinkProperty)).fileName(),
                  "plan.ods")
            << when;
    };
    check("inserted");
    Form->RichEdit1->SaveToFile(PathOf("with objects.rtf"));
    EXPECT_TRUE(ReadFile(PathOf("with objects.rtf")).contains("\\object"));
    EXPECT_TRUE(ReadFile(PathOf("with objects.rtf")).contains("\\result"));
    // Emptied before loading, so the objects checked next can only have come from the file.
    Form->RichEdit1->Clear();
    Form->RichEdit1->LoadFromFile(PathOf("with objects.rtf"));
    check("loaded");

    // A file that went away between choosing and inserting: the standard error box.
    Commands->ObjectAnswers.push_back(TInsertObjectChoice{PathOf("gone.bin"), false});
    Form->Insertobject1->trigger();
    ASSERT_EQ(Script->Messages.size(), 1u);
    EXPECT_EQ(Script->Messages[0].Title, "Wren");
    EXPECT_EQ(Pictures().size(), 2u);
}

} // namespace

// Inserted pictures keep their file's bytes where RTF can carry them, so a JPEG stays a JPEG in
// the saved document; they are shown at their size on paper (their file's resolution, else 96
// per inch), never wider than the page's text; an SVG drawing stays a drawing, saved beside a
// PNG for other readers and read back as a drawing.
TEST_F(InsertTest, InsertedPicturesKeepTheirBytesAndTheirSizeOnPaper) {
    Show();
    // Writes a patterned picture. With a resolution of 0 the image keeps its default one;
    // otherwise it is turned into dots per metre, so 300 per inch becomes 300 / 0.0254, or 11811.
    auto photo = [&](const QString& name, QSize pixels, int dotsPerInch, const char* format) {
        QImage image(pixels, QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256));
        if (dotsPerInch > 0) {
            image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
            image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        }
        const QString path = PathOf(name);
        EXPECT_TRUE(image.save(path, format, 90));
        return path;
    };
    // In units of 1/96 inch: 170 mm / 25.4 * 96 is about 642.5.
    const double textWidth = (210 - 40) / 25.4 * 96; // A4, 20 mm margins
    // The expected sizes follow from pixels and resolution: 300 by 200 at 300 per inch is 1 by 2/3
    // inch, so 96 by 64. At 96 per inch the 1600 by 400 picture would be 1600 wide, so it is cut
    // down to about 642.5 by 160.6. An empty size means that only the width limit is checked.
    const struct {
        QString path;
        const char* blip;
        bool fileBytes; // the file's bytes as they are (else converted: a PNG, a bare metafile)
        QSizeF shown;
    } cases[] = {
        {photo("photo.jpg", {300, 200}, 300, "JPEG"), "jpegblip", true, {96, 64}},
        {photo("scan.png", {150, 100}, 0, "PNG"), "pngblip", true, {150, 100}},
        {photo("wide.jpg", {1600, 400}, 0, "JPEG"), "jpegblip", true, {textWidth, textWidth / 4}},
        {photo("old.bmp", {40, 20}, 0, "BMP"), "pngblip", false, {40, 20}},
        {Fixture("shape.emf"), "emfblip", true, {}},
        {Fixture("shape.wmf"), "wmetafile8", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Replaces everything with nothing, so the picture of the previous case is gone and the
        // count below must be one.
        SetText(QString());
        InsertPicture(c.path);
        const auto found = Pictures();
        ASSERT_EQ(found.size(), 1u);
        const QTextImageFormat& format = found[0].Format;
        EXPECT_EQ(format.stringProperty(PictureBlipProperty), QLatin1String(c.blip));
        // Checked both ways: where the table says the file is converted, identical bytes are a
        // failure too.
        EXPECT_EQ(format.property(PictureDataProperty).toByteArray() == ReadFile(c.path),
                  c.fileBytes);
        if (!c.shown.isEmpty()) {
            EXPECT_NEAR(format.width(), c.shown.width(), 1);
            EXPECT_NEAR(format.height(), c.shown.height(), 1);
        }
        EXPECT_LE(format.width(), textWidth + 1);
    }

    // Saved and read again: the JPEG's own bytes, not a PNG many times its size.
    SetText(QString());
    // Taken by its place in the table, so reordering the cases would change which file is tested
    // here; it has to be a JPEG.
    const QString jpeg = cases[2].path;
    InsertPicture(jpeg);
    const QString saved = PathOf("saved.rtf");
    Form->RichEdit1->SaveToFile(saved);
    const QByteArray rtf = ReadFile(saved);
    EXPECT_TRUE(rtf.contains("\\jpegblip"));
    EXPECT_FALSE(rtf.contains("\\pngblip"));
    // RTF writes picture data as hexadecimal, two characters a byte, hence twice the file's size;
    // the 4096 leave room for the rest of the document.
    EXPECT_LT(rtf.size(), ReadFile(jpeg).size() * 2 + 4096);
    Form->RichEdit1->LoadFromFile(saved);
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures()[0].Format.property(PictureDataProperty).toByteArray(), ReadFile(jpeg));
}

// Follows one SVG through inserting, resizing, undo, redo, saving and loading. Two values are
// watched: the format's width and height are the size shown, while Size is that of the pixels
// drawn for it.
TEST_F(InsertTest, DrawingsStayDrawingsAtEverySize) {
    Show();
    WriteFile(PathOf("bars.svg"),
              "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
              "<rect width='20' height='20' fill='red'/><rect x='20' width='20' height='20' "
              "fill='blue'/></svg>");
    SetText(QStringLiteral("x"));
    Form->RichEdit1->SetSelection(1, 0);
    InsertPicture(PathOf("bars.svg"));
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures()[0].Format.stringProperty(PictureBlipProperty), "wrensvg");

    // Made four times as large, it is drawn anew at that size, sharp.
    Form->RichEdit1->SetSelection(1, 1);
    // Four times the 40 by 20 of the file, in both directions.
    Commands->SizeAnswers.push_back(QSizeF(160, 80));
    Form->PictureSize1->trigger();
    ASSERT_EQ(Commands->SizeDialogs.size(), 1u);
    // The first size is the current one and the second the natural one; they agree because the
    // picture has not been resized yet.
    EXPECT_EQ(Commands->SizeDialogs[0].first, QSizeF(40, 20));
    EXPECT_EQ(Commands->SizeDialogs[0].second, QSizeF(40, 20));
    auto found = Pictures();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(QSizeF(found[0].Format.width(), found[0].Format.height()), QSizeF(160, 80));
    // If the old pixels were merely stretched, the format would say 160 by 80 but the image would
    // still be 40 by 20.
    EXPECT_EQ(found[0].Size, QSize(160, 80));
    // Undo gives the size back, redo takes it again.
    Form->RichEdit1->document()->undo();
    EXPECT_EQ(Pictures()[0].Format.width(), 40);
    Form->RichEdit1->document()->redo();
    EXPECT_EQ(Pictures()[0].Format.width(), 160);

    // Saved as the drawing and a PNG for other readers; read back as the drawing.
    const QString saved = PathOf("drawing.rtf");
    Form->RichEdit1->SaveToFile(saved);
    const QByteArray rtf = ReadFile(saved);
    // The \* mark tells RTF readers that do not know this group to skip it, which is why they need
    // the PNG beside it.
    EXPECT_TRUE(rtf.contains("{\\*\\wrensvg"));
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    Form->RichEdit1->LoadFromFile(saved);
    found = Pictures();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Format.stringProperty(PictureBlipProperty), "wrensvg");
    EXPECT_EQ(found[0].Size, QSize(160, 80));
    const QImage image = DocumentImage(*Form->RichEdit1->document(), found[0].Format);
    // The colours meet at x = 80 of 160, so 40 and 120 are the middles of the red and blue halves,
    // well away from any blended edge.
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(120, 40), QColor(Qt::blue));

    // A caret that stands by no picture resizes nothing.
    SetText(QStringLiteral("no pictures"));
    // No size answer is queued, so a dialog opened here would fail by itself as well as raise the
    // count.
    Form->PictureSize1->trigger();
    EXPECT_EQ(Commands->SizeDialogs.size(), 1u);
}

// Printed, every picture fits the printable area: none is split across pages or runs past the
// right edge; drawings are drawn at the printer's resolution.
TEST_F(InsertTest, PrintedPicturesFitThePageAndDrawingsPrintSharp) {
    Show();
    // 300 by 2400 pixels shown at 1500 by 3000: larger than an A4 page both ways, and with
    // proportions that differ from those of the pixels.
    QImage tall(300, 2400, QImage::Format_RGB32);
    tall.fill(Qt::darkGreen);
    QTextCursor c(Form->RichEdit1->document());
    c.insertText(QStringLiteral("before"));
    // Inserted through a cursor because the insert command would limit the width to that of the
    // text.
    c.insertImage(MakeDocumentImageFormat(*Form->RichEdit1->document(), tall, QSizeF(1500, 3000)));
    QTextImageFormat drawing = MakeDocumentImageFormat(
        *Form->RichEdit1->document(), QImage(40, 20, QImage::Format_RGB32), QSizeF(40, 20));
    // These two properties make the format a drawing. The 40 by 20 image it was made from is too
    // coarse for the resolution check below, so that passes only if the SVG is drawn anew.
    drawing.setProperty(PictureBlipProperty, QStringLiteral("wrensvg"));
    drawing.setProperty(PictureDataProperty,
                        QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='40' "
                                   "height='20'><rect width='40' height='20'/></svg>"));
    c.insertImage(drawing);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PathOf("out.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The printer must have its format and page size by now, as the layout is made from them.
    const std::unique_ptr<QTextDocument> copy =
        LayOutForPrinting(*Form->RichEdit1->document(), printer, PrintedPageOf(printer));
    const QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    // Picture sizes are in 1/96 inch and the page in printer dots. At 1200 dots per inch the scale
    // is 12.5, so a width of 40 takes 500 dots.
    const double scale = printer.resolution() / 96.0;
    // What is left of the page inside the margins, which the copy carries on its root frame.
    const QSizeF area(copy->pageSize().width() - frame.leftMargin() - frame.rightMargin(),
                      copy->pageSize().height() - frame.topMargin() - frame.bottomMargin());
    const auto printed = PicturesOf(*copy);
    ASSERT_EQ(printed.size(), 2u);
    for (const auto& p : printed) {
        EXPECT_LE(p.Format.width() * scale, area.width());
        EXPECT_LE(p.Format.height() * scale, area.height());
    }
    // Shrunk evenly: 1500 to 3000 is 0.5, whereas the pixels' own proportions would give 0.125.
    EXPECT_NEAR(printed[0].Format.width() / printed[0].Format.height(), 0.5, 0.01);
    EXPECT_EQ(QSizeF(printed[1].Format.width(), printed[1].Format.height()), QSizeF(40, 20));
    // The drawing keeps its size on paper but gets the printer's pixels, at least 499 across at
    // 1200 dots per inch; one is allowed for rounding.
    EXPECT_GE(printed[1].Size.width(), qRound(40 * scale) - 1);
    // The document itself is as it was.
    EXPECT_EQ(Pictures()[0].Format.width(), 1500);
}
