// The marks of misspelt words over the rich edit, and the marked word's menu, offscreen.

#include "app/richtext/rxrichedit.h"
#include "app/spellmarks/spellmarker.h"
#include "app/spellmarks/spellmenu.h"
#include "spell/dictionaries/configuration.h"
#include "spell/dictionaries/dctwriter.h"
#include "spell/dictionaries/userdictionary.h"
#include "spell/engine/spellchecker.h"
#include "spell/parsers/parser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QImage>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void TestApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class SpellMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        FDir = fs::temp_directory_path() / ("wren-marks-" + std::to_string(::getpid()));
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        std::ofstream(FDir / "english.dct", std::ios::binary)
            << BuildDctFile({"the", "cat", "sat", "on", "mat", "quick", "fox", "a",
                             // the word characters come from the words
                             "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
                            "Test");
        Speller = std::make_unique<TSpellChecker>();
        Speller->BeginLoading();
        Speller->SetConfigInAppDir(false);
        Speller->SetConfigFileName((FDir / "SPELL.CFG").string());
        Speller->Loaded();
        Edit = std::make_unique<TRxRichEdit>();
        Edit->resize(600, 400);
        Marker = new TSpellMarker(*Edit, *Speller);
    }
    void TearDown() override {
        delete Marker;
        Edit.reset();
        Speller.reset();
        fs::remove_all(FDir);
    }

    // The marked words of the document, in order.
    std::vector<QString> Marked() {
        Marker->FinishNow();
        std::vector<QString> words;
        for (QTextBlock b = Edit->document()->begin(); b.isValid(); b = b.next()) {
            const QString text = b.text();
            for (const TWordStop& mark : Marker->MarksIn(b))
                words.push_back(text.mid(mark.Start, mark.Length));
        }
        return words;
    }
    void SetText(const QString& text) {
        Edit->setPlainText(text);
        Edit->moveCursor(QTextCursor::End);
        Edit->moveCursor(QTextCursor::Start); // the caret away from any word being typed
    }
    // Triggers the menu item with caption at a document position; false when there is none.
    bool Choose(int position, const QString& caption) {
        QMenu menu;
        FillSpellMenu(menu, *Edit, *Marker, *Speller, position);
        for (QAction* action : menu.actions())
            if (action->text() == caption) {
                action->trigger();
                return true;
            }
        return false;
    }
    std::vector<QString> Captions(int position) {
        QMenu menu;
        FillSpellMenu(menu, *Edit, *Marker, *Speller, position);
        std::vector<QString> captions;
        for (QAction* action : menu.actions())
            if (!action->isSeparator()) captions.push_back(action->text());
        return captions;
    }

    fs::path FDir;
    std::unique_ptr<TSpellChecker> Speller;
    std::unique_ptr<TRxRichEdit> Edit;
    TSpellMarker* Marker = nullptr;
};

using Words = std::vector<QString>;

TEST_F(SpellMarksTest, MarksTheWordsACheckRunStopsOn) {
    struct TCase {
        const char* Text;
        TSpellOption Option; // included for the case; soRecheck: none
        Words Expected;
    };
    const TCase cases[] = {
        {"the qick fox", soRecheck, {"qick"}},
        {"the cat sat sat\non a mat", soRecheck, {"sat"}},
        {"the cat\ncat sat", soRecheck, {"cat"}}, // repeated across paragraphs
        {"a NASA cat", soRecheck, {"NASA"}},
        {"a NASA cat", soUpcase, {}},
        {"a b2b cat", soRecheck, {"b2b"}},
        {"a b2b cat", soNumbers, {}},
        {"mail me@exmple.org or http://exmple.org/pth", soRecheck, {"mail", "or"}},
    };
    for (const TCase& c : cases) {
        TSpellOptions& options = Speller->Configuration()->Options;
        const TSpellOptions saved = options;
        options.Exclude(soUpcase);
        options.Exclude(soNumbers);
        if (c.Option != soRecheck) options.Include(c.Option);
        SetText(QString::fromLatin1(c.Text));
        Marker->Remark();
        EXPECT_EQ(Marked(), c.Expected) << c.Text;
        options = saved;
    }
    // Switched off, the marks go; switched on, they come back.
    SetText("the qick fox");
    Marker->SetEnabled(false);
    EXPECT_EQ(Marked(), Words{});
    Marker->SetEnabled(true);
    EXPECT_EQ(Marked(), Words{"qick"});
}

