#pragma once
// The offer made at start-up when recovery copies from an earlier run exist: each copy's
// document name and time, and Recover (open it), Discard (delete it) and Later (keep them all for
// the next start).

#include "app/recovery/recoverycopy.h"

#include <QDialog>
#include <vector>

class QListWidget;

enum class TRecoveryAction { Recover, Discard, Later };

struct TRecoveryAnswer {
    TRecoveryAction Action = TRecoveryAction::Later;
    int Index = 0; // the copy recovered or discarded
};

// One line of the offer's list: the name and the local time.
QString RecoveryCopyLabel(const TRecoveryHeader& header);

class TRecoveryDialog : public QDialog {
    Q_OBJECT

public:
    TRecoveryDialog(QWidget* parent, const std::vector<TRecoveryHeader>& copies);
    TRecoveryAnswer Answer() const { return FAnswer; }

private:
    void Finish(TRecoveryAction action);

    QListWidget* FList = nullptr;
    TRecoveryAnswer FAnswer;
};

// Shows the dialog modally; closing it answers Later.
TRecoveryAnswer AskRecovery(QWidget* parent, const std::vector<TRecoveryHeader>& copies);
