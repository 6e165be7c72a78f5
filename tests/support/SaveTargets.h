// The kinds of thing a save can find at its path, for tables of cases run
// against every writer: each row makes its kind in a fresh folder, runs the
// save in a child process (so a FIFO that blocks it ends by an alarm instead
// of stalling the test, and a file-size limit stays in the child) and then
// checks that only nothing, a regular file or the file behind a link was
// replaced, that a replaced file kept its permission bits and owner (a new
// one has the default mode), and that a refused save left everything as it
// was. Names of 255 bytes and paths of PATH_MAX - 1 bytes can be saved.
#pragma once

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/BoundedChild.h"

namespace test_support {

struct SaveTargetCase {
    enum Kind {
        Absent,
        Regular,
        PrivateFile,
        OtherOwner,
        HardLinked,
        LongName,
        LongPath,
        LinkToRegular,
        DanglingLink,
        // Rows of their own writers: a link leading nowhere in a folder
        // that exists, and one to a file whose folder cannot be written.
        DanglingLinkIntoFolder,
        LinkIntoReadOnlyFolder,
        Folder,
        Fifo,
        Device,
        FullDisk
    };
    Kind kind;
    const char* name;
    bool saved;  // the save succeeds and replaces the file
};

inline const std::vector<SaveTargetCase>& saveTargetCases()
{
    static const std::vector<SaveTargetCase> cases = {
        {SaveTargetCase::Absent, "absent", true},
        {SaveTargetCase::Regular, "regular file", true},
        {SaveTargetCase::PrivateFile, "file of mode 600", true},
        {SaveTargetCase::OtherOwner, "file of another account", true},
        {SaveTargetCase::HardLinked, "file with a second hard link", true},
        {SaveTargetCase::LongName, "name of 255 bytes", true},
        {SaveTargetCase::LongPath, "path of PATH_MAX - 1 bytes", true},
        {SaveTargetCase::LinkToRegular, "link to a regular file", true},
        {SaveTargetCase::DanglingLink, "dangling link", false},
        {SaveTargetCase::Folder, "folder", false},
        {SaveTargetCase::Fifo, "FIFO", false},
        {SaveTargetCase::Device, "device node", false},
        {SaveTargetCase::FullDisk, "full disk", false},
    };
    return cases;
}

class SaveTargetRow {
public:
    static constexpr const char* kOldBytes = "the previous file";
    static constexpr uid_t kOtherAccount = 4321;

