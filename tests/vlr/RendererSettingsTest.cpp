#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/BoundedChild.h"
#include "tests/support/DefaultSignals.h"
#include "tests/support/SaveTargets.h"
#include "tests/support/TemporaryDirectory.h"
#include "vlr/RendererSettings.h"
#include "vlr/SaveLock.h"

namespace {

namespace fs = std::filesystem;

const vlr::RendererSettings defaults(16, 0.02, 8, 800, 600, "");

void expectSameSettings(const vlr::RendererSettings& actual, const vlr::RendererSettings& expected)
{
    EXPECT_EQ(actual.creationFlags, expected.creationFlags);
    // Bit for bit, not merely close.
    EXPECT_EQ(std::memcmp(&actual.rayCastEpsilon, &expected.rayCastEpsilon, sizeof(double)), 0)
        << actual.rayCastEpsilon << " vs " << expected.rayCastEpsilon;
    EXPECT_EQ(actual.maxRecursion, expected.maxRecursion);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.shaderCachePath, expected.shaderCachePath);
    EXPECT_EQ(actual.preview, expected.preview);
    EXPECT_EQ(actual.textureCompression, expected.textureCompression);
}

// ASCII text as the file stores it: one 16-bit little-endian unit per character.
std::string utf16le(const std::string& text)
{
    std::string bytes;
    for (char c : text) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

class RendererSettingsFile : public ::testing::Test {
protected:
    fs::path file() const { return m_directory / "settings.txt"; }
    // The temporary directory's name is ASCII, so widening it is exact.
    std::wstring widePath() const
    {
        const std::string narrow = file().string();
        return std::wstring(narrow.begin(), narrow.end());
    }

    // Capped, so a device that ended up in place of the file cannot stall the test.
    std::string readBytes(const fs::path& path) const
    {
        std::ifstream stream(path, std::ios::binary);
        std::string bytes(4096, '\0');
        stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(stream.gcount()));
        return bytes;
    }
    void writeBytes(const fs::path& path, const std::string& bytes) const
    {
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    test_support::TemporaryDirectory m_directory{"vlr_settings"};
};

TEST_F(RendererSettingsFile, DefaultsAreWrittenAsTheExact152Bytes)
{
    vlr::saveRendererSettings(widePath(), defaults);
    const std::string expected =
        utf16le("22 serialization::archive 17 0 0 16 2.00000000000000004e-02 8 800 600 0  1 0");
    ASSERT_EQ(expected.size(), 152u);
    EXPECT_EQ(readBytes(file()), expected);
    EXPECT_FALSE(fs::exists(m_directory / "settings.txt_"));
}

TEST_F(RendererSettingsFile, SampleRecordIsWrittenWithItsPath)
{
    vlr::saveRendererSettings(widePath(), vlr::RendererSettings(16, 0.02, 8, 800, 600, "D:\\cache"));
    EXPECT_EQ(
        readBytes(file()),
        utf16le("22 serialization::archive 17 0 0 16 2.00000000000000004e-02 8 800 600 8 D:\\cache 1 0"));
}

TEST_F(RendererSettingsFile, SaveThenLoadIsBitExact)
{
    vlr::RendererSettings settings(0x400 | 0x8, 0.1 + 0.2, 0, 4294967295u, 1,
                                   "/cache dir/\x80\xC3\xA9\xFF end");
    settings.preview = false;
    settings.textureCompression = true;
    for (double epsilon : {0.1 + 0.2, std::nextafter(0.02, 1.0), std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::max(), 0.0}) {
        settings.rayCastEpsilon = epsilon;
        vlr::saveRendererSettings(widePath(), settings);
        const auto [loaded, ok] = vlr::loadRendererSettings(widePath());
        EXPECT_TRUE(ok);
        expectSameSettings(loaded, settings);
    }
}

TEST_F(RendererSettingsFile, CachePathBytesAbove127AreStoredAsUnitsOfTheSameValue)
{
    vlr::saveRendererSettings(widePath(), vlr::RendererSettings(16, 0.02, 8, 800, 600, "\xE9\xFF"));
    const std::string bytes = readBytes(file());
    EXPECT_NE(bytes.find(std::string("2\0 \0\xE9\0\xFF\0 \0", 10)), std::string::npos);
}

TEST_F(RendererSettingsFile, WidePathWithCharactersAbove127RoundTrips)
{
    // The file system sees the UTF-8 form of the wide path.
    const std::string utf8Name = "Einstellungen \xC3\xBC \xE8\xA8\xAD\xE5\xAE\x9A";
    const std::wstring wideName = L"Einstellungen \u00FC \u8A2D\u5B9A";
    fs::create_directory(m_directory / utf8Name);
    const std::string ascii = m_directory.path().string();
    const std::wstring path = std::wstring(ascii.begin(), ascii.end()) + L"/" + wideName + L"/settings.txt";
    const vlr::RendererSettings settings(16, 0.5, 3, 64, 48, "c");

    vlr::saveRendererSettings(path, settings);
    EXPECT_TRUE(fs::exists(m_directory / utf8Name / "settings.txt"));
    const auto [loaded, ok] = vlr::loadRendererSettings(path);
    EXPECT_TRUE(ok);
    expectSameSettings(loaded, settings);
}

TEST_F(RendererSettingsFile, MissingFileGivesDefaultsAndCreatesNothing)
{
    const auto [loaded, ok] = vlr::loadRendererSettings(widePath());
    EXPECT_FALSE(ok);
    expectSameSettings(loaded, defaults);
    EXPECT_TRUE(fs::is_empty(m_directory.path()));
}

TEST_F(RendererSettingsFile, EveryTruncationOfAFileIsRejected)
{
    vlr::saveRendererSettings(widePath(), vlr::RendererSettings(16, 0.02, 8, 800, 600, "/a/cache"));
    const std::string whole = readBytes(file());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        writeBytes(file(), whole.substr(0, size));
        EXPECT_THROW(vlr::loadRendererSettings(widePath()), std::exception) << "size " << size;
    }
}

