#include "app/recovery/recoverykeeper.h"

#include "app/formats/rtf/rtfwriter.h"
#include "app/recovery/recoveryfolder.h"
#include "platform/qt/qtfiles.h"

#include <QDir>
#include <QSocketNotifier>
#include <QTextDocument>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Longer than any copy takes; a child still running then is stuck (on a lock another thread of
// the parent held at the fork) and is killed.
constexpr int ChildTimeoutMs = 120000;

// In the child: the copy, then _exit. An error goes to `pipe` as text.
[[noreturn]] void WriteCopyInChild(pid_t parent, const std::function<QByteArray()>& documentRtf,
                                   const QString& headerPath, const QByteArray& header,
                                   const QString& rtfPath, int pipe) {
    // A child of a killed Wren ends with it (the last complete copy stays), and one that is
    // stuck ends by itself: it must never keep the copy's lock from the next start. A parent
    // killed before the request took effect is seen as a new parent.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    ::alarm(ChildTimeoutMs / 1000);
    int status = 0;
    try {
        const QByteArray rtf = documentRtf();
        // Our own folder's files: a link put in their place is replaced, never followed.
        const TAtomicWriteOptions own{false, false};
        WriteFileAtomic(headerPath, header, own);
        WriteFileAtomic(rtfPath, rtf, own);
    } catch (const std::exception& error) {
        const std::string_view text = *error.what() ? error.what() : "write error";
        [[maybe_unused]] const ssize_t n =
            ::write(pipe, text.data(), std::min<size_t>(text.size(), 4000));
        status = 1;
    }
    ::_exit(status); // no destructors, no atexit handlers: they belong to the parent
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
    FChildTimeout.setSingleShot(true);
    FChildTimeout.setInterval(ChildTimeoutMs);
    connect(&FChildTimeout, &QTimer::timeout, this, [this] {
        if (FChild > 0) ::kill(FChild, SIGKILL);
    });
    connect(FDocument, &QTextDocument::contentsChanged, this, &TRecoveryKeeper::DocumentChanged);
    // Changes outside the text (the page setup) only mark the document modified.
    connect(FDocument, &QTextDocument::modificationChanged, this,
            &TRecoveryKeeper::DocumentChanged);
}

TRecoveryKeeper::~TRecoveryKeeper() {
    FWriteAgain = false;
    FinishChild(true);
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
    if (FChild > 0) {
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
    TRecoveryHeader header{DocumentName ? DocumentName() : QStringLiteral("untitled"),
                           QDateTime::currentDateTimeUtc(), std::nullopt};
    // What the named file is now: a recovered copy is saved there without a question only
    // while the file is still the same.
    if (QDir::isAbsolutePath(header.Name) && !(NameNeedsAsking && NameNeedsAsking()))
        header.File = StampOfFile(header.Name);
    const QByteArray headerBytes = EncodeRecoveryHeader(header);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0 || ::fcntl(pipe[0], F_SETFL, O_NONBLOCK) != 0) {
        ChildEnded(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const auto rtf = DocumentRtf ? DocumentRtf : [this] { return WriteRtf(*FDocument); };
        WriteCopyInChild(parent, rtf, FCopy->HeaderPath(), headerBytes, FCopy->RtfPath(), pipe[1]);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        ChildEnded(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    FChild = child;
    FChildPipe = pipe[0];
    FChildError.clear();
    FChildNotifier = std::make_unique<QSocketNotifier>(FChildPipe, QSocketNotifier::Read);
    connect(FChildNotifier.get(), &QSocketNotifier::activated, this,
            [this] { FinishChild(false); });
    FChildTimeout.start();
}

void TRecoveryKeeper::FinishChild(bool block) {
    while (FChild > 0) {
        char buffer[512];
        const ssize_t n = ::read(FChildPipe, buffer, sizeof buffer);
        if (n > 0) {
            FChildError.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            if (!block) return; // woken early; the notifier calls again
            pollfd wait{FChildPipe, POLLIN, 0};
            ::poll(&wait, 1, -1);
            continue;
        }
        // End of file: the child has ended (or closed the pipe on its way out).
        FChildNotifier.reset();
        FChildTimeout.stop();
        ::close(FChildPipe);
        FChildPipe = -1;
        int status = 0;
        while (::waitpid(FChild, &status, 0) < 0 && errno == EINTR) {
        }
        FChild = -1;
        QString error = QString::fromUtf8(FChildError);
        if (error.isEmpty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            error = tr("the writing process failed");
        ChildEnded(error);
        return;
    }
}

void TRecoveryKeeper::ChildEnded(const QString& error) {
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
    while (FChild > 0)
        FinishChild(true);
}

void TRecoveryKeeper::Discard() {
    FIdleTimer.stop();
    FMaxTimer.stop();
    FWriteAgain = false;
    // A write still running would put the files back after their removal.
    FinishChild(true);
    if (FCopy) FCopy->Remove();
    FCopy.reset();
}

void TRecoveryKeeper::Adopt(std::unique_ptr<TRecoveryCopy> copy) {
    Discard();
    FCopy = std::move(copy);
}
