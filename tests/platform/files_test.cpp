#include "platform/errors.h"
#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wren-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        Path = (Folder / "test.ini").string();
    }
    void TearDown() override {
        SetAtomicWriteProbe(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    void Write(const std::string& contents) const {
        std::ofstream(Path, std::ios::binary) << contents;
    }
    std::string Read() const {
        std::ifstream in(Path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Our temporaries beside the file.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Folder))
            if (e.path().filename().string().starts_with(".test.ini.~wren-"))
                names.push_back(e.path().filename().string());
        return names;
    }

    std::filesystem::path Folder;
    std::string Path;
};

std::atomic<int> StopAt{-1};
bool FailStep(TAtomicWriteStep step) {
    return static_cast<int>(step) != StopAt.load();
}
bool EndProcessAtStep(TAtomicWriteStep step) {
    if (static_cast<int>(step) == StopAt.load()) ::_exit(0);
    return true;
}

} // namespace

// A settings file of some megabytes, replaced while the replacement is stopped after each of its
// steps: by a failure (a full disk), or by the end of the process (a kill). The file is always
// the old one or the new one, whole; a failure before the rename is reported and leaves no
// temporary file, and a killed one's temporary goes with the next save.
TEST_F(Files, ReplacementStoppedAfterAnyStepLeavesTheOldOrTheNewFile) {
    std::string oldText, newText;
    for (int i = 0; i < 60000; ++i) {
        oldText += "[old" + std::to_string(i) + "]\r\nk=aaaaaaaaaaaaaaaa\r\n";
        newText += "[new" + std::to_string(i) + "]\r\nk=bbbbbbbbbbbbbbbbbbbbbbbbb\r\n";
    }
    const struct {
        TAtomicWriteStep Step;
        bool NewFileInPlace;
    } cases[] = {
        {TAtomicWriteStep::TemporaryCreated, false}, {TAtomicWriteStep::Written, false},
        {TAtomicWriteStep::Synced, false},           {TAtomicWriteStep::Renamed, true},
        {TAtomicWriteStep::FolderSynced, true},
    };
    for (const auto& c : cases) {
        const int step = static_cast<int>(c.Step);
        SCOPED_TRACE(step);
        StopAt = step;

        Write(oldText);
        SetAtomicWriteProbe(FailStep);
        if (c.NewFileInPlace)
            EXPECT_NO_THROW(WriteFileAtomic(Path, newText));
        else
            EXPECT_THROW(WriteFileAtomic(Path, newText), EWriteError);
        SetAtomicWriteProbe(nullptr);
        EXPECT_TRUE(Read() == (c.NewFileInPlace ? newText : oldText));
        EXPECT_TRUE(Temporaries().empty());

        Write(oldText);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetAtomicWriteProbe(EndProcessAtStep);
            try {
                WriteFileAtomic(Path, newText);
            } catch (...) {
            }
            ::_exit(1); // the probe ends the process first
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(Read() == (c.NewFileInPlace ? newText : oldText));
        WriteFileAtomic(Path, "[a]\r\n");
        EXPECT_EQ(Read(), "[a]\r\n");
        EXPECT_TRUE(Temporaries().empty());
    }
}

// A save killed between writing its temporary file and the rename leaves that file behind: the
// next save of the same file removes it. A temporary file that a save in progress holds (here
// locked through another descriptor), other files' temporaries, and names that only look alike
// stay.
TEST_F(Files, SaveRemovesItsOwnStaleTemporariesOnly) {
    Write("[a]\nk=1\n");
    const std::filesystem::path stale = Folder / ".test.ini.~wren-AbC123";
    const std::filesystem::path busy = Folder / ".test.ini.~wren-XyZ789";
    const std::vector<std::filesystem::path> others = {
        Folder / ".other.ini.~wren-AbC123", // another file's
        Folder / "test.ini.AbC123",         // not our pattern
        Folder / ".test.ini.swp",           // an editor's
        Folder / ".test.ini.~wren-AbC12",   // too short
    };
    for (const auto& p : others)
        std::ofstream(p) << "keep";
    std::ofstream(stale) << std::string(1000, 'x');
    std::ofstream(busy) << "in progress";
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    WriteFileAtomic(Path, "[a]\nk=2\n");
    EXPECT_EQ(Read(), "[a]\nk=2\n");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(busy));
    for (const auto& p : others)
        EXPECT_TRUE(std::filesystem::exists(p)) << p;
    ::close(held);
    // Nothing of this save stays behind either.
    std::size_t ours = 0;
    for (const auto& e : std::filesystem::directory_iterator(Folder))
        ours += e.path().filename().string().starts_with(".test.ini.~wren-") &&
                e.path().filename().string().size() == 22;
    EXPECT_EQ(ours, 1u); // the busy one

    WriteFileAtomic(Path, "[a]\nk=3\n"); // no longer held: removed now
    EXPECT_FALSE(std::filesystem::exists(busy));
}

// Special files named as settings, dictionaries or configuration are refused without blocking:
// a FIFO with no writer once held open() for ever. A link is refused when asked.
TEST_F(Files, SpecialFilesAndLinksAreNotRead) {
    const std::string fifo = (Folder / "fifo.ini").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text = "x";
    EXPECT_FALSE(ReadFileBounded(fifo, 1000, text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(ReadFileBounded("/dev/zero", 1000, text));
    EXPECT_LT(OpenRegularFile(fifo), 0);
    EXPECT_EQ(errno, EINVAL);

    Write("[a]\n");
    const std::string link = (Folder / "link.ini").string();
    std::filesystem::create_symlink(Path, link);
    int fd = OpenRegularFile(link);
    EXPECT_GE(fd, 0);
    ::close(fd);
    EXPECT_LT(OpenRegularFile(link, true), 0);
    EXPECT_EQ(errno, ELOOP);
    fd = OpenRegularFile(Path, true);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(ReadDescriptorBounded(fd, 2, text));
    EXPECT_EQ(text, "[a");
    ::close(fd);
}