TEST_F(RendererSettingsFile, MalformedFilesAreRejected)
{
    const std::string tail = " 0 0 16 2.00000000000000004e-02 8 800 600 0  1 0";
    const std::string cases[] = {
        "22 serialization::archivf 17" + tail,  // wrongly signed
        "21 serialization::archiv 17" + tail,   // wrongly signed
        "22 serialization::archive 18" + tail,  // newer library version
        "22 serialization::archive 19" + tail,  // newer than this Boost too
        "22 serialization::archive 17 0 0 16 2.00000000000000004e-02 8 800 600 0  2 0",  // bool 2
        "22 serialization::archive 17 0 0 16 1e999 8 800 600 0  1 0",                    // not finite
        "22 serialization::archive 17 0 0 16 nan 8 800 600 0  1 0",                      // not a number
        "22 serialization::archive 17 0 0 16 2e-2 8 800 600 20 /a/cache 1 0",  // string runs past its end
        "22 serialization::archive 17 0 0 x 2e-2 8 800 600 0  1 0",            // missing number
        // A sign on an unsigned number: the archive reads -800 as 4294966496.
        "22 serialization::archive 17 0 0 16 2e-2 8 -800 600 0  1 0",
        "22 serialization::archive 17 0 0 +16 2e-2 8 800 600 0  1 0",
        "22 serialization::archive 17 0 0 16 2e-2 8 800 4294967296 0  1 0",  // beyond 32 bits
        // A length far beyond what the file holds: read before it is checked,
        // it costs seconds and hundreds of MB.
        "22 serialization::archive 17 0 0 16 2e-2 8 800 600 300000000 /a 1 0",
        "22 serialization::archive 17 0 0 16 2e-2 8 800 600 0  1 0 7",  // something after the record
        "22 serialization::archive 17 0 0 16 2e-2 8 800 600 0  1 0\n22 serialization::archive",
        "22 serialization::archive 17 0 0 16 2e-2 8 800 600 32768 " + std::string(32768, 'p') + " 1 0",
    };
    for (const std::string& text : cases) {
        writeBytes(file(), utf16le(text));
        EXPECT_THROW(vlr::loadRendererSettings(widePath()), std::exception) << text;
    }

    // Eight-bit text, as a file written with another encoding would hold it.
    writeBytes(file(), "22 serialization::archive 17" + tail);
    EXPECT_THROW(vlr::loadRendererSettings(widePath()), std::exception);
}

