#pragma once
// Context help for a dialog: a control may carry a help topic. F1 opens the topic of the focused
// control, and a control picked in the title bar's "What's This" mode opens its own.

#include <QObject>
#include <functional>

class QDialog;
class QEvent;
class QWidget;

class TContextHelp : public QObject {
public:
    // fallback runs when the control asked about has no topic; it may be empty.
    explicit TContextHelp(QDialog* dialog, std::function<void()> fallback = {});

    // context 0 takes the control's topic away.
    void SetContext(QWidget* control, int context);
    // The control's topic (0: none).
    static int ContextOf(const QWidget* control);
    // Takes the topics off every control of the dialog.
    void ClearAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHelpFor(QWidget* control);

    QDialog* FDialog;
    std::function<void()> FFallback;
};
