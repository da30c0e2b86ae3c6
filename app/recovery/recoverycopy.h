#pragma once
// One recovery copy in the recovery folder, as three files named by the copy's id:
//   <id>.rtf     the whole document as RTF, exactly as Save would write it
//   <id>.header  a small JSON object: "name" (the document's file name or "untitled") and "time"
//                (when the copy was written, ISO 8601 UTC); written before the RTF
//   <id>.lock    never replaced; the process that keeps the copy holds an flock on it for as long
//                as it runs, and the kernel releases it when the process dies (kill -9 included).
// A copy whose lock can be taken belongs to no running Wren: it is left from a crash or a kill.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct TRecoveryHeader {
    QString Name;   // the document's file name, or "untitled"
    QDateTime Time; // when the copy was written
};

QByteArray EncodeRecoveryHeader(const TRecoveryHeader& header);
// Nothing when the bytes are not a header.
std::optional<TRecoveryHeader> DecodeRecoveryHeader(const QByteArray& data);

// A new id, unique among the copies of all processes: the process id and random bits.
QString NewRecoveryId();

class TRecoveryCopy {
public:
    TRecoveryCopy(QString folder, QString id);
    ~TRecoveryCopy(); // releases the lock; the files stay
    TRecoveryCopy(const TRecoveryCopy&) = delete;
    TRecoveryCopy& operator=(const TRecoveryCopy&) = delete;

    const QString& Id() const { return FId; }
    QString RtfPath() const;
    QString HeaderPath() const;
    QString LockPath() const;

    // Takes the copy's lock (creating the lock file); false when another living process holds it
    // or the lock file cannot be made.
    bool Lock();
    bool Locked() const { return FLockFd >= 0; }
    void Release();
    // Deletes the copy's files, the lock file last, and releases the lock.
    void Remove();

    // The header as found by FindOrphanCopies.
    TRecoveryHeader Header;

private:
    QString FFolder;
    QString FId;
    int FLockFd = -1;
};

// The copies in `folder` that no running process keeps, each locked by this process now (so a
// second Wren starting at the same moment does not offer them too), oldest first. Leftovers that
// hold no document (a header without its RTF) are removed on the way.
std::vector<std::unique_ptr<TRecoveryCopy>> FindOrphanCopies(const QString& folder);
