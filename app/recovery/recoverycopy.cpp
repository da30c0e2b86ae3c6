#include "app/recovery/recoverycopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Ids this program makes; anything else in the folder is not touched.
bool IsRecoveryId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,10}-[0-9a-f]{16}$"));
    return pattern.match(id).hasMatch();
}

} // namespace

QByteArray EncodeRecoveryHeader(const TRecoveryHeader& header) {
    QJsonObject object;
    object.insert(QStringLiteral("name"), header.Name);
    object.insert(QStringLiteral("time"), header.Time.toUTC().toString(Qt::ISODateWithMs));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<TRecoveryHeader> DecodeRecoveryHeader(const QByteArray& data) {
    const QJsonDocument json = QJsonDocument::fromJson(data);
    if (!json.isObject()) return std::nullopt;
    const QJsonObject object = json.object();
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (!name.isString() || name.toString().isEmpty()) return std::nullopt;
    QDateTime time =
        QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    return TRecoveryHeader{name.toString(), time};
}

QString NewRecoveryId() {
    const quint64 bits = QRandomGenerator::system()->generate64();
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
    if (Locked()) return true;
    const QByteArray path = QFile::encodeName(LockPath());
    // flock, not a PID in a file: the kernel drops it when the holder dies, however it dies, and
    // a reused PID can never make a dead copy look alive.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    FLockFd = fd;
    return true;
}

void TRecoveryCopy::Release() {
    if (FLockFd < 0) return;
    ::close(FLockFd);
    FLockFd = -1;
}

void TRecoveryCopy::Remove() {
    QFile::remove(RtfPath());
    QFile::remove(HeaderPath());
    QFile::remove(LockPath());
    Release();
}

std::vector<std::unique_ptr<TRecoveryCopy>> FindOrphanCopies(const QString& folder) {
    std::vector<std::unique_ptr<TRecoveryCopy>> found;
    const QDir dir(folder);
    QStringList ids;
    for (const QString& file : dir.entryList({QStringLiteral("*.header"), QStringLiteral("*.rtf")},
                                             QDir::Files)) {
        const QString id = QFileInfo(file).completeBaseName();
        if (IsRecoveryId(id) && !ids.contains(id)) ids << id;
    }
    for (const QString& id : ids) {
        auto copy = std::make_unique<TRecoveryCopy>(folder, id);
        if (!copy->Lock()) continue; // a running Wren keeps it
        if (!QFileInfo(copy->RtfPath()).isFile()) {
            copy->Remove(); // killed before its first document was written
            continue;
        }
        QFile header(copy->HeaderPath());
        std::optional<TRecoveryHeader> decoded;
        // A header is a line of JSON; anything much larger is not one.
        if (header.open(QIODevice::ReadOnly) && header.size() < 64 * 1024)
            decoded = DecodeRecoveryHeader(header.readAll());
        copy->Header = decoded.value_or(TRecoveryHeader{QStringLiteral("untitled"), {}});
        if (!copy->Header.Time.isValid())
            copy->Header.Time = QFileInfo(copy->RtfPath()).lastModified();
        found.push_back(std::move(copy));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a->Header.Time < b->Header.Time;
    });
    return found;
}