    // Makes the row's kind at path (a name of 255 bytes or a path of
    // PATH_MAX - 1 bytes in path's folder, with its extension, for those
    // rows: see path()); the file a link leads to, or a second hard link,
    // lies in a folder of its own beside it, with the same extension.
    SaveTargetRow(const SaveTargetCase& row, const std::filesystem::path& path)
        : m_row(row),
          m_path(longVariant(row.kind, path)),
          m_linked(m_path.parent_path() / "elsewhere" / ("linked" + m_path.extension().string()))
    {
        namespace fs = std::filesystem;
        switch (m_row.kind) {
        case SaveTargetCase::Absent: break;
        case SaveTargetCase::Regular:
        case SaveTargetCase::LongName:
        case SaveTargetCase::LongPath:
        case SaveTargetCase::FullDisk: writeOld(m_path); break;
        case SaveTargetCase::PrivateFile:
            writeOld(m_path);
            fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
            break;
        case SaveTargetCase::OtherOwner:
            // Giving a file away needs the right to (root).
            writeOld(m_path);
            m_available = ::chown(m_path.c_str(), kOtherAccount, kOtherAccount) == 0;
            break;
        case SaveTargetCase::HardLinked:
            writeOld(m_path);
            fs::create_directories(m_linked.parent_path());
            fs::create_hard_link(m_path, m_linked);
            break;
        case SaveTargetCase::LinkToRegular:
            fs::create_directories(m_linked.parent_path());
            writeOld(m_linked);
            fs::create_symlink(m_linked, m_path);
            break;
        case SaveTargetCase::DanglingLink: fs::create_symlink(m_linked, m_path); break;
        case SaveTargetCase::DanglingLinkIntoFolder:
            fs::create_directories(m_linked.parent_path());
            fs::create_symlink(m_linked, m_path);
            break;
        case SaveTargetCase::LinkIntoReadOnlyFolder:
            fs::create_directories(m_linked.parent_path());
            writeOld(m_linked);
            fs::create_symlink(m_linked, m_path);
            // The save runs without the superuser's override of permission
            // bits (see run), so the folder holds it back too.
            fs::permissions(m_linked.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
            break;
        case SaveTargetCase::Folder: fs::create_directory(m_path); break;
        case SaveTargetCase::Fifo: m_available = ::mkfifo(m_path.c_str(), 0600) == 0; break;
        case SaveTargetCase::Device:
            // The null device's numbers: harmless should a faulty save write
            // into it. Making one needs the right to (root, no nodev mount).
            m_available = ::mknod(m_path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
            break;
        }
    }

    ~SaveTargetRow()
    {
        if (m_row.kind == SaveTargetCase::LinkIntoReadOnlyFolder)
            std::filesystem::permissions(m_linked.parent_path(), std::filesystem::perms::owner_all);
    }
    SaveTargetRow(const SaveTargetRow&) = delete;
    SaveTargetRow& operator=(const SaveTargetRow&) = delete;

    // False when this machine does not let the test make the row's kind.
    bool available() const { return m_available; }
    // Where the save goes: the path given, or its long variant.
    const std::filesystem::path& path() const { return m_path; }

    // Runs save in a child process, under a 16-byte file-size limit for the
    // full disk; true when it reported success.
    bool run(const std::function<bool()>& save) const
    {
        if (m_row.kind != SaveTargetCase::LinkIntoReadOnlyFolder)
            return runInChild(save, m_row.kind == SaveTargetCase::FullDisk);
        return runInChild([&] { return dropPermissionOverride() && save(); });
    }

    // Runs save in a child process that an alarm ends should the save block;
    // true when it reported success. With `fullDisk` no file may grow past
    // 16 bytes (and the signal that would raise is ignored).
    static bool runInChild(const std::function<bool()>& save, bool fullDisk = false)
    {
        const std::optional<std::string> outcome = test_support::runWithin(10, [&]() -> std::string {
            if (fullDisk) {
                ::signal(SIGXFSZ, SIG_IGN);
                const struct rlimit full = {16, 16};
                ::setrlimit(RLIMIT_FSIZE, &full);
            }
            try {
                return save() ? "saved" : "refused";
            } catch (...) {
                return "refused";
            }
        });
        EXPECT_TRUE(outcome) << "the save blocked or died";
        return outcome == "saved";
    }

    // The file that holds what a successful save wrote: the path, or the
    // file its link leads to (made by a save through a link leading nowhere).
    std::filesystem::path savedFile() const
    {
        const bool through = m_row.kind == SaveTargetCase::LinkToRegular ||
                             (m_row.kind == SaveTargetCase::DanglingLinkIntoFolder && m_row.saved);
        return through ? m_linked : m_path;
    }

    // After the save: a link is still a link (or, saved where its file
    // cannot be made, a regular file in its place), a replaced file has the
    // old one's mode and owner, a new one the default mode, and a refused
    // save left what was there as it was.
    void expectKept() const
    {
        namespace fs = std::filesystem;
        const fs::file_status status = fs::symlink_status(m_path);
        struct stat saved {};
        const bool exists = ::stat(m_path.c_str(), &saved) == 0;
        switch (m_row.kind) {
        case SaveTargetCase::Absent: {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            if (exists) {
                EXPECT_EQ(saved.st_mode & 07777, 0666 & ~mask) << "a new file has the default mode";
            }
            break;
        }
        case SaveTargetCase::Regular:
        case SaveTargetCase::LongName:
        case SaveTargetCase::LongPath: break;
        case SaveTargetCase::PrivateFile:
            EXPECT_EQ(saved.st_mode & 07777, 0600u) << "it stays private";
            break;
        case SaveTargetCase::OtherOwner:
            EXPECT_EQ(saved.st_uid, kOtherAccount) << "it keeps its owner";
            EXPECT_EQ(saved.st_gid, kOtherAccount) << "it keeps its group";
            break;
        case SaveTargetCase::HardLinked:
            EXPECT_EQ(readAll(m_linked), kOldBytes) << "the other link keeps the old bytes";
            break;
        case SaveTargetCase::LinkToRegular: EXPECT_TRUE(fs::is_symlink(status)) << "the link stays"; break;
        case SaveTargetCase::DanglingLink:
        case SaveTargetCase::DanglingLinkIntoFolder:
            if (m_row.saved && m_row.kind == SaveTargetCase::DanglingLink) {
                EXPECT_TRUE(fs::is_regular_file(status)) << "the link is replaced by the file";
            } else {
                EXPECT_TRUE(fs::is_symlink(status)) << "the link stays";
                EXPECT_EQ(fs::exists(m_linked), m_row.saved) << "the file is made where the link leads";
            }
            EXPECT_FALSE(fs::exists(m_linked.parent_path()) && m_row.kind == SaveTargetCase::DanglingLink)
                << "no folder is made for the file";
            break;
        case SaveTargetCase::LinkIntoReadOnlyFolder:
            EXPECT_EQ(fs::is_regular_file(status), m_row.saved) << "the link is replaced by the file";
            EXPECT_EQ(readAll(m_linked), kOldBytes) << "the file it led to keeps the old bytes";
            break;
        case SaveTargetCase::Folder: EXPECT_TRUE(fs::is_directory(status)); break;
        case SaveTargetCase::Fifo: EXPECT_TRUE(fs::is_fifo(status)); break;
        case SaveTargetCase::Device: EXPECT_TRUE(fs::is_character_file(status)); break;
        case SaveTargetCase::FullDisk:
            EXPECT_EQ(readAll(m_path), kOldBytes) << "the old file is whole";
            break;
        }
    }

    // What lies in the row's folder, and beside the file a link leads to,
    // besides the row's own entries and `written` (the names of further
    // files the save makes beside the file it writes, savedFile()): a
    // temporary file left behind.
    std::vector<std::string> strays(const std::vector<std::string>& written = {}) const
    {
        namespace fs = std::filesystem;
        std::vector<std::string> found;
        for (const fs::path& folder : {m_path.parent_path(), m_linked.parent_path()}) {
            std::error_code missing;
            for (const auto& entry : fs::directory_iterator(folder, missing)) {
                const std::string name = entry.path().filename().string();
                if (entry.path() == m_path || entry.path() == m_linked ||
                    entry.path() == m_linked.parent_path())
                    continue;
                if (folder == savedFile().parent_path() &&
                    std::find(written.begin(), written.end(), name) != written.end())
                    continue;
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    static std::string readAll(const std::filesystem::path& path)
    {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

private:
    // The row's path: the one given, or for the long rows one in its folder
    // whose name has 255 bytes, or whose whole length is PATH_MAX - 1 bytes
    // (through folders made for it).
    static std::filesystem::path longVariant(SaveTargetCase::Kind kind, const std::filesystem::path& path)
    {
        const std::string extension = path.extension().string();
        if (kind == SaveTargetCase::LongName)
            return path.parent_path() / (std::string(NAME_MAX - extension.size(), 'n') + extension);
        if (kind != SaveTargetCase::LongPath) return path;
        constexpr size_t kLength = PATH_MAX - 1;
        std::string folder = path.parent_path().string();
        // Folders of up to 200 bytes until a name of at most 250 fills up.
        while (kLength - folder.size() - 1 > 250)
            folder += "/" + std::string(std::min<size_t>(200, kLength - folder.size() - 1 - 50), 'd');
        std::filesystem::create_directories(folder);
        return folder + "/" + std::string(kLength - folder.size() - 1 - extension.size(), 'n') + extension;
    }

    // Takes the superuser's override of permission bits (and of searching
    // folders) out of the process's effective capabilities; true when it is
    // gone or was never there.
    static bool dropPermissionOverride()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) return false;
        for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[capability / 32].effective &= ~(1u << (capability % 32));
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    static void writeOld(const std::filesystem::path& path)
    {
        std::ofstream(path, std::ios::binary) << kOldBytes;
    }

    SaveTargetCase m_row;
    std::filesystem::path m_path;
    std::filesystem::path m_linked;
    bool m_available = true;
};

}  // namespace test_support
