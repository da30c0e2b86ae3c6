#include "platform/qt/ansiconv.h"
#include "platform/qt/qteditcontrols.h"
#include "spell/parsers/editparsers.h"
#include "spell/parsers/parserfactory.h"
#include "spell/parsers/textparsers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using Strings = std::vector<std::string>;

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_platform_qt";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

Strings Words(TParser& p) {
    Strings out;
    std::string w;
    for (int guard = 0; guard < 100000; ++guard) {
        p.GetNextWord(w);
        if (p.Finished) break;
        out.push_back(w);
    }
    return out;
}

Strings StringWords(std::string text) {
    TStringParser p(text);
    return Words(p);
}

// Every displayed line is the text between its index and the next line's index.
void ExpectLinesTileTheText(const TCustomMemo& memo) {
    const std::string text = memo.Text();
    const int n = memo.LineCount();
    for (int i = 0; i < n; ++i) {
        const int start = memo.LineIndex(i);
        const std::string line = memo.Line(i);
        ASSERT_LE(start + static_cast<int>(line.size()), static_cast<int>(text.size()));
        EXPECT_EQ(text.substr(start, line.size()), line) << i;
        EXPECT_EQ(memo.LineFromChar(start), i);
        if (i + 1 < n) {
            const int next = memo.LineIndex(i + 1);
            const int gap = next - start - static_cast<int>(line.size());
            EXPECT_TRUE(gap == 0 || (gap == 1 && text[next - 1] == '\n')) << i;
        }
    }
}

// The lines a memo has kept up to date through changes are those of a memo reading afresh.
template <class Memo, class Widget> void ExpectSameAsFresh(const Memo& memo, Widget* widget) {
    const Memo fresh(widget);
    ASSERT_EQ(memo.LineCount(), fresh.LineCount());
    for (int i = 0; i < fresh.LineCount(); ++i) {
        EXPECT_EQ(memo.LineIndex(i), fresh.LineIndex(i)) << i;
        EXPECT_EQ(memo.Line(i), fresh.Line(i)) << i;
    }
}

const char* const Paragraphs[] = {
    "In the beginning God created the heaven and the earth.",
    "And the earth was without form, and void; and darkness was upon the face of the deep. And "
    "the Spirit of God moved upon the face of the waters.",
    "",
    "And God said, Let there be light: and there was light.",
};

QString Document() {
    QStringList list;
    for (const char* p : Paragraphs)
        list << QString::fromLatin1(p);
    return list.join('\n');
}

class QtEditControls : public testing::Test {
protected:
    void SetUp() override { App(); }
};

} // namespace

TEST_F(QtEditControls, TextEditLinesFollowTheLayout) {
    QTextEdit edit;
    edit.setPlainText(Document());
    edit.resize(300, 200);
    edit.show();
    TQtTextEditMemo memo(&edit);
    const int wrapped = memo.LineCount();
    EXPECT_GT(wrapped, 4) << "long paragraphs are wrapped into several lines";
    ExpectLinesTileTheText(memo);
    EXPECT_EQ(memo.Line(0).substr(0, 6), "In the");
    EXPECT_EQ(memo.Text(), Document().toStdString());

    // Words over the displayed lines are the words of the text.
    TCustomMemoParser parser(&memo);
    EXPECT_EQ(Words(parser), StringWords(memo.Text()));

    // Wider: fewer lines, at once.
    edit.resize(2000, 200);
    QApplication::processEvents();
    EXPECT_LT(memo.LineCount(), wrapped);
    EXPECT_EQ(memo.LineCount(), 4);
    ExpectLinesTileTheText(memo);

    // An edit by the user is seen by the next call.
    QTextCursor c(edit.document());
    c.insertText("Prologue\n");
    EXPECT_EQ(memo.LineCount(), 5);
    EXPECT_EQ(memo.Line(0), "Prologue");
    EXPECT_EQ(memo.LineIndex(1), 9);
    ExpectLinesTileTheText(memo);
    c.movePosition(QTextCursor::End);
    c.insertText(" Amen.");
    EXPECT_EQ(memo.Line(4), std::string(Paragraphs[3]) + " Amen.");
    ExpectSameAsFresh(memo, &edit);

    // Changes that rewrap a paragraph, split and join paragraphs, one at a time and several
    // between two reads.
    edit.resize(300, 200);
    QApplication::processEvents();
    ExpectSameAsFresh(memo, &edit);
    struct Edit {
        int From, Remove;
        const char* Insert;
    } edits[] = {{30, 0, " inserted words that make the paragraph wrap once more"},
                 {12, 5, ""},
                 {40, 0, "\nsplit here\n"},
                 {0, 0, "x"},
                 {55, 3, "y"}};
    for (const auto& e : edits) {
        QTextCursor k(edit.document());
        k.setPosition(e.From);
        k.setPosition(e.From + e.Remove, QTextCursor::KeepAnchor);
        k.insertText(e.Insert);
        ExpectSameAsFresh(memo, &edit);
    }
    for (int i = 0; i < 3; ++i) {
        QTextCursor k(edit.document());
        k.setPosition(10 + 20 * i);
        k.insertText("\nmore\n");
    }
    ExpectSameAsFresh(memo, &edit);
    QTextCursor end(edit.document());
    end.movePosition(QTextCursor::End);
    end.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 10);
    end.removeSelectedText();
    ExpectSameAsFresh(memo, &edit);
    edit.setFont(QFont(edit.font().family(), 30));
    QApplication::processEvents();
    ExpectSameAsFresh(memo, &edit);
    edit.clear();
    EXPECT_EQ(memo.LineCount(), 0);
}

