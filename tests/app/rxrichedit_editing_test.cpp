// Editing operations: selection, find, undo history, clipboard, key and mouse events.

#include "rxrichedit_helpers.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

// Drives the rich text control through its own calls and through synthetic Qt key and mouse
// events, then checks text, selection, history and callbacks. The fixture gives a new, empty
// control to each test, so positions count from 0 in text typed by that test. The application
// object and its clipboard are shared by the tests in the process, so the clipboard test puts its
// own data there before it pastes. Events go through sendEvent, which returns after delivery, so
// results can be read on the next line.
TEST_F(RxRichEditTest, SelectionAndReplacement) {
    Type("Hello world");
    Edit->SetSelStart(6);
    EXPECT_EQ(Edit->SelStart(), 6);
    EXPECT_EQ(Edit->SelLength(), 0);
    Edit->SetSelLength(5);
    EXPECT_EQ(Edit->SelText(), "world");
    // The text has 11 characters, so from position 6 there are 5 left of the 50 asked for.
    Edit->SetSelLength(50);
    EXPECT_EQ(Edit->SelLength(), 5) << "clamped at the end";
    Edit->ReplaceSelection("there");
    EXPECT_EQ(Edit->Text(), "Hello there");
    // The caret ends behind the inserted word, 6 + 5 = 11, with nothing selected.
    EXPECT_EQ(Edit->SelStart(), 11);
    EXPECT_EQ(Edit->SelLength(), 0);
    EXPECT_TRUE(Edit->Modified());
    Edit->SelectAll();
    EXPECT_EQ(Edit->SelLength(), Edit->TextLength());
    // A negative start is raised to 0 instead of being refused or counted from the end.
    Edit->SetSelStart(-5);
    EXPECT_EQ(Edit->SelStart(), 0);
}

TEST_F(RxRichEditTest, FindIsForwardsCaseBlindAndLeavesTheSelection) {
    Type("The cat sat on the Mat.\nA CATalogue");
    Edit->SetSelection(2, 3);
    struct Case {
        const char* text;
        // A length of -1 searches to the end of the text. Otherwise the match must lie wholly
        // inside the range: "cat" covers positions 4 to 6, so 6 characters from 0 miss it and 7
        // find it.
        int start, length;
        // Counted from the start of the document, not from `start`. It is -1 for no match, for an
        // empty search text and for a start at or past the end (the text has 35 characters).
        int found;
    } cases[] = {
        {"the", 0, -1, 0},  {"the", 1, -1, 15},    {"THE", 1, -1, 15}, {"mat", 0, -1, 19},
        {"cat", 5, -1, 26}, {"cat", 0, 6, -1},     {"cat", 0, 7, 4},   {"at.", 0, 100, 20},
        {"dog", 0, -1, -1}, {"", 0, -1, -1},       {"cat", 40, 5, -1}, {"logue", 27, -1, 30},
        {"a", 35, -1, -1},  {"the cat", 0, -1, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Edit->FindText(k.text, k.start, k.length), k.found)
            << k.text << " from " << k.start << " length " << k.length;
    EXPECT_EQ(Edit->SelStart(), 2);
    EXPECT_EQ(Edit->SelLength(), 3);
}

TEST_F(RxRichEditTest, UndoAndRedoAHundredSteps) {
    // Insertions at the start do not merge into one step as typing does.
    for (int i = 0; i < TRxRichEdit::UndoLimit; ++i) {
        Edit->SetSelStart(0);
        // One digit per step, so the length of the text equals the number of steps and the size
        // check below holds.
        Type(QString::number(i % 10));
    }
    const QString full = Edit->Text();
    ASSERT_EQ(full.size(), TRxRichEdit::UndoLimit);
    for (int i = 0; i < TRxRichEdit::UndoLimit; ++i) {
        // Stops at the first missing step; `i` then tells how many steps the history really held.
        ASSERT_TRUE(Edit->CanUndo()) << i;
        Edit->Undo();
    }
    EXPECT_EQ(Edit->Text(), "");
    for (int i = 0; i < TRxRichEdit::UndoLimit; ++i)
        Edit->Redo();
    EXPECT_EQ(Edit->Text(), full);
    EXPECT_FALSE(Edit->CanRedo());

    // Formatting is a step of its own too.
    Edit->SelectAll();
    Edit->SetStyle(fsItalic);
    Edit->Undo();
    // Style reads over the selection, so the whole text is selected again rather than relying on
    // where Undo left the selection.
    Edit->SelectAll();
    EXPECT_EQ(Edit->Style(), 0);
}

TEST_F(RxRichEditTest, ClipboardCarriesFormattingAndPicturesBecomeEmbedded) {
    Type("plain bold");
    Edit->SetSelection(6, 4);
    Edit->SetStyle(fsBold);
    Edit->SetSelection(0, 10);
    Edit->CopyToClipboard();
    Edit->SetSelStart(Edit->TextLength());
    Type("\n");
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->Text(), "plain bold\nplain bold");

    // Positions 3 to 5 of the first line are "in ", trailing space included, which leaves "pla"
    // joined to "bold".
    Edit->SetSelection(3, 3);
    Edit->CutToClipboard();
    EXPECT_EQ(Edit->Text(), "plabold\nplain bold");
    EXPECT_EQ(QApplication::clipboard()->text(), "in ");

    // A picture on the clipboard becomes a picture of the document.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    Edit->SetSelection(0, 1); // replaces the selection
    ASSERT_TRUE(Edit->CanPaste());
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->Text().left(4), QString(QChar::ObjectReplacementCharacter) + "lab");
    QTextCursor c(Edit->document());
    // charFormat describes the character before the cursor, so position 1 reads the picture that
    // replaced the "p" at position 0.
    c.setPosition(1);
    const QTextCharFormat f = c.charFormat();
    ASSERT_TRUE(f.isImageFormat());
    // The character format holds just a name; the pixels are a resource of the document stored
    // under that name. Both must be there for the picture to show.
    const QVariant res =
        Edit->document()->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
    EXPECT_EQ(res.value<QImage>().size(), QSize(20, 10));
    EXPECT_EQ(res.value<QImage>().pixelColor(5, 5), QColor(Qt::red));
    // One step takes back the picture and restores the "p" it replaced.
    Edit->Undo();
    EXPECT_EQ(Edit->Text().left(3), "pla");

    // In plain-text mode only text arrives.
    Edit->SetPlainText(true);
    QApplication::clipboard()->setImage(image);
    // The clipboard holds an image and no text, so there is nothing to paste in this mode.
    EXPECT_FALSE(Edit->CanPaste());
}

