#include "app/recovery/recoverykeeper.h"

#include "app/formats/rtf/rtfwriter.h"
#include "app/recovery/recoveryfolder.h"
#include "platform/qt/qtfiles.h"

#include <QTextDocument>
#include <QThread>
#include <exception>

TRecoveryDelays RecoveryDelaysFromEnvironment() {
    TRecoveryDelays delays;
    const QStringList parts = qEnvironmentVariable("WREN_RECOVERY_DELAYS").split(QLatin1Char(','));
    if (parts.size() == 2) {
        bool idleOk = false;
        bool maxOk = false;
        const int idle = parts[0].toInt(&idleOk);
        const int max = parts[1].toInt(&maxOk);
        if (idleOk && maxOk && idle > 0 && max > 0) delays = {idle, max};
    }
    return delays;
}

namespace {

// A copy of the document that the worker thread may own. QTextDocument::clone carries the text,
// formats, resources (pictures) and page size; the document's own properties (page setup, the
// picture counter) are copied here.
QTextDocument* CloneDocument(const QTextDocument& document) {
    QTextDocument* clone = document.clone();
    for (const QByteArray& name : document.dynamicPropertyNames())
        clone->setProperty(name.constData(), document.property(name.constData()));
    return clone;
}

} // namespace

TRecoveryKeeper::TRecoveryKeeper(QTextDocument* document, QString folder, TRecoveryDelays delays,
                                 QObject* parent)
    : QObject(parent), FDocument(document), FFolder(std::move(folder)) {
    FIdleTimer.setSingleShot(true);
    FIdleTimer.setInterval(delays.IdleMs);
    FMaxTimer.setSingleShot(true);
    FMaxTimer.setInterval(delays.MaxMs);
    connect(&FIdleTimer, &QTimer::timeout, this, &TRecoveryKeeper::WriteNow);
    connect(&FMaxTimer, &QTimer::timeout, this, &TRecoveryKeeper::WriteNow);
    connect(FDocument, &QTextDocument::contentsChanged, this, &TRecoveryKeeper::DocumentChanged);
    // Changes outside the text (the page setup) only mark the document modified.
    connect(FDocument, &QTextDocument::modificationChanged, this,
            &TRecoveryKeeper::DocumentChanged);
}

TRecoveryKeeper::~TRecoveryKeeper() {
    JoinWorker();
}

void TRecoveryKeeper::DocumentChanged() {
    if (!FDocument->isModified()) return;
    FIdleTimer.start();
    if (!FMaxTimer.isActive()) FMaxTimer.start();
}

void TRecoveryKeeper::WriteNow() {
    FIdleTimer.stop();
    FMaxTimer.stop();
    if (!FDocument->isModified()) {
        // Saved, or undone back to what the file holds: nothing to recover.
        Discard();
        return;
    }
    if (FWorker) {
        FWriteAgain = true;
        return;
    }
    StartWrite();
}

void TRecoveryKeeper::StartWrite() {
    if (!FCopy) {
        auto copy = std::make_unique<TRecoveryCopy>(FFolder, NewRecoveryId());
        if (!EnsureRecoveryFolder(FFolder) || !copy->Lock()) {
            if (!FWarned && OnWriteFailed) OnWriteFailed(tr("cannot create %1").arg(FFolder));
            FWarned = true;
            return;
        }
        FCopy = std::move(copy);
    }
    const TRecoveryHeader header{DocumentName ? DocumentName() : QStringLiteral("untitled"),
                                 QDateTime::currentDateTimeUtc()};
    // Cloning is the interface thread's only share of the work; serialising the clone and the
    // two synced writes happen on the worker.
    QTextDocument* clone = CloneDocument(*FDocument);
    const QString headerPath = FCopy->HeaderPath();
    const QString rtfPath = FCopy->RtfPath();
    const QByteArray headerBytes = EncodeRecoveryHeader(header);
    auto result = std::make_shared<QString>();
    FResult = result;
    FWorker = QThread::create([clone, headerPath, rtfPath, headerBytes, result] {
        std::unique_ptr<QTextDocument> document(clone);
        try {
            const QByteArray rtf = WriteRtf(*document);
            document.reset();
            WriteFileAtomic(headerPath, headerBytes);
            WriteFileAtomic(rtfPath, rtf);
        } catch (const std::exception& error) {
            *result = QString::fromUtf8(error.what());
            if (result->isEmpty()) *result = QStringLiteral("write error");
        }
    });
    clone->moveToThread(FWorker); // the worker deletes it
    // A finished signal still queued from a write that Discard already joined must not take
    // the next write for its own.
    const quint64 generation = ++FGeneration;
    connect(FWorker, &QThread::finished, this, [this, generation] {
        if (generation == FGeneration) WriteFinished();
    });
    FWorker->start(QThread::LowPriority);
}

void TRecoveryKeeper::JoinWorker() {
    if (!FWorker) return;
    FWorker->wait();
    delete FWorker;
    FWorker = nullptr;
}

void TRecoveryKeeper::WriteFinished() {
    if (!FWorker) return; // already joined by Discard or WaitForWrite
    JoinWorker();
    const QString error = FResult ? *FResult : QString();
    FResult.reset();
    if (error.isEmpty()) {
        FWarned = false;
    } else if (!FWarned) {
        FWarned = true;
        if (OnWriteFailed) OnWriteFailed(error);
    }
    if (FWriteAgain) {
        FWriteAgain = false;
        WriteNow();
    }
}

void TRecoveryKeeper::WaitForWrite() {
    while (FWorker) {
        FWorker->wait();
        WriteFinished();
    }
}

void TRecoveryKeeper::Discard() {
    FIdleTimer.stop();
    FMaxTimer.stop();
    FWriteAgain = false;
    // A write still running would put the files back after their removal.
    JoinWorker();
    FResult.reset();
    if (FCopy) FCopy->Remove();
    FCopy.reset();
}

void TRecoveryKeeper::Adopt(std::unique_ptr<TRecoveryCopy> copy) {
    Discard();
    FCopy = std::move(copy);
}