TEST_F(RendererSettingsFile, OnlyARegularFileOfARecordsSizeIsRead)
{
    // A record within the path limit and a line break after it load.
    const std::string record =
        "22 serialization::archive 17 0 0 16 2e-2 8 800 600 32767 " + std::string(32767, 'p') + " 1 0";
    writeBytes(file(), utf16le(record + "\r\n"));
    EXPECT_EQ(vlr::loadRendererSettings(widePath()).first.shaderCachePath.size(), 32767u);

    // The same record padded far beyond what a record can take.
    writeBytes(file(), utf16le(record + std::string(100000, ' ')));
    EXPECT_THROW(vlr::loadRendererSettings(widePath()), std::exception);

    // Each of these would block or never end a read: a named pipe without a
    // writer, a device behind a link, a directory. The loader runs in a
    // child that an alarm ends, so a blocked read fails the test instead of
    // stalling it.
    const fs::path pipe = m_directory / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path zeros = m_directory / "zeros";
    fs::create_symlink("/dev/zero", zeros);
    const fs::path folder = m_directory / "folder";
    fs::create_directory(folder);
    for (const fs::path& path : {pipe, zeros, folder}) {
        const std::string narrow = path.string();
        const std::wstring wide(narrow.begin(), narrow.end());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test_support::restoreDefaultSignals();
            alarm(20);
            try {
                vlr::loadRendererSettings(wide);
            } catch (const std::exception&) {
                _exit(0);
            }
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path << " status " << status;
    }
}

TEST_F(RendererSettingsFile, CachePathTheLoaderWouldRefuseIsNotSaved)
{
    vlr::saveRendererSettings(widePath(), defaults);
    const std::string before = readBytes(file());
    const vlr::RendererSettings settings(16, 0.02, 8, 800, 600, std::string(32768, 'p'));
    EXPECT_THROW(vlr::saveRendererSettings(widePath(), settings), std::exception);
    EXPECT_EQ(readBytes(file()), before);
}

TEST_F(RendererSettingsFile, NonFiniteEpsilonIsNeitherSavedNorWritten)
{
    vlr::saveRendererSettings(widePath(), defaults);
    const std::string before = readBytes(file());
    for (double epsilon : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        vlr::RendererSettings settings = defaults;
        settings.rayCastEpsilon = epsilon;
        EXPECT_THROW(vlr::saveRendererSettings(widePath(), settings), std::exception);
        EXPECT_EQ(readBytes(file()), before);
        EXPECT_FALSE(fs::exists(m_directory / "settings.txt_"));
    }
}

TEST_F(RendererSettingsFile, SaveReplacesTheFileAndOverwritesAStaleTemporary)
{
    vlr::saveRendererSettings(widePath(), defaults);
    writeBytes(m_directory / "settings.txt_", std::string(1000, 'x'));
    const vlr::RendererSettings changed(1, 0.5, 2, 3, 4, "p");
    vlr::saveRendererSettings(widePath(), changed);
    EXPECT_FALSE(fs::exists(m_directory / "settings.txt_"));
    expectSameSettings(vlr::loadRendererSettings(widePath()).first, changed);
}

