// The view of the document: zoom (kept in wren26.ini) and the status bar's word and character
// count of the document or the selection.

#include "app/window/formstorage.h"
#include "app/window/umain.h"
#include "app/window/wordcount.h"
#include "platform/inifile.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <exception>

namespace {

constexpr const char* ViewSection = "View";
constexpr int ZoomStep = 10;

QString SettingsFile() {
    return QString::fromStdString(SettingsFilePath("wren26.ini"));
}

} // namespace

void Tzmainform::CreateWordCountAndZoom() {
    FWordCount = std::make_unique<TWordCount>(RichEdit1->document());
    connect(FWordCount.get(), &TWordCount::Changed, this, [this] { UpdateWordCount(); });
    // A selection shows its own count; moving it is counted once the events of the move are done.
    auto* selectionTimer = new QTimer(this);
    selectionTimer->setSingleShot(true);
    selectionTimer->setInterval(0);
    connect(selectionTimer, &QTimer::timeout, this, [this] { UpdateWordCount(); });
    connect(RichEdit1, &QTextEdit::selectionChanged, selectionTimer, qOverload<>(&QTimer::start));
    UpdateWordCount();

    try {
        const TIniFile ini(SettingsFile().toStdString());
        RichEdit1->SetZoom(ini.ReadInteger(ViewSection, "Zoom", 100));
    } catch (const std::exception&) {
        // No settings to read: the text shows at its size.
    }
}

void Tzmainform::UpdateWordCount() {
    const QTextCursor selection = RichEdit1->textCursor();
    TTextCount count;
    if (selection.hasSelection())
        count = CountText(selection.selectedText());
    else
        count = FWordCount->Total();
    const QLocale locale;
    const QString words =
        count.Words == 1 ? tr("1 word") : tr("%1 words").arg(locale.toString(count.Words));
    const QString characters = count.Characters == 1
                                   ? tr("1 character")
                                   : tr("%1 characters").arg(locale.toString(count.Characters));
    WordCountLabel->setText(selection.hasSelection()
                                ? tr("Selection: %1, %2").arg(words, characters)
                                : tr("%1, %2").arg(words, characters));
}

void Tzmainform::SetZoom(int percent) {
    RichEdit1->SetZoom(percent);
    StatusBar1->showMessage(tr("Zoom %1%").arg(RichEdit1->Zoom()), 2000);
    try {
        TIniFile ini(SettingsFile().toStdString());
        ini.WriteInteger(ViewSection, "Zoom", RichEdit1->Zoom());
    } catch (const std::exception&) {
        // Kept for this run; the next change tries again.
    }
}

void Tzmainform::ZoomIn1Click() {
    SetZoom(RichEdit1->Zoom() + ZoomStep);
}

void Tzmainform::ZoomOut1Click() {
    SetZoom(RichEdit1->Zoom() - ZoomStep);
}

void Tzmainform::ZoomReset1Click() {
    SetZoom(100);
}
