/*
 * Derives the recovery path from the environment or home folder, and separately creates it.
 */
#include "app/recovery/recoveryfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString RecoveryFolder() {
    // XDG: a relative value is invalid and must be ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/wren/recovery");
}

bool EnsureRecoveryFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    // mkpath also succeeds on an existing folder, so owner-only permissions are requested on each
    // call.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(folder).isDir();
}
