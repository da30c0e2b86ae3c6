#pragma once
// Reading a document file into memory, bounded: only a regular file of at most
// MaxDocumentFileSize bytes is read. A FIFO, socket or device (/dev/zero) is refused before any
// read and never blocks; a file over the bound is refused before it is read, and one that grows
// past it while being read is refused when it does.

#include <QByteArray>
#include <QFile>
#include <QString>

// Larger than any document a person writes, small enough that loading it (its text held some
// three times over while the document is built) fits in a desktop's memory.
constexpr qint64 MaxDocumentFileSize = qint64(256) << 20;

// The file's bytes; raises EReadError with a message naming the file when it cannot be read, is
// not a regular file, or is larger than MaxDocumentFileSize. With noFollow a symbolic link is
// refused too.
QByteArray ReadDocumentFile(const QString& path, bool noFollow = false);