// A stale temporary that is a second hard link of another file is made
// afresh, never written through: the other file keeps its bytes.
TEST_F(RendererSettingsFile, AStaleTemporaryIsNeverWrittenThrough)
{
    const fs::path other = m_directory / "other.txt";
    writeBytes(other, "not ours");
    fs::create_hard_link(other, m_directory / "settings.txt_");
    vlr::saveRendererSettings(widePath(), defaults);
    EXPECT_EQ(readBytes(other), "not ours");
    EXPECT_FALSE(fs::exists(m_directory / "settings.txt_"));
    EXPECT_EQ(fs::file_size(file()), 152u);
}

TEST_F(RendererSettingsFile, FailedWriteLeavesTheOldFileIntact)
{
    vlr::saveRendererSettings(widePath(), defaults);
    const std::string before = readBytes(file());
    const vlr::RendererSettings changed(1, 0.5, 2, 3, 4, "p");

    // A temporary that cannot be opened.
    fs::create_directory(m_directory / "settings.txt_");
    EXPECT_THROW(vlr::saveRendererSettings(widePath(), changed), std::exception);
    EXPECT_EQ(readBytes(file()), before);
    fs::remove(m_directory / "settings.txt_");

    // A temporary on a full device: the open succeeds, the bytes never land.
    if (fs::exists("/dev/full")) {
        fs::create_symlink("/dev/full", m_directory / "settings.txt_");
        EXPECT_THROW(vlr::saveRendererSettings(widePath(), changed), std::exception);
        EXPECT_EQ(readBytes(file()), before);
    }
}

// The settings file is saved through a link that leads nowhere, as through
// one to a file; where the file a link leads to cannot be made in its folder
// (missing or not writable), the link is replaced.
std::vector<test_support::SaveTargetCase> settingsSaveCases()
{
    using Case = test_support::SaveTargetCase;
    std::vector<Case> cases = test_support::saveTargetCases();
    for (Case& row : cases)
        if (row.kind == Case::DanglingLink)
            row = {Case::DanglingLink, "dangling link into a missing folder", true};
    cases.push_back({Case::DanglingLinkIntoFolder, "dangling link", true});
    cases.push_back({Case::LinkIntoReadOnlyFolder, "link into a read-only folder", true});
    return cases;
}

TEST_F(RendererSettingsFile, ASaveReplacesOnlyNothingARegularFileOrTheFileALinkLeadsTo)
{
    for (const test_support::SaveTargetCase& row : settingsSaveCases()) {
        SCOPED_TRACE(row.name);
        const fs::path folder = m_directory.path() / row.name;
        fs::create_directory(folder);
        const test_support::SaveTargetRow target(row, folder / "settings.txt");
        if (!target.available()) {
            std::cout << "[  SKIPPED ] " << row.name << ": cannot be made here\n";
            continue;
        }
        const std::string file = target.path().string();
        const std::wstring wide(file.begin(), file.end());
        EXPECT_EQ(row.saved, target.run([&] {
            vlr::saveRendererSettings(wide, defaults);
            return true;
        }));
        target.expectKept();
        // Besides the file, only its lock file, which stays.
        const std::string lockName = vlr::SaveLock::lockName(target.savedFile().filename().string());
        EXPECT_EQ(target.strays({lockName}), std::vector<std::string>{});
        if (row.saved) {
            EXPECT_EQ(fs::file_size(target.savedFile()), 152u);
            // Made as the file was: whoever may save the file may lock it.
            struct stat saved {
            }, lock{};
            ASSERT_EQ(::stat(target.savedFile().c_str(), &saved), 0);
            // Beside a path of PATH_MAX - 1 bytes, reached from its folder.
            const int folder = ::open(target.savedFile().parent_path().c_str(), O_PATH | O_DIRECTORY);
            ASSERT_EQ(::fstatat(folder, lockName.c_str(), &lock, AT_SYMLINK_NOFOLLOW), 0);
            ::close(folder);
            EXPECT_TRUE(S_ISREG(lock.st_mode));
            EXPECT_EQ(lock.st_size, 0);
            EXPECT_EQ(lock.st_mode & 07777, saved.st_mode & 0666);
            EXPECT_EQ(lock.st_uid, saved.st_uid);
            EXPECT_EQ(lock.st_gid, saved.st_gid);
        }
    }

    // The refusal names the file and what is in its place.
    const fs::path folder = m_directory.path() / "folder" / "settings.txt";
    fs::create_directory(folder);
    const std::string narrow = folder.string();
    try {
        vlr::saveRendererSettings(std::wstring(narrow.begin(), narrow.end()), defaults);
        ADD_FAILURE() << "a folder was replaced";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(narrow), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("a folder, not a regular file"), std::string::npos) << e.what();
    }
}