// Red pixels of the view in a rectangle of the viewport.
int RedPixels(QWidget& viewport, const QRect& area) {
    const QImage image = viewport.grab().toImage();
    int red = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right());
             ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() - c.green() > 60 && c.red() - c.blue() > 60; // antialiased red too
        }
    return red;
}

// The marks are painted over the text, under the marked words only, also deep in a long
// document; marking leaves the document and its layout alone (a change there would make Qt
// re-place every later paragraph for each paragraph marked).
TEST_F(SpellMarksTest, MarksArePaintedUnderTheWordsWithoutTouchingTheDocument) {
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << (i == 2500 ? QStringLiteral("the qick fox") : QStringLiteral("the quick fox"));
    SetText(lines.join('\n'));
    Edit->show();
    int changes = 0;
    QObject::connect(Edit->document(), &QTextDocument::contentsChange, [&] { ++changes; });
    Marker->Remark();
    EXPECT_EQ(Marked(), Words{"qick"});
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Edit->document()->findBlockByNumber(2500).layout()->formats().isEmpty());
    EXPECT_FALSE(Edit->document()->isUndoAvailable());

    Edit->setTextCursor(QTextCursor(Edit->document()->findBlockByNumber(2510)));
    Edit->ensureCursorVisible(); // the marked line stands well inside the view
    QApplication::processEvents();
    QTextCursor start(Edit->document()->findBlockByNumber(2500));
    start.movePosition(QTextCursor::NextWord);
    QTextCursor end(start);
    end.movePosition(QTextCursor::EndOfWord);
    const QRect qick = Edit->cursorRect(start).united(Edit->cursorRect(end));
    const QRect fox(qick.right() + 12, qick.top(), 2 * qick.width(), qick.height());
    EXPECT_GT(RedPixels(*Edit->viewport(), qick.adjusted(0, 0, 0, 4)), 4);
    EXPECT_EQ(RedPixels(*Edit->viewport(), fox.adjusted(0, 0, 0, 4)), 0);

    // Magnified, the line follows the word.
    Edit->SetZoom(200);
    Edit->setTextCursor(end);
    Edit->ensureCursorVisible();
    QApplication::processEvents();
    const QRect zoomed = Edit->cursorRect(start).united(Edit->cursorRect(end));
    ASSERT_GT(zoomed.height(), qick.height());
    EXPECT_GT(RedPixels(*Edit->viewport(), zoomed.adjusted(0, 0, 0, 8)), 8);
    const QRect zoomedFox(zoomed.right() + 24, zoomed.top(), 2 * zoomed.width(), zoomed.height());
    EXPECT_EQ(RedPixels(*Edit->viewport(), zoomedFox.adjusted(0, 0, 0, 8)), 0);

    Marker->SetEnabled(false);
    EXPECT_EQ(RedPixels(*Edit->viewport(), zoomed.adjusted(0, 0, 0, 8)), 0);
}

TEST_F(SpellMarksTest, TheWordBeingTypedIsMarkedOnceTheCaretLeavesIt) {
    SetText("the cat ");
    Edit->moveCursor(QTextCursor::End);
    Edit->insertPlainText("qick");
    EXPECT_EQ(Marked(), Words{});
    Edit->insertPlainText(" ");
    EXPECT_EQ(Marked(), Words{"qick"});
    Edit->insertPlainText("zorp");
    EXPECT_EQ(Marked(), Words{"qick"});
    Edit->moveCursor(QTextCursor::Start);
    EXPECT_EQ(Marked(), (Words{"qick", "zorp"}));
}

