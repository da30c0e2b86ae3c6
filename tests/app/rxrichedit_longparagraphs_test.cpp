// Very long paragraphs are held as several blocks for display; files, the clipboard and undo
// never see the pieces.

#include "app/richtext/longparagraphs.h"
#include "rxrichedit_helpers.h"

#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// A file that can't be opened gives no bytes, so a comparison with the expected content fails
// instead of passing by accident.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT here leaves this helper but not the test that called it; the test is still
// marked as failed.
void WriteBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A line of `length` characters: one unbreakable word, or words with spaces.
QByteArray LongLine(int length, bool words) {
    // The letters run through the alphabet, so a lost, doubled or moved character changes the
    // bytes after it and shows in a comparison. With `words`, spaces stand at 7, 16, 25 and so on,
    // which gives words of 8 letters after a first one of 7.
    QByteArray line(length, 'x');
    for (int i = 0; i < length; ++i) line[i] = char('a' + i % 26);
    if (words)
        for (int i = 7; i < length; i += 9) line[i] = ' ';
    return line;
}

// Return carries the text "\r" as a real key press does; the other keys used here carry none.
void Press(TRxRichEdit& edit, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(&edit, &press);
}

// Three full pieces and a short rest, so a line of this length needs at least four blocks.
constexpr int Long = LongParagraphs::SplitLength * 3 + 123;

} // namespace

TEST_F(RxRichEditTest, LongLinesAreSplitForDisplayAndSavedByteForByte) {
    struct Case {
        const char* name;
        QByteArray content;
    };
    const QByteArray word = LongLine(Long, false);
    const QByteArray words = LongLine(Long, true);
    const Case cases[] = {
        {"word.txt", word},
        {"words.txt", "first\r\n" + words + "\r\nlast"},
        {"word.rtf", "{\\rtf1\\ansi " + word + "\\par next}"},
        {"words.rtf", "{\\rtf1\\ansi {\\b " + words + "}\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(c.name);
        WriteBytes(path, c.content);
        Edit->LoadFromFile(path);
        const QTextDocument& doc = *Edit->document();
        // The division rounds down to the number of full pieces, so the rest must have a block of
        // its own.
        EXPECT_GT(doc.blockCount(), Long / LongParagraphs::SplitLength);
        // The length of a block counts its separator too, hence the 1 taken off.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            EXPECT_LE(b.length() - 1, LongParagraphs::SplitLength);
        // Splitting changes the document after it is read, yet it must not count as an edit, leave
        // an undo step or move the caret.
        EXPECT_FALSE(Edit->CanUndo());
        EXPECT_FALSE(Edit->Modified());
        EXPECT_EQ(Edit->SelStart(), 0);
        EXPECT_EQ(Edit->SelLength(), 0);

        const QString again = PathOf(QStringLiteral("again-") + c.name);
        Edit->SaveToFile(again);
        if (QByteArray(c.name).endsWith(".txt")) {
            EXPECT_EQ(ReadBytes(again), c.content);
        } else {
            // RTF is written anew: the paragraph comes back whole, with its formatting.
            TRxRichEdit reread;
            // The second control splits the paragraph again on loading, so the texts are compared
            // through PlainText, which joins the pieces, and not block by block.
            reread.LoadFromFile(again);
            const QString joined = LongParagraphs::PlainText(*reread.document());
            EXPECT_EQ(joined, LongParagraphs::PlainText(doc));
            EXPECT_TRUE(joined.contains(QLatin1String(c.content.contains(word) ? word : words)));
            // In both RTF cases the second block is a later piece of the long paragraph, so this
            // checks that such pieces keep their weight too, bold in words.rtf.
            EXPECT_TRUE(reread.document()->begin().next().charFormat().fontWeight() ==
                        doc.begin().next().charFormat().fontWeight());
        }
    }
}

TEST_F(RxRichEditTest, TypingIntoASplitLineKeepsItOneLine) {
    const QString path = PathOf("line.txt");
    WriteBytes(path, LongLine(Long, false));
    Edit->LoadFromFile(path);
    const QTextBlock second = Edit->document()->begin().next();
    // Without a soft break here the positions used below would test an ordinary paragraph.
    ASSERT_TRUE(LongParagraphs::IsSoftBreak(second));

    // Typing at the start after the load, Enter at the start of a piece and inside one, text
    // with a line break typed into one.
    Type("<");
    EXPECT_EQ(Edit->SelStart(), 1);
    Edit->Undo();
    // The later position is edited first, so the start of the piece has not moved when the next
    // Enter goes there.
    Edit->SetSelStart(second.position() + 10);
    Press(*Edit, Qt::Key_Return);
    Edit->SetSelStart(second.position());
    Press(*Edit, Qt::Key_Return);
    Edit->SetSelStart(Edit->TextLength() - 5);
    Edit->SetSelText("A\nB");
    Edit->SetSelStart(Edit->TextLength());
    Edit->SetSelText("Z");

    QByteArray expected = LongLine(Long, false);
    // Inserted from the back to the front, so each offset still counts in the unchanged line:
    // first Long - 5, then SplitLength + 10, then SplitLength. These are file offsets, which don't
    // count the soft breaks that document positions do.
    expected.insert(Long - 5, "A\r\nB");
    expected.insert(LongParagraphs::SplitLength + 10, "\r\n");
    expected.insert(LongParagraphs::SplitLength, "\r\n");
    expected.append('Z');
    Edit->SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), expected);

    // Undo takes back exactly the edits.
    for (int i = 0; i < 4; ++i) Edit->Undo();
    // Nothing is left under the four edits, so no Undo can reach the splitting done by the load.
    EXPECT_FALSE(Edit->CanUndo());
    Edit->SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), LongLine(Long, false));
}

