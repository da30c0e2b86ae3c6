#pragma once
// Reading and replacing the files the program keeps: bounded reads that never block on a special
// file, and the one atomic replacement every file Wren writes goes through (documents, settings,
// dictionaries, recovery copies).

#include <cstddef>
#include <string>
#include <string_view>

bool FileExists(const std::string& fileName); // a regular file (not a folder) exists
// Opens a file for reading only when it is a regular file, without ever blocking: a FIFO,
// socket or device would block in open() or never end. Returns the descriptor, or -1 with errno
// set (EISDIR for a folder, EINVAL for any other kind of file). With noFollow a symbolic link is
// refused too (ELOOP).
int OpenRegularFile(const std::string& fileName, bool noFollow = false);
// Reads at most maxSize bytes of a regular file; false when it cannot be opened or read, or is
// not a regular file. truncated is set when the file held more.
bool ReadFileBounded(const std::string& fileName, size_t maxSize, std::string& contents,
                     bool* truncated = nullptr);
// Reads at most maxSize bytes from an open descriptor, from where it stands.
bool ReadDescriptorBounded(int fd, size_t maxSize, std::string& contents,
                           bool* truncated = nullptr);

// Replaces a file atomically with contents: a temporary file in the same folder, written,
// flushed to disk, renamed over the old one, and the folder flushed so the rename lasts. Raises
// EWriteError naming the file on any failure; the old file then stays as it was. A kill at any
// moment leaves the old file or the new one, never a mixture.
// The temporary file is ".<name>.~wren-XXXXXX", locked while it is written; those that earlier
// saves of the same file left behind (killed before the rename) are removed first.
void WriteFileAtomic(const std::string& fileName, std::string_view contents);
// The same, for documents: a temporary file that cannot be created, or a target that is not a
// regular file, raises ECreateError ("Cannot create file %s") instead.
void WriteFileAtomic(const std::string& fileName, std::string_view contents, bool createErrors);

struct TAtomicWriteOptions {
    // Raise ECreateError, as above.
    bool CreateErrors = false;
    // A symbolic link at fileName: true replaces the file it names and keeps the link (a user's
    // settings file linked from elsewhere), false replaces the link itself (files of our own
    // folders, where a link is never ours).
    bool FollowLink = true;
};
void WriteFileAtomic(const std::string& fileName, std::string_view contents,
                     const TAtomicWriteOptions& options);

// The steps of a replacement, in order.
enum class TAtomicWriteStep { TemporaryCreated, Written, Synced, Renamed, FolderSynced };
// A hook called after each step, for tests that fail or kill a replacement between two steps:
// returning false makes the step fail as a full disk would. nullptr (the default) removes it.
using TAtomicWriteProbe = bool (*)(TAtomicWriteStep);
void SetAtomicWriteProbe(TAtomicWriteProbe probe);
