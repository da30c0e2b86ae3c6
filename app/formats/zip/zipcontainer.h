#pragma once
// Zip containers of DOCX and ODT files, read and written in memory through libzip.
//
// Reading is bounded, as the files are untrusted: the number of entries, and the bytes all parts
// read from one container expand to together (MaxDocumentFileSize). A part whose declared size
// passes what is left is refused before a byte of it is inflated, and one that inflates to more
// than it declared is refused when it does, so a zip bomb costs neither memory nor time.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// True when `zip` is a readable zip container holding an entry named `name`.
bool ZipHasEntry(const QByteArray& zip, const QString& name);

// The entries of a zip container in memory. The container's bytes must outlive the reader.
class TZipReader {
public:
    static constexpr qint64 MaxEntries = 20000;

    // Throws EReadError when `zip` is no readable zip or holds more than MaxEntries entries.
    explicit TZipReader(const QByteArray& zip);
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    bool Has(const QString& name) const;
    QStringList Names() const;

    // The inflated bytes of entry `name`. Throws EReadError when it is missing, damaged, or would
    // take the container past its bound of inflated bytes.
    QByteArray Read(const QString& name);

    // Inflated bytes every Read so far took from the bound.
    qint64 BytesRead() const { return Used; }

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
    qint64 Used = 0;
};

// A zip container built in memory: entries in the order added.
class TZipWriter {
public:
    TZipWriter();
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // Adds entry `name`, deflated, or stored as it is when `compress` is false (ODT's mimetype).
    void Add(const QString& name, const QByteArray& data, bool compress = true);

    // The container's bytes. The writer is spent afterwards.
    QByteArray Finish();

private:
    struct TImpl;
    std::unique_ptr<TImpl> Impl;
};