TEST_F(RxRichEditTest, DeleteAndBackspaceAtASoftBreakRemoveTheNeighbouringCharacter) {
    const QString path = PathOf("line.txt");
    WriteBytes(path, LongLine(Long, false));
    Edit->LoadFromFile(path);
    const int breakAt = Edit->document()->begin().next().position();
    // The end of the first piece. Delete must pass over the soft break and take the first
    // character of the second piece, at file offset SplitLength.
    Edit->SetSelStart(breakAt - 1);
    Press(*Edit, Qt::Key_Delete);
    // The start of the second piece, where Backspace takes the last character of the first one, at
    // offset SplitLength - 1. Together the two keys remove the 2 characters on either side of the
    // break.
    Edit->SetSelStart(breakAt);
    Press(*Edit, Qt::Key_Backspace);

    QByteArray expected = LongLine(Long, false);
    expected.remove(LongParagraphs::SplitLength - 1, 2);
    Edit->SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(RxRichEditTest, CopyingASplitLineGivesTheWholeLine) {
    const QByteArray line = LongLine(Long, true);
    for (const bool plainMode : {false, true}) {
        SCOPED_TRACE(plainMode ? "plain-text mode" : "rich text");
        const QString path = PathOf("line.txt");
        WriteBytes(path, "before\r\n" + line + "\r\nafter");
        // Set before the load, so that the file is read in the mode under test; the same control
        // serves both rounds.
        Edit->SetPlainText(plainMode);
        Edit->LoadFromFile(path);
        Edit->SelectAll();
        Edit->CopyToClipboard();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // Real paragraph ends give a line break, while the soft breaks inside the long line must
        // leave no trace.
        EXPECT_EQ(data->text(), "before\n" + QString::fromLatin1(line) + "\nafter");

        // Pasted back over itself, it is still the same file.
        Edit->Clear();
        Edit->PasteFromClipboard();
        Edit->SaveToFile(path);
        EXPECT_EQ(ReadBytes(path), "before\r\n" + line + "\r\nafter");
    }
}

TEST_F(RxRichEditTest, SwitchingToPlainTextKeepsASplitLineWhole) {
    const QString path = PathOf("line.rtf");
    const QByteArray line = LongLine(Long, false);
    WriteBytes(path, "{\\rtf1\\ansi {\\i " + line + "}\\par end}");
    Edit->LoadFromFile(path);
    Edit->SetPlainText(true);
    // The switch joins the pieces and drops the italics, but the line must be split again for
    // display: four pieces or more, and the "end" paragraph.
    EXPECT_GT(Edit->document()->blockCount(), 3);
    const QString txt = PathOf("line.txt");
    Edit->SaveToFile(txt);
    EXPECT_EQ(ReadBytes(txt), line + "\r\nend");
    // Undo after the switch must not bring the pieces back as separate lines; the saved bytes stay
    // the same.
    Edit->Undo();
    Edit->SaveToFile(txt);
    EXPECT_EQ(ReadBytes(txt), line + "\r\nend");
}
