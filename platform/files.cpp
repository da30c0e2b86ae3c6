#include "platform/files.h"

#include "platform/errors.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<TAtomicWriteProbe> Probe{nullptr};

// False when a test's probe fails the step just done.
bool StepDone(TAtomicWriteStep step) {
    const TAtomicWriteProbe probe = Probe.load();
    return !probe || probe(step);
}

} // namespace

void SetAtomicWriteProbe(TAtomicWriteProbe probe) {
    Probe.store(probe);
}

bool FileExists(const std::string& fileName) {
    struct stat st {};
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int OpenRegularFile(const std::string& fileName, bool noFollow) {
    if (fileName.empty()) {
        errno = ENOENT;
        return -1;
    }
    // Non-blocking, so a FIFO without a writer does not hold us in open(); the flag means
    // nothing for a regular file's reads.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                                                (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool ReadDescriptorBounded(int fd, size_t maxSize, std::string& contents, bool* truncated) {
    contents.clear();
    if (truncated) *truncated = false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (st.st_size > 0)
        contents.reserve(std::min<size_t>(static_cast<size_t>(st.st_size), maxSize));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        const size_t room = maxSize - contents.size();
        if (static_cast<size_t>(n) > room) {
            contents.append(buffer, room);
            if (truncated) *truncated = true;
            return true;
        }
        contents.append(buffer, static_cast<size_t>(n));
    }
}

bool ReadFileBounded(const std::string& fileName, size_t maxSize, std::string& contents,
                     bool* truncated) {
    contents.clear();
    if (truncated) *truncated = false;
    const int fd = OpenRegularFile(fileName);
    if (fd < 0) return false;
    const bool ok = ReadDescriptorBounded(fd, maxSize, contents, truncated);
    ::close(fd);
    return ok;
}

namespace {

// Our temporary files are ".<name>" + TemporaryMark + six characters of mkostemp, beside the
// file they replace. Each is locked while it is written: a kill between writing and renaming
// leaves it unlocked, and the next save of the same file removes it.
constexpr std::string_view TemporaryMark = ".~wren-";

bool IsTemporaryOf(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + 6 || entry.substr(0, prefix.size()) != prefix) return false;
    for (const char c : entry.substr(prefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Removes the temporary files that earlier saves of this file left behind: only regular files
// of our name pattern, owned by this user, that no writer holds locked (a save in progress in
// another instance keeps its file). Best effort: what cannot be checked stays.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryOf(entry->d_name, prefix)) continue;
        const int fd =
            ::openat(dir, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(dir, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

} // namespace

void WriteFileAtomic(const std::string& fileName, std::string_view contents) {
    WriteFileAtomic(fileName, contents, TAtomicWriteOptions{});
}

void WriteFileAtomic(const std::string& fileName, std::string_view contents, bool createErrors) {
    WriteFileAtomic(fileName, contents, TAtomicWriteOptions{createErrors, true});
}

void WriteFileAtomic(const std::string& fileName, std::string_view contents,
                     const TAtomicWriteOptions& options) {
    namespace fs = std::filesystem;
    const bool createErrors = options.CreateErrors;
    if (fileName.empty()) throw EWriteError(fileName);
    // A link followed: the file it names is replaced, and the link stays.
    fs::path target(fileName);
    std::error_code ec;
    if (options.FollowLink && fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) throw EWriteError(fileName);
        target = resolved;
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = "." + target.filename().string() + std::string(TemporaryMark);
    // A file that is not a regular file (a folder) is never replaced.
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
    if (exists && !S_ISREG(st.st_mode)) {
        if (createErrors) throw ECreateError(fileName);
        throw EWriteError(fileName);
    }
    RemoveStaleTemporaries(folder, prefix);
    std::string pattern = (folder / (prefix + "XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        if (createErrors) throw ECreateError(fileName);
        throw EWriteError(fileName);
    }
    auto fail = [&]() {
        if (fd >= 0) ::close(fd);
        ::unlink(pattern.c_str());
        throw EWriteError(fileName);
    };
    // Held until the file is renamed and closed: the mark of a save in progress.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !StepDone(TAtomicWriteStep::TemporaryCreated))
        fail();
    // Keep the old file's permissions and owner; a new file gets the usual permissions.
    if (exists) {
        if (::fchmod(fd, st.st_mode & 07777) != 0) fail();
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            (void)!::fchown(fd, st.st_uid, st.st_gid); // best effort
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0) fail();
    }
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail();
        }
        if (n == 0) fail();
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (!StepDone(TAtomicWriteStep::Written)) fail();
    if (::fsync(fd) != 0 || !StepDone(TAtomicWriteStep::Synced)) fail();
    // Renamed while still open, so the lock stays on until the file has its name: another
    // save's clean-up never takes it for a stale one. The data are on the disk already.
    if (::rename(pattern.c_str(), target.c_str()) != 0) fail();
    ::close(fd);
    fd = -1;
    // The new file is in place: what follows cannot undo it, so a failure is not reported.
    (void)StepDone(TAtomicWriteStep::Renamed);
    // Make the rename itself durable (best effort: not every file system allows it).
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    (void)StepDone(TAtomicWriteStep::FolderSynced);
}
