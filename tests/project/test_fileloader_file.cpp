// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading real files: the save replaces the project atomically, and a failed
// save leaves the old file exactly as it was.
#include "fileloader_probe.h"

#include "project/uFileLoaderIO.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary, so CR bytes come back unchanged; a file that cannot be opened yields an empty
// string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates or truncates the file and writes the text byte for byte.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Fails one kind of call, or passes through to the real system calls.
class TFailingFileSystem : public TFLFileSystem {
public:
    // Selects the one step to fail; None passes every call through and is combined with slow_.
    enum class TFail { None, Open, Write, WriteAfterShortWrite, Sync, Close, Rename };
    explicit TFailingFileSystem(TFail fail) : fail_(fail) {}

    int Open(const char* path, int flags, mode_t mode) override {
        if (fail_ == TFail::Open) return Fail(ENOSPC);
        return TFLFileSystem::Open(path, flags, mode);
    }
    // WriteAfterShortWrite lets only the first call through and fails every later one with ENOSPC,
    // so the save has already written part of its file when it fails.
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (fail_ == TFail::Write) return Fail(EIO);
        if (fail_ == TFail::WriteAfterShortWrite && writes_++ > 0) return Fail(ENOSPC);
        if (!slow_) return TFLFileSystem::Write(fd, data, size);
        // With slow_ set, calls alternate: one fails with EINTR, the next writes at most 1000
        // bytes, so a 160000-byte save needs at least 160 successful writes and as many retries.
        if (!interrupted_) { // every call is interrupted once
            interrupted_ = true;
            return Fail(EINTR);
        }
        interrupted_ = false;
        // Short writes: at most 1000 bytes per call.
        return TFLFileSystem::Write(fd, data, std::min<std::size_t>(size, 1000));
    }
    int Sync(int fd) override { return fail_ == TFail::Sync ? Fail(EIO) : TFLFileSystem::Sync(fd); }
    // The descriptor is really closed before the failure is reported, so a failed close leaves no
    // open descriptor behind.
    int Close(int fd) override {
        const int rc = TFLFileSystem::Close(fd);
        return fail_ == TFail::Close ? Fail(EIO) : rc;
    }
    // EXDEV is the error rename gives when source and target lie on different file systems.
    int Rename(const char* from, const char* to) override {
        return fail_ == TFail::Rename ? Fail(EXDEV) : TFLFileSystem::Rename(from, to);
    }

    bool slow_ = false; // interrupted and short writes

private:
    // Sets errno as a failing system call does, so the caller's error handling sees the usual pair
    // of -1 and errno.
    static int Fail(int error) {
        errno = error;
        return -1;
    }
    TFail fail_;
    int writes_ = 0;
    bool interrupted_ = false;
};

} // namespace

// Each test gets a fresh temporary folder with line1.qndr as the project file, and eight probes
// named "probe 0" to "probe 7" as the elements of a single sheet.
class TFileLoaderFile : public TFileLoaderTest {
protected:
    void SetUp() override {
        TFileLoaderTest::SetUp();
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the folder it
        // made.
        char pattern[] = "/tmp/quandor-fileloader-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        file_ = dir_ / "line1.qndr";
        TFileLoad::ProjectFileName = file_.string();
        TFileLoad::ProjectPath = dir_.string() + "/";
        // &p - probes is the probe's index in the array.
        for (auto& p : probes)
            p.Name = "probe " + std::to_string(&p - probes);
        project_.Sheets.resize(1);
        for (auto& p : probes)
            project_.Sheets[0].Elements.push_back({probeSet_, &p});
    }
    // The real file system is put back so a test's local fake is not used after it is destroyed;
    // owner permissions are restored before remove_all, and the error_code keeps cleanup from
    // throwing.
    void TearDown() override {
        TFileLoad::FileSystem = &TFLFileSystem::Posix();
        TFileLoad::ProjectFileName.clear();
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
        TFileLoaderTest::TearDown();
    }
    // Names in the folder other than the project file: leftovers of a save.
    std::vector<std::string> Leftovers() const {
        // A save leaves nothing but the project file, so any other name here is a temporary file
        // left by a save.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path() != file_) names.push_back(e.path().filename().string());
        return names;
    }
    // A big project, so a save needs many writes.
    void MakeProjectLarge() {
        // Eight names of 20000 bytes make the saved text about 160000 bytes long.
        for (auto& p : probes)
            p.Name.assign(20000, 'x');
    }