namespace {

// What the host does between two words of a run: replaces `Remove` characters `Ahead`
// characters behind the end of the current word (-1: at the end of the text) by `Insert`.
struct THostEdit {
    int AfterWord; // the number of words walked
    int Ahead;
    int Remove;
    const char* Insert;
};

// Where a host edit falls: a 0-based position in a text of `length` characters.
int HostEditAt(const THostEdit& e, const TParser& p, int length) {
    return e.Ahead < 0 ? length : std::min(p.Position - 1 + p.WordLength + e.Ahead, length);
}

// A forward walk that replaces the words of a table the way the check loop's automatic
// replacements do. `host` makes the host's edits; `afterStep` runs after every step.
void ReplacingWalk(TParser& p, const std::map<std::string, std::string>& table,
                      const std::vector<THostEdit>& edits,
                      const std::function<void(const THostEdit&)>& host,
                      const std::function<void()>& afterStep) {
    std::string w;
    for (int words = 1; words < 1000; ++words) {
        p.GetNextWord(w);
        if (p.Finished) return;
        if (auto it = table.find(w); it != table.end()) {
            p.CurrentWord = w;
            p.AddUndo();
            p.SetUndoKind(ukAutomaticReplace);
            p.SelectWord();
            p.ReplaceWord(it->second);
        }
        afterStep();
        for (const THostEdit& e : edits)
            if (e.AfterWord == words) {
                host(e);
                afterStep();
            }
    }
    ADD_FAILURE() << "the walk never ended";
}

} // namespace

