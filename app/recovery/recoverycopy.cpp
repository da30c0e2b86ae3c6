/*
 * Finds copies whose owning process is gone and turns their small JSON headers into records the
 * caller can offer. FindOrphanCopies lists the folder first, then locks the promising ids and
 * reads their headers, so a file is trusted as abandoned only once its flock is held. A header's
 * file stamp goes out through EncodeRecoveryHeader and back through DecodeRecoveryHeader, and
 * NamedFileUnchanged compares it with a fresh StampOfFile. Damaged header parts lead to weaker
 * answers, such as no stamp or no time, instead of losing the document.
 */
#include "app/recovery/recoverycopy.h"

#include "app/formats/documentread.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ids this program makes; anything else in the folder is not touched.
bool IsRecoveryId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,10}-[0-9a-f]{16}$"));
    return pattern.match(id).hasMatch();
}

// A header is a line of JSON; anything much larger is not one.
constexpr size_t MaxHeaderBytes = 64 * 1024;
// Leftovers without a document removed at one start; the rest go at later ones.
constexpr int MaxLeftoversRemoved = 64;

qint64 ModifiedNs(const struct stat& st) {
    // Seconds are widened before multiplying so the sum is formed in 64 bits: 5 s and 20 ns give
    // 5000000020.
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

QJsonObject EncodeStamp(const TFileStamp& stamp) {
    QJsonObject object;
    object.insert(QStringLiteral("exists"), stamp.Exists);
    if (stamp.Exists) {
        // As text: JSON numbers are doubles, too small for these.
        object.insert(QStringLiteral("dev"), QString::number(stamp.Device));
        object.insert(QStringLiteral("ino"), QString::number(stamp.Inode));
        object.insert(QStringLiteral("size"), QString::number(stamp.Size));
        object.insert(QStringLiteral("mtime"), QString::number(stamp.ModifiedNs));
    }
    return object;
}

std::optional<TFileStamp> DecodeStamp(const QJsonValue& value) {
    // A header without the "file" key arrives here as an undefined value and yields nothing, which
    // differs from a stamp saying that no file existed.
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue exists = object.value(QStringLiteral("exists"));
    if (!exists.isBool()) return std::nullopt;
    TFileStamp stamp;
    if (!exists.toBool()) return stamp;
    stamp.Exists = true;
    bool ok[4] = {};
    stamp.Device = object.value(QStringLiteral("dev")).toString().toULongLong(&ok[0]);
    stamp.Inode = object.value(QStringLiteral("ino")).toString().toULongLong(&ok[1]);
    stamp.Size = object.value(QStringLiteral("size")).toString().toULongLong(&ok[2]);
    stamp.ModifiedNs = object.value(QStringLiteral("mtime")).toString().toLongLong(&ok[3]);
    // One missing or non-text number voids the whole stamp, since a zero left in its place could
    // be compared as if it were real.
    if (!(ok[0] && ok[1] && ok[2] && ok[3])) return std::nullopt;
    return stamp;
}

std::optional<TRecoveryHeader> ReadHeader(const QString& path) {
    const int fd = OpenRegularFile(QFile::encodeName(path).toStdString(), true);
    if (fd < 0) return std::nullopt;
    std::string text;
    bool truncated = false;
    const bool read = ReadDescriptorBounded(fd, MaxHeaderBytes, text, &truncated);
    ::close(fd);
    // A header cut at the limit is rejected whole, not parsed as far as it goes.
    if (!read || truncated) return std::nullopt;
    return DecodeRecoveryHeader(QByteArray(text.data(), qsizetype(text.size())));
}

// The document of a copy as it stands in the folder: only a regular file, never through a link.
bool IsRegularEntry(int dir, const QByteArray& name, struct stat* st = nullptr) {
    struct stat own {};
    if (!st) st = &own;
    // Looked up relative to the open directory, so the answer concerns the folder that was listed
    // even if its path is renamed meanwhile.
    return ::fstatat(dir, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st->st_mode);
}

} // namespace