    fs::path dir_, file_;
    TProbe probes[8];
    const std::string oldContent_ = "QDPROBE\nname \"old project\"\n";
};

// The general settings come first, then the sheet; loading calls BeforeLoad once and recreates the
// probes in save order with equal values.
TEST_F(TFileLoaderFile, SavedProjectLoadsBackAndOnlyTheProjectFileRemains) {
    ASSERT_TRUE(TFileLoad::SaveFile());
    const std::string text = ReadAll(file_);
    EXPECT_TRUE(text.starts_with("QDGENERAL\ntag \"settings\"\nQDSHEET\n")) << text;
    EXPECT_TRUE(text.ends_with("\n"));
    EXPECT_TRUE(Leftovers().empty());

    ASSERT_TRUE(TFileLoad::LoadFile());
    EXPECT_EQ(project_.BeforeLoadCalls, 1);
    ASSERT_EQ(probes_.size(), std::size(probes));
    for (std::size_t i = 0; i < probes_.size(); ++i)
        EXPECT_EQ(*probes_[i], probes[i]);
}

// The save replaces the file yet keeps its 0640 mode, and the changed content shows it was really
// rewritten.
TEST_F(TFileLoaderFile, SavingOverAProjectKeepsItsPermissions) {
    WriteAll(file_, oldContent_);
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    ASSERT_TRUE(TFileLoad::SaveFile());
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(ReadAll(file_), oldContent_);
}