// Runs of replacements that move forward through a wrapped document, some of them rewrapping or
// joining paragraphs, with the host's own edits ahead of the walk between them: after every step
// the memo's lines are those of a memo reading afresh, and the text ends as the string parser's
// over the same steps.
TEST_F(QtEditControls, RunOfReplacementsKeepsTheLinesInStep) {
    // Wrapped onto the next line, the rest of a long replacement is walked again by the memo
    // parser (a word never continues on the next line): it holds no word of the table.
    const std::string longer = "plus plus plus plus plus plus plus plus plus plus plus plus";
    struct Case {
        const char* Name;
        std::map<std::string, std::string> Table;
        std::vector<THostEdit> Host;
    } cases[] = {
        {"growing", {{"the", "thee"}, {"God", "Goddd"}}, {}},
        {"shrinking", {{"the", ""}, {"earth", "e"}, {"and", "&"}}, {}},
        {"rewrapping", {{"and", longer}, {"face", "f"}}, {}},
        {"first and last words", {{"In", "At the very start"}, {"light", "dark and bright"}}, {}},
        {"host edits ahead",
         {{"the", "thee"}, {"upon", "on"}},
         {{2, 0, 0, " the"},
          {5, 30, 4, "\nthe new paragraph of the host\n"},
          {9, -1, 0, " the end"},
          {20, 3, 10, ""},
          {24, 0, 0, " the"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTextEdit edit;
        edit.setPlainText(Document());
        edit.resize(300, 200);
        edit.show();
        TQtTextEditMemo memo(&edit);
        TCustomMemoParser parser(&memo);
        auto memoHost = [&](const THostEdit& e) {
            QTextCursor k(edit.document());
            const int at = HostEditAt(e, parser, memo.GetTextLen());
            k.setPosition(at);
            k.setPosition(std::min(at + e.Remove, memo.GetTextLen()), QTextCursor::KeepAnchor);
            k.insertText(QString::fromLatin1(e.Insert));
            parser.RangeEnd = memo.GetTextLen();
        };
        auto checkLines = [&] {
            ExpectSameAsFresh(memo, &edit);
            for (int i = 0; i < memo.LineCount(); ++i)
                ASSERT_EQ(memo.LineFromChar(memo.LineIndex(i)), i);
        };
        ReplacingWalk(parser, c.Table, c.Host, memoHost, checkLines);

        std::string text = Document().toStdString();
        TStringParser reference(text);
        auto stringHost = [&](const THostEdit& e) {
            const std::size_t at = HostEditAt(e, reference, static_cast<int>(text.size()));
            text.replace(at, static_cast<std::size_t>(e.Remove), e.Insert);
            reference.RangeEnd = static_cast<int>(text.size());
        };
        ReplacingWalk(reference, c.Table, c.Host, stringHost, [] {});
        EXPECT_EQ(edit.toPlainText().toStdString(), text);
        // Undone, the replacements go back through the text: changes behind the last one.
        while (parser.Undo())
            checkLines();
    }
}

TEST_F(QtEditControls, EmptyAndNonLatinText) {
    QTextEdit edit;
    TQtTextEditMemo memo(&edit);
    EXPECT_EQ(memo.LineCount(), 0);
    EXPECT_EQ(memo.GetTextLen(), 0);
    TCustomMemoParser empty(&memo);
    EXPECT_EQ(Words(empty), Strings{});

    edit.setPlainText(QString::fromUtf8("Мир caf\u00e9 \U0001F600 na\u00efve\nend"));
    ASSERT_EQ(memo.GetTextLen(), edit.document()->characterCount() - 1);
    EXPECT_EQ(memo.Line(0), "\x7F\x7F\x7F caf\xE9 \x7F\x7F na\xEFve");
    TCustomMemoParser parser(&memo);
    parser.SetWordChars(std::string(DefaultWordChars) + "\xE9\xEF");
    EXPECT_EQ(Words(parser), (Strings{"caf\xE9", "na\xEFve", "end"}));
    // Positions are the document's own.
    EXPECT_EQ(parser.Position, 19);
    EXPECT_EQ(memo.LineIndex(1), edit.document()->findBlockByNumber(1).position());
}

TEST_F(QtEditControls, ReplacementKeepsFormatAndEntersTheUndoHistory) {
    QTextEdit edit;
    edit.setHtml("<p>one <b>tow</b> three</p><p>four</p>");
    TQtTextEditMemo memo(&edit);
    TCustomMemoParser parser(&memo);
    std::string w;
    parser.GetNextWord(w);
    parser.GetNextWord(w);
    ASSERT_EQ(w, "tow");
    parser.SelectWord();
    EXPECT_EQ(memo.SelText(), "tow");
    parser.ReplaceWord("two");
    EXPECT_EQ(edit.toPlainText(), "one two three\nfour");
    QTextCursor c(edit.document());
    c.setPosition(6);
    EXPECT_TRUE(c.charFormat().fontWeight() > QFont::Normal) << "the word stays bold";
    parser.GetNextWord(w);
    EXPECT_EQ(w, "three");
    parser.GetNextWord(w);
    EXPECT_EQ(w, "four");
    EXPECT_EQ(parser.Line, 1);

    ASSERT_TRUE(edit.document()->isUndoAvailable());
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), "one tow three\nfour");
}

TEST_F(QtEditControls, UndoLastRestoresTheDocument) {
    QTextEdit edit;
    edit.setPlainText("say the the cat\nsecnd line");
    TQtTextEditMemo memo(&edit);
    TCustomMemoParser p(&memo);
    std::string w;
    for (int i = 0; i < 3; ++i) {
        p.GetNextWord(w);
        p.SelectWord();
        p.AddUndo();
    }
    ASSERT_EQ(w, "the");
    p.ReplaceWord(" ");
    p.DeleteSpace();
    p.SetUndoKind(p.DeleteSpace() ? ukDeleteRepeatedAndSpace : ukDeleteRepeated);
    EXPECT_EQ(edit.toPlainText(), "say the cat\nsecnd line");
    p.GetNextWord(w);
    p.GetNextWord(w);
    ASSERT_EQ(w, "secnd");
    p.SelectWord();
    p.AddUndo();
    p.ReplaceWord("second");
    p.GetNextWord(w);
    p.SelectWord();
    p.AddUndo(); // "line" on display
    EXPECT_EQ(edit.toPlainText(), "say the cat\nsecond line");
    ASSERT_TRUE(p.Undo());
    EXPECT_EQ(edit.toPlainText(), "say the cat\nsecnd line");
    p.GetNextWord(w);
    EXPECT_EQ(w, "secnd");
    p.SelectWord();
    p.AddUndo();
    ASSERT_TRUE(p.Undo());
    EXPECT_EQ(edit.toPlainText(), "say the the cat\nsecnd line");
}

// A long run of length-changing replacements held back as the check loop lets the parser: made
// in one edit per stretch, the text and its lines are whole wherever the loop shows them, the
// positions of the walk and its undo records stay right, and both the run's Undo and the
// document's own undo give back the text exactly.
TEST_F(QtEditControls, HeldReplacementsAreWholeAtEachShowAndUndoneBothWays) {
    const std::pair<std::string, std::string> pairs[] = {
        {"teh", "thee"}, {"untill", "until"}, {"alot", "a lot"}, {"wehn", "when"}};
    QString original = "start ";
    std::string replaced = "start ";
    for (int i = 0; i < 300; ++i) {
        const auto& [from, to] = pairs[i % 4];
        const char* filler = i % 7 == 6 ? " and so\n" : " and so on ";
        original += QString::fromLatin1(from) + filler;
        replaced += to + filler;
    }
    for (bool documentUndo : {false, true}) {
        SCOPED_TRACE(documentUndo);
        QTextEdit edit;
        edit.setPlainText(original);
        edit.resize(240, 200); // paragraphs wrap, and rewrap as words change their lengths
        edit.show();
        TQtTextEditMemo memo(&edit);
        TCustomMemoParser p(&memo);
        p.UndoDepth = 1000;
        p.HoldEdits = true;
        std::string w;
        p.GetNextWord(w);
        p.AddUndo(); // the run's first stop, Ignore pressed
        for (int i = 0, words = 0; i < 300; ++words) {
            p.GetNextWord(w);
            ASSERT_FALSE(p.Finished);
            if (w == pairs[i % 4].first) {
                p.CurrentWord = w;
                p.AddUndo();
                p.SetUndoKind(ukAutomaticReplace);
                p.SelectWord();
                p.ReplaceWord(pairs[i % 4].second);
                ++i;
            }
            if (words % 33 == 32) { // the loop lets the host look here
                p.ApplyHeldEdits();
                ExpectSameAsFresh(memo, &edit);
                ASSERT_EQ(memo.LineIndex(p.Line) + p.Column, p.Position) << i;
            }
        }
        while (!p.Finished) // "and so on" to the end
            p.GetNextWord(w);
        EXPECT_EQ(edit.toPlainText().toStdString(), replaced);
        ExpectSameAsFresh(memo, &edit);
        p.HoldEdits = false;
        if (documentUndo) {
            while (edit.document()->isUndoAvailable())
                edit.undo();
        } else {
            p.AddUndo();
            ASSERT_TRUE(p.Undo());
            EXPECT_EQ(p.Position, 1);
        }
        EXPECT_EQ(edit.toPlainText(), original);
    }
}

// Known gap: under the offscreen platform the first visible line of a freshly shown QTextEdit
// reads as the last line (199) since the latest adapter changes; to be investigated, not hidden.
TEST_F(QtEditControls, ScrollingAndRectangles) {
    QTextEdit edit;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString("line%1 word").arg(i);
    edit.setPlainText(lines.join('\n'));
    edit.resize(400, 300);
    edit.show();
    QApplication::processEvents();
    TQtTextEditRichEdit rich(&edit);
    auto parser = CreateParserForControl(&rich);
    ASSERT_TRUE(dynamic_cast<TCustomRichEditParser*>(parser.get()));
    EXPECT_EQ(rich.FirstVisibleLine(), 0);

    std::string w;
    for (int i = 0; i < 2 * 120 + 1; ++i)
        parser->GetNextWord(w);
    ASSERT_EQ(w, "line120");
    parser->SelectWord();
    parser->ScrollToWord();
    const int first = rich.FirstVisibleLine();
    EXPECT_GT(first, 100);
    EXPECT_LE(first, 120);
    TRect word, control;
    parser->GetWordRect(word);
    parser->GetControlRect(control);
    EXPECT_GE(word.Top, control.Top);
    EXPECT_LT(word.Top, control.Bottom);
    EXPECT_GT(word.Right, word.Left);

    rich.LineScroll(-1000);
    EXPECT_EQ(rich.FirstVisibleLine(), 0);
    EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
    rich.LineScroll(10);
    EXPECT_EQ(rich.FirstVisibleLine(), 10);
    rich.LineScroll(100000);
    EXPECT_EQ(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
}

TEST_F(QtEditControls, PlainTextEdit) {
    QPlainTextEdit edit;
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString("row%1 and a longer tail of words").arg(i);
    edit.setPlainText(lines.join('\n'));
    edit.resize(160, 200);
    edit.show();
    QApplication::processEvents();
    TQtPlainTextEditMemo memo(&edit);
    EXPECT_GT(memo.LineCount(), 100);
    ExpectLinesTileTheText(memo);
    auto parser = CreateParserForControl(&memo);
    ASSERT_EQ(typeid(*parser), typeid(TCustomMemoParser));
    EXPECT_EQ(Words(*parser), StringWords(memo.Text()));

    memo.LineScroll(7);
    EXPECT_EQ(memo.FirstVisibleLine(), 7);
    memo.SetSelStart(4);
    memo.SetSelLength(5);
    EXPECT_EQ(memo.SelText(), " and ");
    memo.ReplaceSel("-", false);
    EXPECT_TRUE(edit.toPlainText().startsWith("row0-a longer"));
    EXPECT_TRUE(edit.document()->isUndoAvailable());
    ExpectLinesTileTheText(memo);
    ExpectSameAsFresh(memo, &edit);
    edit.resize(400, 200);
    QApplication::processEvents();
    ExpectSameAsFresh(memo, &edit);
}

TEST_F(QtEditControls, LineEdit) {
    QLineEdit edit("hello wrld again");
    edit.resize(300, 30);
    edit.show();
    TQtLineEdit control(&edit);
    auto parser = CreateParserForControl(&control);
    ASSERT_EQ(typeid(*parser), typeid(TCustomEditParser));
    std::string w;
    parser->GetNextWord(w);
    parser->GetNextWord(w);
    ASSERT_EQ(w, "wrld");
    parser->SelectWord();
    EXPECT_EQ(control.SelStart(), 6);
    EXPECT_EQ(control.SelLength(), 4);
    TRect r;
    parser->GetWordRect(r);
    EXPECT_GT(r.Right, r.Left);
    parser->ReplaceWord("world");
    EXPECT_EQ(edit.text(), "hello world again");
    EXPECT_TRUE(edit.isUndoAvailable());
    parser->GetNextWord(w);
    EXPECT_EQ(w, "again");
    EXPECT_LT(control.PosFromChar(0).X, control.PosFromChar(5).X);
}

TEST_F(QtEditControls, GoneWidgetIsAnEmptyControl) {
    auto edit = std::make_unique<QTextEdit>();
    edit->setPlainText("some text");
    TQtTextEditMemo memo(edit.get());
    EXPECT_EQ(memo.LineCount(), 1);
    edit.reset();
    EXPECT_EQ(memo.LineCount(), 0);
    EXPECT_EQ(memo.Text(), "");
    memo.ReplaceSel("x", false);
    TCustomMemoParser parser(&memo);
    EXPECT_EQ(Words(parser), Strings{});
}
