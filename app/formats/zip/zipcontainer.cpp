/*
 * Reads and builds zip containers in memory through libzip. The reader opens an archive over the
 * caller's bytes, finds parts by name and charges the size of each part it returns to one budget,
 * so reading a part twice counts twice. The writer holds every part's bytes until Finish, when
 * closing the archive compresses them into a memory buffer that is then copied out. Reading fails
 * with EReadError, which ZipHasEntry turns into false, and building with EWrenError.
 */
#include "app/formats/zip/zipcontainer.h"

#include "app/formats/documentread.h"
#include "platform/errors.h"

#include <QList>
#include <zip.h>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw EReadError("Damaged zip container: " + what);
}

} // namespace

struct TZipReader::TImpl {
    zip_t* Archive = nullptr;
    // Discarding frees the archive without writing anything. The pointer is null when opening
    // failed.
    ~TImpl() {
        if (Archive) zip_discard(Archive);
    }
};

TZipReader::TZipReader(const QByteArray& zip) : Impl(std::make_unique<TImpl>()) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes: they are borrowed, not copied.
    zip_source_t* source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()),
                                                    0, &error);
    if (!source) {
        zip_error_fini(&error);
        Fail("out of memory");
    }
    // On success the archive owns the source; on failure it is still ours to free.
    Impl->Archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!Impl->Archive) {
        zip_source_free(source);
        // The message text belongs to the error, so it is copied before the error is released.
        const std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw EReadError("Not a zip container: " + message);
    }
    zip_error_fini(&error);
    // Throwing here still closes the archive, as Impl is already built and gets destroyed.
    if (zip_get_num_entries(Impl->Archive, 0) > MaxEntries) Fail("too many entries");
}

TZipReader::~TZipReader() = default;

bool TZipReader::Has(const QString& name) const {
    return zip_name_locate(Impl->Archive, name.toUtf8().constData(), 0) >= 0;
}

QStringList TZipReader::Names() const {
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(Impl->Archive, 0);
    // An entry whose name libzip cannot give is left out, so the list may be shorter than the
    // count.
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(Impl->Archive, zip_uint64_t(i), 0))
            names << QString::fromUtf8(name);
    return names;
}

QByteArray TZipReader::Read(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_name_locate(Impl->Archive, utf8.constData(), 0);
    if (index < 0) Fail("no part " + utf8.toStdString());
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(Impl->Archive, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        Fail("unreadable part " + utf8.toStdString());
    // Used never passes the bound, because a part is refused before it could; the difference is
    // therefore not negative and the cast below keeps its value.
    const qint64 left = MaxDocumentFileSize - Used;
    if (stat.size > zip_uint64_t(left)) Fail("part " + utf8.toStdString() + " is too large");
    zip_file_t* file = zip_fopen_index(Impl->Archive, zip_uint64_t(index), 0);
    if (!file) Fail("unreadable part " + utf8.toStdString());
    // One byte more than declared is asked for, so a part that inflates past its declared size
    // is caught at once, however far it would go.
    QByteArray data(qsizetype(stat.size) + 1, Qt::Uninitialized);
    qint64 got = 0;
    // A part declared as 10 bytes gets room for 11. Ten bytes and then an end is right; 7 and an
    // end, or a full 11, fails the size check below.
    while (got < data.size()) {
        const zip_int64_t n =
            zip_fread(file, data.data() + got, zip_uint64_t(data.size() - got));
        if (n < 0) {
            zip_fclose(file);
            Fail("damaged part " + utf8.toStdString());
        }
        if (n == 0) break;
        got += n;
    }
    zip_fclose(file);
    if (got != qint64(stat.size)) Fail("part " + utf8.toStdString() + " is not its own size");
    data.truncate(qsizetype(got));
    // Charged only after the whole part proved good; a failed read leaves the budget as it was.
    Used += got;
    return data;
}

bool ZipHasEntry(const QByteArray& zip, const QString& name) {
    try {
        return TZipReader(zip).Has(name);
    } catch (const EReadError&) {
        return false;
    }
}

struct TZipWriter::TImpl {
    zip_source_t* Buffer = nullptr; // the container being written
    zip_t* Archive = nullptr;
    QList<QByteArray> Parts; // libzip reads the entries' bytes only when the container closes
    // The archive goes before the buffer it writes to, and Parts is destroyed only after this
    // body, so the entries' bytes outlive the archive.
    ~TImpl() {
        if (Archive) zip_discard(Archive);
        if (Buffer) zip_source_free(Buffer);
    }
};

TZipWriter::TZipWriter() : Impl(std::make_unique<TImpl>()) {
    zip_error_t error;
    zip_error_init(&error);
    Impl->Buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (Impl->Buffer) {
        zip_source_keep(Impl->Buffer); // kept past zip_close, to read the container back
        Impl->Archive = zip_open_from_source(Impl->Buffer, ZIP_TRUNCATE, &error);
    }
    zip_error_fini(&error);
    if (!Impl->Archive) throw EWrenError("Cannot build the zip container");
}

TZipWriter::~TZipWriter() = default;

void TZipWriter::Add(const QString& name, const QByteArray& data, bool compress) {
    // The list holds a shared handle to the bytes. When it grows only handles move, so pointers
    // given to libzip earlier stay valid.
    Impl->Parts.append(data);
    const QByteArray& kept = Impl->Parts.last();
    zip_source_t* source = zip_source_buffer(Impl->Archive, kept.constData(),
                                             zip_uint64_t(kept.size()), 0);
    if (!source) throw EWrenError("Cannot build the zip container");
    // A name added twice replaces the earlier entry. The archive owns the source once this
    // succeeds.
    const zip_int64_t index = zip_file_add(Impl->Archive, name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        throw EWrenError("Cannot build the zip container");
    }
    zip_set_file_compression(Impl->Archive, zip_uint64_t(index),
                             compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
}

QByteArray TZipWriter::Finish() {
    if (!Impl->Archive || zip_close(Impl->Archive) != 0) throw EWrenError("Cannot build the zip container");
    // A successful close has freed the archive, so the destructor must not discard it again; a
    // second Finish throws on the null. After a failed close the pointer stays for the destructor.
    Impl->Archive = nullptr;
    zip_source_t* buffer = Impl->Buffer;
    QByteArray out;
    if (zip_source_open(buffer) == 0) {
        // The size is found by seeking to the end, then the position goes back to the start for
        // reading.
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        if (size > 0) {
            out.resize(qsizetype(size));
            zip_int64_t got = 0;
            while (got < size) {
                const zip_int64_t n = zip_source_read(buffer, out.data() + got,
                                                      zip_uint64_t(size - got));
                if (n <= 0) break;
                got += n;
            }
            out.truncate(qsizetype(got));
        }
        zip_source_close(buffer);
    }
    Impl->Parts.clear();
    return out;
}
