/*
 * Reads a whole file through one descriptor: open, check the size, then append pieces of up to 64
 * KB until read returns 0, with failures raised as EReadError.
 */
#include "app/formats/documentread.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on the way out, also when one of the throws below leaves the function.
struct TDescriptor {
    int Fd;
    ~TDescriptor() { ::close(Fd); }
};

[[noreturn]] void TooLarge(const std::string& name) {
    throw EReadError("File \"" + name + "\" is too large (the limit is " +
                     std::to_string(MaxDocumentFileSize >> 20) + " MB)");
}

} // namespace

QByteArray ReadDocumentFile(const QString& path, bool noFollow) {
    const std::string name = path.toStdString();
    const int fd = OpenRegularFile(std::string(QFile::encodeName(path).constData()), noFollow);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        throw EReadError("Cannot open file \"" + name + "\". " +
                         (error == EINVAL ? std::string("It is not a regular file")
                                          : std::string(std::strerror(error))));
    }
    TDescriptor file{fd};
    struct stat st {};
    // Asks the open descriptor, not the path, so the size is that of the file being read even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) throw EReadError("Read error in file \"" + name + "\"");
    if (st.st_size > MaxDocumentFileSize) TooLarge(name);

    QByteArray data;
    data.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EReadError("Read error in file \"" + name + "\"");
        }
        if (n == 0) break;
        if (data.size() + n > MaxDocumentFileSize) TooLarge(name); // it grew while read
        data.append(buffer, n);
    }
    return data;
}
