#pragma once
// Qt's names for the platform's file services.

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `data` through the platform's WriteFileAtomic. A file that
// cannot be made raises ECreateError, one that cannot be written EWriteError.
void WriteFileAtomic(const QString& path, const QByteArray& data);
