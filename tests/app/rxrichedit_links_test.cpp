// Automatically detected web and mail links: what counts as one, how it shows, and the click.

#include "rxrichedit_helpers.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The link the control detects at a character of `text`, found after typing it.
QString LinkIn(TRxRichEdit& edit, const QString& text, int at) {
    // Clearing first makes `at` an index into `text`, whatever the case before left in the
    // control.
    edit.Clear();
    edit.SetSelText(text);
    // Asked without running the event loop, so the answer must already fit the text just typed.
    return edit.LinkAt(at);
}

} // namespace

TEST_F(RxRichEditTest, WebAndMailAddressesAreLinks) {
    struct Case {
        const char* text;
        int at;
        const char* link;
    } cases[] = {
        {"see http://example.com/a?b=c.", 6, "http://example.com/a?b=c"},
        {"see https://x.org/path, then", 10, "https://x.org/path"},
        {"HTTPS://X.ORG", 0, "HTTPS://X.ORG"},
        {"ftp://files.example.net/pub!", 5, "ftp://files.example.net/pub"},
        {"news:comp.lang.c++ is old", 3, "news:comp.lang.c++"},
        {"write to mailto:a@b.example.", 12, "mailto:a@b.example"},
        {"(www.example.com)", 3, "www.example.com"},
        {"en.wikipedia.org/wiki/X_(y) www.w.org/X_(y))", 30, "www.w.org/X_(y)"},
        {"visit www.example.com", 2, ""},
        {"http://", 2, ""},
        {"www.", 1, ""},
        {"awww.example.com", 2, ""},
        {"user@example.com", 3, "user@example.com"},
        {"mail first.last+tag@mail.example.co.uk.", 8, "first.last+tag@mail.example.co.uk"},
        {"(ann@example.org)", 1, "ann@example.org"},
        {"a@b.c", 0, ""},          // no top-level domain
        {"name@localhost", 0, ""}, // no domain with a dot
        {"@example.com", 2, ""},   // no name
        {"x@@example.com", 3, ""},
        {"gopher://x.org", 3, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(LinkIn(*Edit, k.text, k.at), k.link) << k.text;
}

TEST_F(RxRichEditTest, LinksShowAsLinksWithoutChangingTheDocument) {
    Type("plain\ngo to www.example.com now");
    // The link look may be applied later than the typing, so pending events run before the layout
    // is read.
    QApplication::processEvents();
    const QTextBlock block = Edit->document()->findBlockByNumber(1);
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    ASSERT_EQ(formats.size(), 1);
    // Counted from the start of the block, not of the document: "go to " takes 6 characters and
    // the address 15.
    EXPECT_EQ(formats[0].start, 6);
    EXPECT_EQ(formats[0].length, 15);
    EXPECT_TRUE(formats[0].format.fontUnderline());
    // The document's own formats stay plain: files and undo never see the link look.
    QTextCursor c(Edit->document());
    // Reads the character at offset 7 of the block, which is inside the address (offsets 6 to 20).
    c.setPosition(block.position() + 8);
    EXPECT_FALSE(c.charFormat().fontUnderline());
    EXPECT_TRUE(Edit->document()->findBlockByNumber(0).layout()->formats().isEmpty());

    // Typing inside the address updates the link; a space ends it there.
    Edit->SetSelStart(block.position() + 13);
    Type(" ");
    QApplication::processEvents();
    EXPECT_EQ(Edit->LinkAt(block.position() + 7), "www.exa");
    const QList<QTextLayout::FormatRange> after = block.layout()->formats();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].length, 7);
}

// Adds a shown control with two links and a handler that records clicks. The first link covers
// positions 5 to 23 and the second 29 to 50; the positions passed to Send rely on this text.
class RxRichEditClickTest : public RxRichEditTest {
protected:
    void SetUp() override {
        RxRichEditTest::SetUp();
        Edit->show();
        Type("text http://one.example/ and mailto:two@example.org end");
        QApplication::processEvents();
        Edit->OnURLClick = [this](TRxRichEdit* sender, const QString& text, Qt::MouseButton b) {
            EXPECT_EQ(sender, Edit.get());
            Clicks << text;
            Buttons.push_back(b);
        };
    }

    // Two pixels right of the caret line, so that the point falls on the character that starts at
    // `position` and not on the edge before it.
    QPoint PointOf(int position) {
        QTextCursor c(Edit->document());
        c.setPosition(position);
        return Edit->cursorRect(c).center() + QPoint(2, 0);
    }

    void Send(QEvent::Type type, int position, Qt::MouseButton button) {
        const QPoint p = PointOf(position);
        // Qt reports the buttons still held after the event, so a release names its button but
        // lists none as held.
        QMouseEvent e(type, p, Edit->viewport()->mapToGlobal(p), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Edit->viewport(), &e);
    }

    QStringList Clicks;
    std::vector<Qt::MouseButton> Buttons;
};

// Press and release may hit different characters, 8 and 12, as long as both lie on the same link.
// The right button fires too, and the handler is told which button it was.
TEST_F(RxRichEditClickTest, DownAndUpOnOneLinkFiresOnce) {
    Send(QEvent::MouseButtonPress, 8, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 12, Qt::LeftButton);
    Send(QEvent::MouseButtonPress, 35, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, 35, Qt::RightButton);
    EXPECT_EQ(Clicks, (QStringList{"http://one.example/", "mailto:two@example.org"}));
    EXPECT_EQ(Buttons, (std::vector<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton}));
}

// Both ends must lie on the same link. The first pair goes from one link to the other; the second
// starts on plain text and ends on a link.
TEST_F(RxRichEditClickTest, NoClickWhenTheButtonGoesUpElsewhere) {
    Send(QEvent::MouseButtonPress, 8, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 35, Qt::LeftButton); // on the other link
    Send(QEvent::MouseButtonPress, 1, Qt::LeftButton);    // plain text
    Send(QEvent::MouseButtonRelease, 8, Qt::LeftButton);
    EXPECT_TRUE(Clicks.isEmpty());
}

// A hyperlink read from a file is a link to its target, whatever its text says.
TEST_F(RxRichEditClickTest, HyperlinksFromAFileOpenTheirTarget) {
    // Replaces the text of the fixture by "Read the manual now.", where the link covers positions
    // 5 to 14. Its second word is bold, so the link spans two character formats.
    Edit->SetRtfText("{\\rtf1 Read {\\field{\\*\\fldinst HYPERLINK \"https://example.org/m.html\"}"
                     "{\\fldrslt the {\\b manual}}} now.}");
    QApplication::processEvents();
    EXPECT_EQ(Edit->LinkAt(6), "https://example.org/m.html");
    EXPECT_EQ(Edit->LinkAt(12), "https://example.org/m.html");
    EXPECT_EQ(Edit->LinkAt(2), "");
    // Press on "the" and release on "manual": the change of format inside the link must not split
    // it into two, so one click is expected.
    Send(QEvent::MouseButtonPress, 6, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, 12, Qt::LeftButton);
    EXPECT_EQ(Clicks, (QStringList{"https://example.org/m.html"}));
}
