// Insert picture and Insert object through the main window's commands.

#include "commands_fixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>

namespace {

// The smallest GIF: one white pixel.
const QByteArray OnePixelGif =
    QByteArray::fromHex("47494638396101000100800000ffffff0000002c00000000010001000002024401003b");

class InsertTest : public CommandsWindowTest {
protected:
    QString MakePicture(const QString& name, QSize size, const char* format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        const QString path = PathOf(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    QString Fixture(const char* name) {
        return QStringLiteral(WREN_TEST_DATA_DIR "/rtf/pictures/") + QLatin1String(name);
    }

    void InsertPicture(const QString& path) {
        Commands->PictureAnswers.push_back(path);
        Form->Insertpicture1->trigger();
    }
};

TEST_F(InsertTest, PicturesOfEveryKindAreInsertedAtTheSelection) {
    Show();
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
        ++inserted;
        const auto found = Pictures();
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
    EXPECT_TRUE(dialog.Filter.startsWith("All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.gif;*.png;"))
        << dialog.Filter.toStdString();
    EXPECT_TRUE(dialog.Filter.contains(
        "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|"
        "*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|"
        "GIF Images (*.gif)|*.gif|PNG Images (*.png)|*.png|"));
    EXPECT_TRUE(dialog.Filter.contains("|SVG Drawings (*.svg)|*.svg"));
    EXPECT_FALSE(dialog.FileMustExist);
}

TEST_F(InsertTest, UnreadablePicturesShowTheErrorAndInsertNothing) {
    Show();
    SetText(QStringLiteral("text"));
    InsertPicture(MakePicture("good.bmp", {12, 12}, "BMP"));
    ASSERT_EQ(Pictures().size(), 1u);

    WriteFile(PathOf("damaged.bmp"), QByteArray("BM\x10\0\0\0garbage garbage", 22));
    WriteFile(PathOf("text.jpg"), "just some text");
    WriteFile(PathOf("truncated.gif"), OnePixelGif.left(12));
    WriteFile(PathOf("damaged.png"), "\x89PNG\r\n\x1a\n not really");
    WriteFile(PathOf("broken.svg"), "<svg");
    MakePicture("picture.xyz", {5, 5}, "PNG");
    const QString bad[] = {
        PathOf("damaged.bmp"), PathOf("text.jpg"),    PathOf("truncated.gif"),
        PathOf("damaged.png"), PathOf("broken.svg"),
        PathOf("picture.xyz"), // a kind no reader here knows
        PathOf("missing.jpg"), PathOf("noextension"),
    };
    for (const QString& path : bad) {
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
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Commands->PictureAnswers.push_back(std::nullopt);
    Form->Insertpicture1->trigger();
    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(Form->RichEdit1->Text(), "text");
    EXPECT_TRUE(Script->Shown.empty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(InsertTest, ObjectsAreEmbeddedOrLinkedAndSurviveSaveAndLoad) {
    Show();
    const QString embedded = PathOf("notes.txt");
    const QString linked = PathOf("plan.ods");
    WriteFile(embedded, "the embedded file's bytes\n\x01\x02");
    WriteFile(linked, "linked");
    SetText(QStringLiteral("a b"));
    Form->RichEdit1->SetSelStart(1);
    Commands->ObjectAnswers.push_back(TInsertObjectChoice{embedded, false});
    Form->Insertobject1->trigger();
    Form->RichEdit1->SetSelStart(Form->RichEdit1->TextLength());
    Commands->ObjectAnswers.push_back(TInsertObjectChoice{linked, true});
    Form->Insertobject1->trigger();
    Commands->ObjectAnswers.push_back(std::nullopt); // cancel
    Form->Insertobject1->trigger();
    EXPECT_TRUE(Script->Shown.empty());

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
        EXPECT_EQ(QFileInfo(objects[1].Format.stringProperty(ObjectLinkProperty)).fileName(),
                  "plan.ods")
            << when;
    };
    check("inserted");
    Form->RichEdit1->SaveToFile(PathOf("with objects.rtf"));
    EXPECT_TRUE(ReadFile(PathOf("with objects.rtf")).contains("\\object"));
    EXPECT_TRUE(ReadFile(PathOf("with objects.rtf")).contains("\\result"));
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