TEST_F(SpellMarksTest, MenuChangesAreOneUndoStepAndReMark) {
    SetText("the qick cat cat zorp");
    EXPECT_EQ(Marked(), (Words{"qick", "cat", "zorp"}));
    EXPECT_EQ(Captions(0), Words{});
    const std::vector<QString> qick = Captions(5);
    ASSERT_GE(qick.size(), 3u);
    EXPECT_EQ(qick.front(), "quick");
    EXPECT_EQ(Words(qick.end() - 2, qick.end()), (Words{IgnoreAllCaption, AddCaption}));
    EXPECT_EQ(Captions(14), Words{DeleteRepeatedCaption});

    ASSERT_TRUE(Choose(5, "quick"));
    EXPECT_EQ(Edit->toPlainText(), "the quick cat cat zorp");
    ASSERT_TRUE(Choose(15, DeleteRepeatedCaption));
    EXPECT_EQ(Edit->toPlainText(), "the quick cat zorp");
    ASSERT_TRUE(Choose(15, AddCaption));
    EXPECT_EQ(Marked(), Words{});
    Edit->document()->undo();
    EXPECT_EQ(Edit->toPlainText(), "the quick cat cat zorp");
    Edit->document()->undo();
    EXPECT_EQ(Edit->toPlainText(), "the qick cat cat zorp");

    ASSERT_TRUE(Choose(5, IgnoreAllCaption));
    EXPECT_EQ(Marked(), Words{"cat"});
    EXPECT_EQ(Speller->IgnoreAllList().IndexOf("qick"), 0);
}

} // namespace

namespace {

// Runs the event loop until the marks are done or seconds have passed; false on the limit. The
// limit only keeps a fault from holding the test: a few thousand words take milliseconds.
bool WaitForMarks(TSpellMarker& marker, int seconds) {
    QElapsedTimer clock;
    clock.start();
    while (marker.Pending()) {
        if (clock.elapsed() > seconds * 1000) return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void TypeKeys(QWidget& target, const QString& keys) {
    for (const QChar c : keys) {
        const int key = c == u' ' ? int(Qt::Key_Space) : int(Qt::Key_A) + (c.unicode() - 'a');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&target, &release);
        QCoreApplication::processEvents();
    }
}

// Typing in rounds with the marks switched off and on between them: marking always comes to
// its end, and the marks are those of the text as it stands.
TEST_F(SpellMarksTest, SwitchingTheMarksOffAndOnBetweenRoundsOfTypingEndsMarking) {
    QString text;
    for (int i = 0; i < 250; ++i)
        text += (i % 10 == 9) ? QStringLiteral("the cat sat on a mat qick fox\n")
                              : QStringLiteral("the cat sat on a mat quick fox ");
    SetText(text);
    Edit->show();
    ASSERT_TRUE(WaitForMarks(*Marker, 20));
    Edit->setFocus();
    Edit->SetSelStart(text.size() / 2);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Marker->SetEnabled(true);
        ASSERT_TRUE(WaitForMarks(*Marker, 20));
        TypeKeys(*Edit, QStringLiteral("recieve "));
        Marker->SetEnabled(false);
        TypeKeys(*Edit, QStringLiteral("zorpa "));
    }
    Marker->SetEnabled(true);
    ASSERT_TRUE(WaitForMarks(*Marker, 20));
    std::vector<QString> shown;
    for (QTextBlock b = Edit->document()->begin(); b.isValid(); b = b.next())
        for (const TWordStop& mark : Marker->MarksIn(b))
            shown.push_back(b.text().mid(mark.Start, mark.Length));
    EXPECT_EQ(shown, Marked());
}

} // namespace

namespace {

// The spell checker's configuration dialog closed (from a run's Options, with the run's dialog
// still open, or from the Tools menu): its dictionaries may have changed, every paragraph is
// judged again.
TEST_F(SpellMarksTest, ANewConfigurationMarksAnew) {
    SetText("the qick cat");
    EXPECT_EQ(Marked(), Words{"qick"});
    EXPECT_FALSE(Marker->Pending());
    Speller->NotifyListeners(0, nullptr);
    EXPECT_TRUE(Marker->Pending());
    EXPECT_EQ(Marked(), Words{"qick"});
    // An undo record of a plain Ignore changes no list: nothing to judge again.
    TUndo ignored(1, 1, 5, 4);
    Speller->NotifyListeners(1, &ignored);
    EXPECT_FALSE(Marker->Pending());
    TUndo added(1, 1, 5, 4);
    added.Kind = ukAdd;
    Speller->NotifyListeners(1, &added);
    EXPECT_TRUE(Marker->Pending());
}

} // namespace