// Marks the name entry as secret: a save holding a non-empty name must come out 0600 even over a
// 0644 file, while saves with only empty names keep the mode from the umask or from the file they
// replace.
TEST_F(TFileLoaderFile, AProjectHoldingASecretIsWrittenForItsOwnerOnly) {
    // The probe's name stands for a saved password.
    for (auto& entry : probeSet_->Entries)
        entry->Secret = entry->Key == "name";
    // umask is fixed at 022 so the expected 0644 of a new file does not depend on the environment;
    // it is restored after the cases.
    const mode_t umaskBefore = ::umask(022);
    struct TCase {
        const char* what;
        bool existing;    // saved over a 0644 file, or as a new one ("save as")
        std::string name; // the secret; empty: none held
        mode_t mode;
    };
    for (const TCase& c :
         {TCase{"new, no secret", false, "", 0644}, TCase{"new, secret", false, "geheim", 0600},
          TCase{"over a 0644 file, secret", true, "geheim", 0600},
          TCase{"over a 0644 file, no secret", true, "", 0644}}) {
        SCOPED_TRACE(c.what);
        fs::remove(file_);
        if (c.existing) {
            WriteAll(file_, oldContent_);
            ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
        }
        for (auto& p : probes)
            p.Name = "";
        probes[3].Name = c.name;
        ASSERT_TRUE(TFileLoad::SaveFile());
        struct stat st {};
        ASSERT_EQ(::stat(file_.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
    ::umask(umaskBefore);
    for (auto& entry : probeSet_->Entries)
        entry->Secret = false;
}

// The link itself stays in place, and the file it names receives the new content.
TEST_F(TFileLoaderFile, SavingThroughASymbolicLinkReplacesTheLinkedFile) {
    const fs::path real = dir_ / "real.qndr";
    WriteAll(real, oldContent_);
    fs::create_symlink(real, file_);
    ASSERT_TRUE(TFileLoad::SaveFile());
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_NE(ReadAll(real), oldContent_);
    EXPECT_EQ(ReadAll(real), ReadAll(file_));
}

// The parent path is a regular file, so no file can be created in it; the save fails and the plain
// file keeps its content.
TEST_F(TFileLoaderFile, SaveIntoAFolderThatIsAFileFailsAndCreatesNothing) {
    const fs::path notAFolder = dir_ / "plain";
    WriteAll(notAFolder, "x");
    TFileLoad::ProjectFileName = (notAFolder / "line1.qndr").string();
    EXPECT_FALSE(TFileLoad::SaveFile());
    EXPECT_EQ(ReadAll(notAFolder), "x");
}

TEST_F(TFileLoaderFile, SaveOnAFullDiskFailsAndLeavesTheOldFile) {
    WriteAll(file_, oldContent_);
    MakeProjectLarge();
    // A file size limit makes writes fail with EFBIG, like a full disk; root cannot
    // write past it either.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without ignoring SIGXFSZ, passing the limit would kill the test process; ignored, the write
    // returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 4096 bytes is far below the roughly 160000-byte project, so the save fails partway through
    // its writes.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the handler are restored before any assertion, so a failure cannot leave them
    // in force for later tests.
    const bool ok = TFileLoad::SaveFile();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadAll(file_), oldContent_);
    EXPECT_TRUE(Leftovers().empty());
}

// The child saves the unchanged project over and over and is killed after 0 to 10 ms, at an
// arbitrary step; the file must then be the old or the new text in full, never mixed or cut short.
TEST_F(TFileLoaderFile, KilledDuringASaveTheFileIsTheOldOrTheNewProjectWhole) {
    MakeProjectLarge();
    ASSERT_TRUE(TFileLoad::SaveFile());
    const std::string newContent = ReadAll(file_);
    for (int delayUs : {0, 300, 1000, 3000, 10000}) {
        WriteAll(file_, oldContent_);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child loops for ever and never returns into the test; only SIGKILL ends it.
        if (child == 0) {
            for (;;)
                TFileLoad::SaveFile();
        }
        ::usleep(useconds_t(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadAll(file_);
        EXPECT_TRUE(now == oldContent_ || now == newContent)
            << "after " << delayUs << " us: " << now.size() << " bytes";
    }
}

// The project path is a folder, so the new file cannot replace it; the save fails, the temporary
// file written beside it must be gone, and the folder's content is kept.
TEST_F(TFileLoaderFile, SaveOverAFolderFailsAndRemovesItsTemporaryFile) {
    fs::create_directory(file_);
    WriteAll(file_ / "inside", "keep");
    EXPECT_FALSE(TFileLoad::SaveFile());
    EXPECT_EQ(ReadAll(file_ / "inside"), "keep");
    EXPECT_TRUE(Leftovers().empty());
}

// Each case fails a single step of the save; every one must return false, leave the old text in
// place and leave no temporary file.
TEST_F(TFileLoaderFile, AFailureAtAnyStepOfTheSaveLeavesTheOldFile) {
    using F = TFailingFileSystem;
    const std::pair<const char*, F::TFail> cases[] = {
        {"open", F::TFail::Open},
        {"write", F::TFail::Write},
        {"second write", F::TFail::WriteAfterShortWrite},
        {"fsync", F::TFail::Sync},
        {"close", F::TFail::Close},
        {"rename", F::TFail::Rename},
    };
    MakeProjectLarge();
    for (const auto& [what, fail] : cases) {
        SCOPED_TRACE(what);
        WriteAll(file_, oldContent_);
        TFailingFileSystem failing(fail);
        // FileSystem points at a local, so it is set back to the real one before the object is
        // destroyed at the end of the iteration.
        TFileLoad::FileSystem = &failing;
        EXPECT_FALSE(TFileLoad::SaveFile());
        TFileLoad::FileSystem = &TFLFileSystem::Posix();
        EXPECT_EQ(ReadAll(file_), oldContent_);
        EXPECT_TRUE(Leftovers().empty());
    }
}

// The file written through EINTR and 1000-byte partial writes must equal byte for byte the text
// SaveText produces for the same project.
TEST_F(TFileLoaderFile, ShortAndInterruptedWritesStillSaveEverything) {
    MakeProjectLarge();
    const std::string expected = TFileLoad::SaveText(project_);
    TFailingFileSystem slow(TFailingFileSystem::TFail::None);
    slow.slow_ = true;
    TFileLoad::FileSystem = &slow;
    ASSERT_TRUE(TFileLoad::SaveFile());
    EXPECT_EQ(ReadAll(file_), expected);
}

// Both a missing file name and a missing project make the save fail, and neither creates the file.
TEST_F(TFileLoaderFile, SaveWithoutAFileNameOrProjectFails) {
    TFileLoad::ProjectFileName.clear();
    EXPECT_FALSE(TFileLoad::SaveFile());
    TFileLoad::ProjectFileName = file_.string();
    TFileLoad::Project = nullptr;
    EXPECT_FALSE(TFileLoad::SaveFile());
    EXPECT_FALSE(fs::exists(file_));
}

// Neither a missing file nor a folder creates probes, and ProjectLoading is false again after the
// failure.
TEST_F(TFileLoaderFile, LoadFailsForAMissingFileAndForAFolder) {
    EXPECT_FALSE(TFileLoad::LoadFile());
    fs::create_directory(file_);
    EXPECT_FALSE(TFileLoad::LoadFile());
    EXPECT_TRUE(probes_.empty());
    EXPECT_FALSE(TFileLoad::ProjectLoading);
}

TEST_F(TFileLoaderFile, OnlyRegularFilesAreRead) {
    // A pipe would block the open for ever, a device would never end.
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    EXPECT_FALSE(TFileLoad::LoadFile());
    fs::remove(file_);
    // Links to device files are refused as well.
    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
        fs::create_symlink(device, file_);
        EXPECT_FALSE(TFileLoad::LoadFile()) << device;
        fs::remove(file_);
    }
    // A link to a regular file is fine.
    const fs::path real = file_.string() + ".real";
    WriteAll(real, "QDPROBE\ncount 3\n");
    fs::create_symlink(real, file_);
    ASSERT_TRUE(TFileLoad::LoadFile());
    ASSERT_EQ(probes_.size(), 1u);
    EXPECT_EQ(probes_[0]->Count, 3);
}

// The name line spans three blocks, the 20000 count lines leave Count at 19999 % 97 = 17, and the
// last line ends in a lone CR without an LF but is still read, starting a second probe with mode
// blink (1).
TEST_F(TFileLoaderFile, LinesLongerThanAReadBlockAreReadWhole) {
    const std::size_t block = 64 * 1024; // the reader takes the file in blocks this size
    std::string text = "QDPROBE\r\ncount 1\r\nname \"" + std::string(3 * block, 'm') + "\"\r\n";
    for (int i = 0; i < 20000; ++i)
        text += "count " + std::to_string(i % 97) + "\r\n";
    text += "QDPROBE\r\nmode blink\r";
    WriteAll(file_, text);
    ASSERT_TRUE(TFileLoad::LoadFile());
    ASSERT_EQ(probes_.size(), 2u);
    EXPECT_EQ(probes_[0]->Name, std::string(3 * block, 'm'));
    EXPECT_EQ(probes_[0]->Count, 19999 % 97);
    EXPECT_EQ(probes_[1]->Mode, 1);
}

// The first block is exactly 65536 bytes and ends in a CR; reading then skips up to the next LF,
// so "count 5" is lost and Count keeps its default of 3, while "mode blink" on the following line
// is read.
TEST_F(TFileLoaderFile, CrAtTheEndOfABlockSkipsUpToTheLfInTheNext) {
    const std::size_t block = 64 * 1024;
    std::string text = "QDPROBE\nname \"x\"";
    // "QDPROBE\nname \"x\"" is 16 bytes, so 65519 spaces and the CR bring the text to 65536.
    text += std::string(block - text.size() - 1, ' ') + "\r"; // CR ends the first block
    ASSERT_EQ(text.size(), block);
    text += "count 5\nmode blink\n"; // skipped up to its LF
    WriteAll(file_, text);
    ASSERT_TRUE(TFileLoad::LoadFile());
    ASSERT_EQ(probes_.size(), 1u);
    EXPECT_EQ(probes_[0]->Count, TProbe{}.Count);
    EXPECT_EQ(probes_[0]->Mode, 1);
}

// A line longer than kMaxLineLength is cut to that length, the rest up to its LF is dropped, the
// next line is read whole, and ReadLine returns false at the end.
TEST(TFLLineReader, OverlongLineKeepsItsBeginningAndTheNextLineIsIntact) {
    std::string text(TFLLineReader::kMaxLineLength + 5000, 'a');
    text += "\nnext";
    TFLLineReader reader(text);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line.size(), TFLLineReader::kMaxLineLength);
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(reader.ReadLine(line));
}