TEST_F(RendererSettingsFile, ATemporaryThatIsNoRegularFileIsNeitherOpenedNorReplaced)
{
    vlr::saveRendererSettings(widePath(), defaults);
    const std::string before = readBytes(file());
    const fs::path temporary = m_directory / "settings.txt_";
    ASSERT_EQ(mkfifo(temporary.c_str(), 0600), 0);
    // A FIFO without a reader would block the open for ever.
    EXPECT_FALSE(test_support::SaveTargetRow::runInChild([&] {
        vlr::saveRendererSettings(widePath(), vlr::RendererSettings(1, 0.5, 2, 3, 4, "p"));
        return true;
    }));
    EXPECT_TRUE(fs::is_fifo(temporary));
    EXPECT_EQ(readBytes(file()), before);
}

// What is no regular file in the lock file's place is neither opened (a
// FIFO would block) nor replaced, and the save is refused.
TEST_F(RendererSettingsFile, ALockFileThatIsNoRegularFileRefusesTheSave)
{
    vlr::saveRendererSettings(widePath(), defaults);
    const std::string before = readBytes(file());
    const fs::path lock = m_directory / "settings.txt.lock";
    fs::remove(lock);
    ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
    EXPECT_FALSE(test_support::SaveTargetRow::runInChild([&] {
        vlr::saveRendererSettings(widePath(), vlr::RendererSettings(1, 0.5, 2, 3, 4, "p"));
        return true;
    }));
    EXPECT_TRUE(fs::is_fifo(lock));
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_FALSE(fs::exists(m_directory / "settings.txt_"));
}

// A settings file without bits for its owner is still saved by the owner,
// again and again: the lock file made beside it, or left without the
// owner's bits by an earlier save, stays one the owner can open. Run as an
// ordinary account (root opens any file).
TEST_F(RendererSettingsFile, TheOwnerSavesAgainBesideAFileOfMode0000)
{
    const fs::path lock = m_directory / "settings.txt.lock";
    constexpr uid_t kAccount = test_support::SaveTargetRow::kOtherAccount;
    const bool root = ::geteuid() == 0;
    for (const bool lockLeft0000 : {false, true}) {
        SCOPED_TRACE(lockLeft0000 ? "a lock file of mode 0000 left beside it" : "no lock file yet");
        fs::remove(lock);
        fs::remove(file());
        if (root) {
            ASSERT_EQ(::chown(m_directory.path().c_str(), kAccount, kAccount), 0);
        }
        const std::optional<std::string> saves = test_support::runWithin(20, [&] {
            if (root && (::setgid(kAccount) != 0 || ::setuid(kAccount) != 0))
                return std::string("no account");
            vlr::saveRendererSettings(widePath(), defaults);
            ::chmod(file().c_str(), 0);
            if (lockLeft0000) {
                ::chmod(lock.c_str(), 0);
            } else {
                ::unlink(lock.c_str());
            }
            std::string outcome;
            for (unsigned width : {801u, 802u}) {
                try {
                    vlr::saveRendererSettings(widePath(), vlr::RendererSettings(16, 0.02, 8, width, 600, ""));
                    outcome += "saved ";
                } catch (const std::exception& e) {
                    outcome += std::string(e.what()) + " ";
                }
            }
            return outcome;
        });
        EXPECT_EQ(saves, "saved saved ");
        struct stat saved {
        }, locked{};
        ASSERT_EQ(::stat(file().c_str(), &saved), 0);
        ASSERT_EQ(::stat(lock.c_str(), &locked), 0);
        EXPECT_EQ(saved.st_mode & 07777, 0u) << "the file keeps its mode";
        EXPECT_EQ(locked.st_mode & 07777, 0400u);
        EXPECT_EQ(locked.st_uid, root ? kAccount : ::geteuid());
    }
}

