#pragma once
// TRecoveryKeeper keeps a recovery copy of one document while it has unsaved changes: a few
// seconds after the last change, and at the latest a fixed time after the first change not yet
// in a copy, so typing that never pauses is still kept. The copy is removed by
// Discard (after a save, or when the document is given up) and when a check finds the
// document unmodified.
//
// The copy is serialised in a child process forked for it: the child sees the document exactly as
// it was at the fork (copy-on-write) and the interface thread pays only for the fork. Cloning
// the document for a worker thread was tried and costs more than serialising it (seconds on a
// book-length document), and the writer cannot be sliced. The child touches nothing but the
// document and its own files, and ends with _exit; one that does not end in time is killed.

#include "app/recovery/recoverycopy.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QTextDocument;
class QSocketNotifier;

struct TRecoveryDelays {
    int IdleMs = 3000;  // after the last change
    int MaxMs = 25000;  // after the first change not in a copy: with the write's own time it
                        // stays under the 30 seconds of typing a kill may cost at most
};

// The delays, which only tests shorten: WREN_RECOVERY_DELAYS="IDLE_MS,MAX_MS".
TRecoveryDelays RecoveryDelaysFromEnvironment();

class TRecoveryKeeper : public QObject {
    Q_OBJECT

public:
    TRecoveryKeeper(QTextDocument* document, QString folder, TRecoveryDelays delays,
                    QObject* parent = nullptr);
    // Waits for a write in progress; the copy stays (the window discards it on a normal close).
    ~TRecoveryKeeper() override;

    // The name the copy's header gives the document.
    std::function<QString()> DocumentName;
    // True while a save to that name would need asking first (so no copy vouches for the file).
    std::function<bool()> NameNeedsAsking;
    // The document as a save would write it (called in the child); plain WriteRtf when unset.
    std::function<QByteArray()> DocumentRtf;
    // Called when a copy cannot be written, once until a later copy succeeds again.
    std::function<void(const QString& error)> OnWriteFailed;

    // Writes a copy now if the document is modified (removes the copy if it is not). A write
    // already running is followed by another one when it ends.
    void WriteNow();
    // Removes the copy and forgets pending writes.
    void Discard();
    // Makes a copy found at start-up this document's copy (after it has been recovered), so the
    // recovered text is never without a copy.
    void Adopt(std::unique_ptr<TRecoveryCopy> copy);

    bool HasCopy() const { return FCopy != nullptr; }
    const TRecoveryCopy* Copy() const { return FCopy.get(); }
    // Blocks until the write in progress has ended and its result is handled.
    void WaitForWrite();

private:
    void DocumentChanged();
    void StartWrite();
    void WriteFinished();
    // Collects the child's result: waits for it when `block`, else only when it has ended.
    void FinishChild(bool block);
    void ChildEnded(const QString& error);

    QTextDocument* FDocument;
    QString FFolder;
    QTimer FIdleTimer;
    QTimer FMaxTimer;
    std::unique_ptr<TRecoveryCopy> FCopy;
    int FChild = -1;                  // the writing process, if any
    int FChildPipe = -1;              // its error message, then end of file when it ends
    QByteArray FChildError;
    std::unique_ptr<QSocketNotifier> FChildNotifier;
    QTimer FChildTimeout;
    bool FWriteAgain = false;
    bool FWarned = false;
};
