#pragma once
// Qt's names for the platform's file services (platform/files).

#include "platform/files.h"

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `data` through the platform's WriteFileAtomic. A file that
// cannot be made raises ECreateError, one that cannot be written EWriteError.
void WriteFileAtomic(const QString& path, const QByteArray& data);
// The same with the platform's options (a link replaced rather than followed, say).
void WriteFileAtomic(const QString& path, const QByteArray& data,
                     const TAtomicWriteOptions& options);