// A save waits while another holds the lock, and goes on once it is free.
TEST_F(RendererSettingsFile, ASaveWaitsForTheLockAnotherSaveHolds)
{
    vlr::saveRendererSettings(widePath(), defaults);
    const std::string before = readBytes(file());
    const int lock = ::open((m_directory / "settings.txt.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test_support::restoreDefaultSignals();
        alarm(20);
        // Its copy would hold the parent's lock too.
        ::close(lock);
        try {
            vlr::saveRendererSettings(widePath(), vlr::RendererSettings(1, 0.5, 2, 3, 4, "p"));
        } catch (const std::exception&) {
            _exit(1);
        }
        _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the save did not wait";
    EXPECT_EQ(readBytes(file()), before);
    ::close(lock);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(vlr::loadRendererSettings(widePath()).first.width, 3u);
}

// Sessions on one profile save at the same moment: every save succeeds, a
// reader never meets a cut file, the last record wins and the file keeps
// its mode.
TEST_F(RendererSettingsFile, SavesFromManyProcessesAtOnceAllSucceed)
{
    constexpr unsigned kWriters = 8;
    constexpr unsigned kSaves = 40;
    vlr::saveRendererSettings(widePath(), defaults);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    std::vector<pid_t> writers;
    for (unsigned writer = 0; writer < kWriters; ++writer) {
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test_support::restoreDefaultSignals();
            alarm(60);
            int failed = 0;
            for (unsigned save = 0; save < kSaves; ++save) {
                try {
                    // The writer and the save in the record: a cut or mixed
                    // file cannot pass for a whole one.
                    vlr::saveRendererSettings(widePath(),
                                              vlr::RendererSettings(16, 0.02, 8, writer, save, "w"));
                } catch (const std::exception& e) {
                    std::cerr << "writer " << writer << ": " << e.what() << "\n";
                    ++failed;
                }
            }
            _exit(failed == 0 ? 0 : 1);
        }
        writers.push_back(child);
    }

    unsigned reads = 0;
    unsigned cutReads = 0;
    std::string firstCut;
    for (std::size_t running = writers.size(); running > 0;) {
        try {
            const auto [loaded, ok] = vlr::loadRendererSettings(widePath());
            EXPECT_TRUE(ok);
        } catch (const std::exception& e) {
            if (cutReads++ == 0) firstCut = e.what();
        }
        ++reads;
        running = 0;
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer > 0 && waitpid(writer, &status, WNOHANG) == writer) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed: " << status;
                writer = 0;
            }
            running += writer > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(cutReads, 0u) << "of " << reads << " reads; the first: " << firstCut;
    const auto [last, ok] = vlr::loadRendererSettings(widePath());
    EXPECT_TRUE(ok);
    EXPECT_LT(last.width, kWriters);
    EXPECT_EQ(last.height, kSaves - 1) << "the last record wins";
    struct stat saved {};
    ASSERT_EQ(::stat(file().c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0640u) << "the mode is kept";
    EXPECT_FALSE(fs::exists(m_directory / "settings.txt_"));
}

}  // namespace