TFileStamp StampOfFile(const QString& path) {
    TFileStamp stamp;
    struct stat st {};
    // Any failure of stat, not just a missing file, gives the default stamp with Exists false.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.Exists = true;
    stamp.Device = quint64(st.st_dev);
    stamp.Inode = quint64(st.st_ino);
    stamp.Size = quint64(st.st_size);
    stamp.ModifiedNs = ModifiedNs(st);
    return stamp;
}

bool NamedFileUnchanged(const TRecoveryHeader& header) {
    // Without a stamp the answer is no. A name that had no file then and has none now counts as
    // unchanged, because two default stamps are equal.
    return header.File && QDir::isAbsolutePath(header.Name) &&
           StampOfFile(header.Name) == *header.File;
}

QByteArray EncodeRecoveryHeader(const TRecoveryHeader& header) {
    QJsonObject object;
    object.insert(QStringLiteral("name"), header.Name);
    object.insert(QStringLiteral("time"), header.Time.toUTC().toString(Qt::ISODateWithMs));
    if (header.File) object.insert(QStringLiteral("file"), EncodeStamp(*header.File));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<TRecoveryHeader> DecodeRecoveryHeader(const QByteArray& data) {
    const QJsonDocument json = QJsonDocument::fromJson(data);
    if (!json.isObject()) return std::nullopt;
    const QJsonObject object = json.object();
    const QJsonValue name = object.value(QStringLiteral("name"));
    // The name is the one required field; without it the header is refused.
    if (!name.isString() || name.toString().isEmpty()) return std::nullopt;
    // A missing or malformed time stays invalid here and does not reject the header;
    // FindOrphanCopies fills it in.
    QDateTime time =
        QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    return TRecoveryHeader{name.toString(), time, DecodeStamp(object.value(QStringLiteral("file")))};
}

QString NewRecoveryId() {
    const quint64 bits = QRandomGenerator::system()->generate64();
    // The random part is padded to 16 hex digits, as IsRecoveryId demands: process 4211 with bits
    // 255 gives "4211-00000000000000ff".
    return QStringLiteral("%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(bits, 16, 16, QLatin1Char('0'));
}

TRecoveryCopy::TRecoveryCopy(QString folder, QString id)
    : FFolder(std::move(folder)), FId(std::move(id)) {}

TRecoveryCopy::~TRecoveryCopy() {
    Release();
}

QString TRecoveryCopy::RtfPath() const {
    return FFolder + QLatin1Char('/') + FId + QStringLiteral(".rtf");
}

QString TRecoveryCopy::HeaderPath() const {
    return FFolder + QLatin1Char('/') + FId + QStringLiteral(".header");
}

QString TRecoveryCopy::LockPath() const {
    return FFolder + QLatin1Char('/') + FId + QStringLiteral(".lock");
}

bool TRecoveryCopy::Lock() {
    // A second open would get its own flock and conflict with the one already held, so a repeated
    // call must stop here.
    if (Locked()) return true;
    const QByteArray path = QFile::encodeName(LockPath());
    // flock, not a PID in a file: the kernel drops it when the holder dies, however it dies, and
    // a reused PID can never make a dead copy look alive.
    const int fd = ::open(path.constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) return false;
    struct stat st {};
    // The checks run on the opened descriptor, so they describe the very file being locked.
    // LOCK_NB makes a held lock fail at once instead of stalling start-up.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    FLockFd = fd;
    return true;
}

void TRecoveryCopy::Release() {
    // Makes repeated calls harmless, as when the destructor follows Remove. A forked child that
    // inherited the descriptor keeps the flock until it ends too.
    if (FLockFd < 0) return;
    ::close(FLockFd);
    FLockFd = -1;
}

void TRecoveryCopy::Remove() {
    // The document goes first: if the process dies right after, the header left alone is a
    // leftover that FindOrphanCopies can clear.
    QFile::remove(RtfPath());
    QFile::remove(HeaderPath());
    QFile::remove(LockPath());
    Release();
}

QByteArray TRecoveryCopy::ReadDocument() const {
    return ReadDocumentFile(RtfPath(), true);
}

std::vector<std::unique_ptr<TRecoveryCopy>> FindOrphanCopies(const QString& folder,
                                                             size_t most) {
    std::vector<std::unique_ptr<TRecoveryCopy>> found;
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return found;
    // From here the listing owns dir, and closedir closes both. The loops below still pass dir to
    // fstatat, so the listing stays open until they are done.
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return found;
    }
    // One look at the folder, without opening anything: the documents by their time, and the
    // headers whose document is missing.
    struct TCandidate {
        QString Id;
        qint64 Time = 0;
    };
    std::vector<TCandidate> documents;
    QSet<QString> withDocument, headers;
    while (const dirent* entry = ::readdir(listing)) {
        const QString file = QFile::decodeName(entry->d_name);
        const bool isDocument = file.endsWith(QLatin1String(".rtf"));
        if (!isDocument && !file.endsWith(QLatin1String(".header"))) continue;
        const QString id = file.left(file.lastIndexOf(QLatin1Char('.')));
        if (!IsRecoveryId(id)) continue;
        if (!isDocument) {
            headers.insert(id);
            continue;
        }
        // Recorded before the type check, so a header beside a link named .rtf is not mistaken for
        // a leftover and deleted.
        withDocument.insert(id);
        struct stat st {};
        // A link or anything but a regular file is never offered.
        if (IsRegularEntry(dir, entry->d_name, &st)) documents.push_back({id, ModifiedNs(st)});
    }
    std::sort(documents.begin(), documents.end(),
              [](const TCandidate& a, const TCandidate& b) { return a.Time > b.Time; });
    // The newest first; each lock is taken only to decide, and kept only for the copies offered.
    for (const TCandidate& candidate : documents) {
        // Only copies actually offered count towards the limit; locked or vanished ones do not use
        // up a place.
        if (found.size() >= most) break;
        auto copy = std::make_unique<TRecoveryCopy>(folder, candidate.Id);
        if (!copy->Lock()) continue; // a running Wren keeps it
        // Checked again under the lock, because the owner may have discarded the copy after the
        // listing was read.
        if (!IsRegularEntry(dir, QFile::encodeName(candidate.Id + QStringLiteral(".rtf")))) continue;
        // An unreadable header does not hide the document: it is offered as "untitled" with no
        // stamp, so NamedFileUnchanged will refuse a silent save.
        copy->Header = ReadHeader(copy->HeaderPath())
                           .value_or(TRecoveryHeader{QStringLiteral("untitled"), {}, {}});
        // The document's own modification time stands in, cut from nanoseconds to milliseconds:
        // 1500000000 becomes 1500.
        if (!copy->Header.Time.isValid())
            copy->Header.Time = QDateTime::fromMSecsSinceEpoch(candidate.Time / 1000000, Qt::UTC);
        found.push_back(std::move(copy));
    }
    int removed = 0;
    for (const QString& id : headers) {
        if (withDocument.contains(id)) continue;
        if (removed >= MaxLeftoversRemoved) break;
        TRecoveryCopy copy(folder, id);
        // A running process writes its header before the RTF, so a header alone may be a first
        // write in progress; its lock protects it.
        if (!copy.Lock()) continue;
        // Killed before its first document was written.
        if (!IsRegularEntry(dir, QFile::encodeName(copy.Id() + QStringLiteral(".rtf")))) {
            copy.Remove();
            ++removed;
        }
    }
    ::closedir(listing);
    // Selection went by file time, but the order shown goes by header time. TRecoveryDialog relies
    // on the newest being last.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a->Header.Time < b->Header.Time;
    });
    return found;
}