TEST_F(RxRichEditTest, KeyDownComesFirstAndMaySwallowTheKey) {
    Edit->show();
    std::vector<int> seen;
    QStringList textBefore;
    Edit->OnKeyDown = [&](TRxRichEdit* sender, int& key, Qt::KeyboardModifiers) {
        EXPECT_EQ(sender, Edit.get());
        textBefore << Edit->Text();
        seen.push_back(key);
        // The key is passed by reference, and setting it to 0 tells the control to drop the event.
        // That is why "b" is missing from the text while the handler has still seen the key.
        if (key == Qt::Key_B) key = 0;
    };
    for (auto [key, text] : {std::pair{Qt::Key_A, "a"}, {Qt::Key_B, "b"}, {Qt::Key_C, "c"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(Edit.get(), &press);
    }
    EXPECT_EQ(Edit->Text(), "ac");
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_A, Qt::Key_B, Qt::Key_C}));
    EXPECT_EQ(textBefore, (QStringList{"", "a", "a"})) << "before the control acts";
}

TEST_F(RxRichEditTest, MouseDownComesAfterTheCaretIsPlaced) {
    Edit->show();
    Type("some words in a line");
    Edit->SetSelStart(0);
    QTextCursor at(Edit->document());
    at.setPosition(10);
    // One pixel right of the caret line for position 10 is still nearer to 10 than to 11, so the
    // click must place the caret at 10.
    const QPoint point = Edit->cursorRect(at).center() + QPoint(1, 0);
    // No valid position, so the test also fails if the handler is not called.
    int caret = -1;
    Qt::MouseButton button = Qt::NoButton;
    Edit->OnMouseDown = [&](TRxRichEdit*, Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        caret = Edit->SelStart();
        button = b;
    };
    // Mouse events of a scrolling text control arrive at its viewport, and cursorRect gives
    // viewport coordinates, so the event goes there and not to the control itself.
    QMouseEvent press(QEvent::MouseButtonPress, point, Edit->viewport()->mapToGlobal(point),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Edit->viewport(), &press);
    EXPECT_EQ(caret, 10);
    EXPECT_EQ(button, Qt::LeftButton);
}

// In a table Tab goes to the next cell (a new row after the last one) and Shift+Tab back;
// outside a table it types a tab.
TEST_F(RxRichEditTest, TabMovesThroughTableCells) {
    Type("before");
    QTextCursor c = Edit->textCursor();
    QTextTable* table = c.insertTable(2, 2);
    // The table was inserted through a copy of the control's cursor, so the caret has to be put
    // into the first cell explicitly.
    Edit->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(Edit.get(), &event);
    };
    const auto cell = [&] {
        const QTextTableCell at = table->cellAt(Edit->textCursor());
        return std::make_pair(at.row(), at.column());
    };
    // The steps depend on their order: each starts in the cell where the one before ended. The
    // fourth Tab leaves the last cell {1, 1} and adds row 2, which makes 3 rows; going back does
    // not remove that row.
    const struct {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        std::pair<int, int> Cell;
        int Rows;
    } steps[] = {
        {Qt::Key_Tab, Qt::NoModifier, {0, 1}, 2},    {Qt::Key_Tab, Qt::NoModifier, {1, 0}, 2},
        {Qt::Key_Tab, Qt::NoModifier, {1, 1}, 2},    {Qt::Key_Tab, Qt::NoModifier, {2, 0}, 3},
        {Qt::Key_Backtab, Qt::ShiftModifier, {1, 1}, 3}, {Qt::Key_Backtab, Qt::ShiftModifier, {1, 0}, 3},
        {Qt::Key_Backtab, Qt::ShiftModifier, {0, 1}, 3}, {Qt::Key_Backtab, Qt::ShiftModifier, {0, 0}, 3},
        {Qt::Key_Backtab, Qt::ShiftModifier, {0, 0}, 3}, // the first cell: stays
    };
    for (const auto& step : steps) {
        press(step.Key, step.Modifiers);
        EXPECT_EQ(cell(), step.Cell);
        EXPECT_EQ(table->rows(), step.Rows);
    }
    EXPECT_FALSE(Edit->document()->toPlainText().contains(QLatin1Char('\t')));
    // After the table Tab types a tab.
    Edit->moveCursor(QTextCursor::End);
    // The event carries no text, so the tab character must come from the handling of the key
    // itself.
    press(Qt::Key_Tab);
    EXPECT_TRUE(Edit->document()->toPlainText().endsWith(QLatin1Char('\t')));
}
