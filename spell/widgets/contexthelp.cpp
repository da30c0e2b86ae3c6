/*
 * Gives the controls of a dialog their help topics and opens the right one on request. The topic
 * number is stored as a dynamic property on the control itself, so no table has to follow controls
 * being created or destroyed. One event filter serves both routes: F1 reaches it through the
 * dialog, a "What's This" pick through the control, and both end in ShowHelpFor.
 */
#include "spell/widgets/contexthelp.h"

#include "platform/application.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QWhatsThis>

namespace {
const char* const kHelpContextProperty = "wrenHelpContext";
}

TContextHelp::TContextHelp(QDialog* dialog, std::function<void()> fallback)
    : QObject(dialog), FDialog(dialog), FFallback(std::move(fallback)) {
    dialog->installEventFilter(this);
}

void TContextHelp::SetContext(QWidget* control, int context) {
    control->setProperty(kHelpContextProperty, context);
    // A "What's This" text lets the title-bar help mode pick the control; the filter turns the
    // pick into the control's help topic.
    control->setWhatsThis(context ? QStringLiteral("%1").arg(context) : QString());
    // Taking the filter off first covers context 0 and keeps a repeated call from depending on the
    // earlier state.
    control->removeEventFilter(this);
    if (context) control->installEventFilter(this);
}

int TContextHelp::ContextOf(const QWidget* control) {
    return control ? control->property(kHelpContextProperty).toInt() : 0;
}

void TContextHelp::ClearAll() {
    for (QWidget* control : FDialog->findChildren<QWidget*>())
        if (ContextOf(control)) SetContext(control, 0);
}

void TContextHelp::ShowHelpFor(QWidget* control) {
    if (int context = ContextOf(control))
        Application().HelpContext(context);
    else if (FFallback)
        FFallback();
}

bool TContextHelp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FDialog) {
        if (event->type() == QEvent::EnterWhatsThisMode) {
            QWhatsThis::enterWhatsThisMode();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            // With no focused control this passes null, which counts as topic 0 and leads to the
            // fallback.
            ShowHelpFor(FDialog->focusWidget());
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::WhatsThis) {
        QWhatsThis::leaveWhatsThisMode();
        ShowHelpFor(qobject_cast<QWidget*>(watched));
        return true;
    }
    return false;
}
