// The Font dialog itself: what it preselects, what OK on it untouched returns, and its keys.

#include "app/dialogs/fontdialog.h"
#include "rxrichedit_helpers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QListView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

bool Installed(const QString& family) {
    return QFontDatabase::families().contains(family);
}

TEST(FontDialogBox, OkOnTheDialogAsItOpenedReturnsWhatItWasGiven) {
    EnsureApplication();
    struct TCase {
        const char* Family;
        bool Bold;
        bool Italic;
        int Points;
        QColor Color;
    };
    const TCase cases[] = {
        {"DejaVu Sans", false, false, 12, Qt::black}, // lists "Oblique" before "Book"
        {"DejaVu Sans", true, false, 10, QColor(128, 0, 0)},
        {"DejaVu Sans", false, true, 13, QColor(1, 2, 3)}, // a size between steps, a colour of its own
        {"DejaVu Serif", true, true, 7, Qt::black},
        {"MS Sans Serif", false, false, 8, Qt::black}, // not installed: shown as something near
    };
    for (const TCase& c : cases) {
        if (!Installed(c.Family) && QString(c.Family).startsWith("DejaVu")) continue;
        SCOPED_TRACE(c.Family);
        TFontDialogBox box;
        TFontChoice given;
        given.Font = QFont(c.Family);
        given.Font.setPointSize(c.Points);
        given.Font.setBold(c.Bold);
        given.Font.setItalic(c.Italic);
        given.Color = c.Color;
        box.SetChoice(given);
        const QFont shown = box.FontChooser()->currentFont();
        if (Installed(c.Family)) {
            EXPECT_EQ(shown.italic(), c.Italic) << shown.styleName().toStdString();
            EXPECT_EQ(shown.bold(), c.Bold) << shown.styleName().toStdString();
        }
        const TFontChoice back = box.Choice();
        EXPECT_EQ(back.Font.family(), given.Font.family());
        EXPECT_EQ(back.Font.bold(), c.Bold);
        EXPECT_EQ(back.Font.italic(), c.Italic);
        EXPECT_EQ(back.Font.pointSize(), c.Points);
        EXPECT_EQ(back.Color, c.Color);
    }
}

// Enter in the font list is OK, Escape is Cancel, for the whole dialog; the chooser stays in it,
// so the next Font dialog is whole too.
TEST(FontDialogBox, EnterAndEscapeAnswerTheWholeDialog) {
    EnsureApplication();
    const struct {
        int Key;
        int Result;
    } keys[] = {{Qt::Key_Return, QDialog::Accepted},
                {Qt::Key_Enter, QDialog::Accepted},
                {Qt::Key_Escape, QDialog::Rejected}};
    for (const auto& k : keys) {
        TFontDialogBox box;
        TFontChoice given;
        given.Font = QFont(QStringLiteral("DejaVu Sans"));
        box.SetChoice(given);
        QListView* families = box.FontChooser()->findChild<QListView*>();
        ASSERT_NE(families, nullptr);
        QTimer::singleShot(0, &box, [&] {
            families->setFocus();
            QKeyEvent press(QEvent::KeyPress, k.Key, Qt::NoModifier);
            QApplication::sendEvent(families, &press);
            // A dialog still open after the key would hold the test: it is closed as Cancel
            // with a result the test does not expect.
            QTimer::singleShot(500, &box, [&] { box.done(42); });
        });
        EXPECT_EQ(box.exec(), k.Result) << k.Key;
        EXPECT_TRUE(box.FontChooser()->isVisibleTo(&box)) << k.Key;
    }
}

} // namespace
