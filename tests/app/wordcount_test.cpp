// The word and character count: of a text, of a document kept up to date through its edits, and
// in the window's status bar.

#include "app/window/wordcount.h"
#include "umain_fixture.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Words are runs between white space, including tabs and no-break spaces, while apostrophes,
// hyphens and '@' do not part them. Spaces count as characters: " two  words " gives 1 + 3 + 2 + 5
// + 1 = 12. A paragraph separator parts words but is not counted, so "line" and "next" make 8.
TEST(CountText, CountsWordsBetweenSpacesAndCharactersWithoutObjects) {
    const struct {
        QString text;
        qint64 words;
        qint64 characters;
    } cases[] = {
        {"", 0, 0},
        {"   ", 0, 3},
        {"one", 1, 3},
        {" two  words ", 2, 12},
        {"tab\tand\u00a0nbsp", 3, 12},
        {"don't e-mail a@b.com", 3, 20},
        {"pic\uFFFCture", 2, 7}, // a picture between letters parts them and is no character
        {"line\u2029next", 2, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TTextCount count = CountText(c.text);
        EXPECT_EQ(count.Words, c.words);
        EXPECT_EQ(count.Characters, c.characters);
    }
}

// The running count always equals a count of the whole text, whatever the edits: typing,
// paragraph breaks made and removed, deletions across paragraphs, edit blocks, undo and redo.
TEST(WordCount, FollowsEveryKindOfEditExactly) {
    TestApplication();
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("alpha beta\ngamma delta epsilon\n\nzeta"));
    // Attached after the text is set, so the counter has to start from what the document already
    // holds.
    TWordCount counter(&doc);
    // The fixed seed repeats the same edits on every run, so a failing step number can be
    // reproduced.
    QRandomGenerator random(19);
    const QString pieces[] = {"x", " ", "word ", "\n", "two words\nand more", "", "\u2029a"};
    for (int step = 0; step < 400; ++step) {
        QTextCursor cursor(&doc);
        // characterCount() includes the closing paragraph separator, so one less is the last valid
        // cursor position.
        const int length = doc.characterCount() - 1;
        const int at = int(random.bounded(length + 1));
        cursor.setPosition(at);
        const int action = int(random.bounded(5));
        if (action == 0) {
            // Selects at most 11 characters and stops at the end of the text, since a position
            // beyond it is not valid.
            cursor.setPosition(std::min(length, at + int(random.bounded(12))),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else if (action == 1 && doc.isUndoAvailable()) {
            doc.undo();
        } else if (action == 2 && doc.isRedoAvailable()) {
            doc.redo();
        } else if (action == 3) {
            // Both insertions form one edit and one undo step, although they may lie far apart.
            cursor.beginEditBlock();
            cursor.insertText(pieces[random.bounded(7)]);
            cursor.setPosition(int(random.bounded(doc.characterCount())));
            cursor.insertText(QStringLiteral("\nblock "));
            cursor.endEditBlock();
        } else {
            cursor.insertText(pieces[random.bounded(7)]);
        }
        // Checking only every seventh step lets several edits pile up between two calls of
        // Total().
        if (step % 7 == 0 || step == 399) {
            // Each break becomes a space, which parts words and counts as one character.
            const TTextCount expected = CountText(doc.toPlainText().replace('\n', ' '));
            const TTextCount counted = counter.Total();
            ASSERT_EQ(counted.Words, expected.Words) << "step " << step;
            // The running count leaves out paragraph breaks, so they are added back: "a" and "b"
            // in two paragraphs give 2 + 2 - 1 = 3, as "a b" does.
            ASSERT_EQ(counted.Characters + doc.blockCount() - 1, expected.Characters)
                << "step " << step;
        }
    }
    doc.clear();
    EXPECT_EQ(counter.Total().Words, 0);
    EXPECT_EQ(counter.Total().Characters, 0);
}

TEST_F(MainWindowTest, StatusBarCountsTheDocumentOrTheSelectionAsTheUserTypes) {
    Show();
    Type("Hello big world");
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->WordCountLabel->text(), "3 words, 15 characters");
    Form->RichEdit1->SetSelection(6, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->WordCountLabel->text(), "Selection: 1 word, 3 characters");
    // Drops the selection and puts the caret at the end; otherwise typing would replace "big". Six
    // more characters make 21.
    Form->RichEdit1->SetSelStart(15);
    Type(" again");
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->WordCountLabel->text(), "4 words, 21 characters");
    // Queued beforehand, because the question about saving is asked while New runs.
    Script->MessageAnswers.push_back(TModalResult::mrNo); // not saved
    Form->New1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->WordCountLabel->text(), "0 words, 0 characters");
}

} // namespace
