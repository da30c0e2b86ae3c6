#pragma once
// One recovery copy in the recovery folder, as three files named by the copy's id:
//   <id>.rtf     the whole document as RTF, exactly as Save would write it
//   <id>.header  a small JSON object: "name" (the document's file name or "untitled"), "time"
//                (when the copy was written, ISO 8601 UTC) and "file" (what the named file was
//                then: its identity, size and time, or that it did not exist); written before
//                the RTF
//   <id>.lock    never replaced; the process that keeps the copy holds an flock on it for as long
//                as it runs, and the kernel releases it when the process dies (kill -9 included).
// A copy whose lock can be taken belongs to no running Wren: it is left from a crash or a kill.
// The folder is the user's, but what it holds is read as untrusted: links are never followed,
// only regular files are read, and a folder of thousands of copies costs no descriptor per copy.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// What a file was at a moment: enough to tell that it has been replaced or changed since.
struct TFileStamp {
    bool Exists = false;
    quint64 Device = 0, Inode = 0, Size = 0;
    qint64 ModifiedNs = 0;
    bool operator==(const TFileStamp&) const = default;
};
// The stamp of the file at `path` now (links followed, as a save would).
TFileStamp StampOfFile(const QString& path);

struct TRecoveryHeader {
    QString Name;   // the document's file name, or "untitled"
    QDateTime Time; // when the copy was written
    std::optional<TFileStamp> File; // the named file when the copy was written
};

// Whether the document of a copy may be saved to its name without asking: the name is an
// absolute path and the file there is as it was when the copy was written.
bool NamedFileUnchanged(const TRecoveryHeader& header);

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
    // or the lock file cannot be made or is not a regular file of ours.
    bool Lock();
    bool Locked() const { return FLockFd >= 0; }
    void Release();
    // Deletes the copy's files, the lock file last, and releases the lock.
    void Remove();

    // The copy's document; raises EReadError when it is not a regular file (a link is refused)
    // or cannot be read.
    QByteArray ReadDocument() const;

    // The header as found by FindOrphanCopies.
    TRecoveryHeader Header;

private:
    QString FFolder;
    QString FId;
    int FLockFd = -1;
};

// How many copies are offered at once; the older ones wait for a later start.
constexpr size_t MaxOfferedCopies = 20;

// The newest copies in `folder`, at most `most`, that no running process keeps, each locked by
// this process now (so a second Wren starting at the same moment does not offer them too),
// oldest first. Only those are locked and held; the others are looked at without a descriptor
// kept. Copies whose document is a link or not a regular file are never offered. Leftovers that
// hold no document (a header without its RTF) are removed on the way, a bounded number a time.
std::vector<std::unique_ptr<TRecoveryCopy>> FindOrphanCopies(const QString& folder,
                                                             size_t most = MaxOfferedCopies);
