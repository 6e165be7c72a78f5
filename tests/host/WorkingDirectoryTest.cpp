// End to end: the add-in's per-user working directory on a fresh profile,
// and its log after runs with and without errors.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "HostTestSupport.h"

namespace host_test {
namespace {

class WorkingDirectoryTest : public ::testing::Test {
protected:
    WorkingDirectoryTest()
    {
        GltfBuilder builder;
        builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
        builder.write(m_dir / "model.gltf");
    }

    RunResult run(const std::vector<std::string>& options,
                  const std::map<std::string, std::string>& environment = {})
    {
        std::vector<std::string> arguments = {"--size", "64x48", "--iterations", "3", "--timeout", "60"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {"model.gltf", "out.png"});
        return runHost(arguments, m_dir.path(), environment);
    }

    std::filesystem::path workingDirectory(const std::filesystem::path& profile) const
    {
        return profile / "AppData" / "Local" / "VeltraLumora" / "Creo2";
    }

    TemporaryDirectory m_dir;
};

TEST_F(WorkingDirectoryTest, FreshProfileGetsTheWorkingDirectoryAndNoLog)
{
    const std::filesystem::path profile = m_dir / "fresh profile";
    const RunResult result = run({"--profile", profile.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_directory(workingDirectory(profile) / "shaders"));
    EXPECT_FALSE(std::filesystem::exists(workingDirectory(profile) / "Log.txt"));
}

TEST_F(WorkingDirectoryTest, ProfileDefaultsToHomeWithoutUserProfile)
{
    const std::filesystem::path home = m_dir / "home";
    std::filesystem::create_directory(home);
    const RunResult result = run({}, {{"USERPROFILE", ""}, {"HOME", home.string()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_directory(workingDirectory(home)));
}

// A damaged settings file is an error the add-in logs and renders past.
TEST_F(WorkingDirectoryTest, ErrorOfTheRunIsInTheLogAndShown)
{
    const std::filesystem::path profile = m_dir / "profile";
    std::filesystem::create_directories(workingDirectory(profile));
    std::ofstream(workingDirectory(profile) / "settings.txt") << "not a settings archive";
    const RunResult result = run({"--profile", profile.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::ifstream log(workingDirectory(profile) / "Log.txt");
    std::string firstLine;
    ASSERT_TRUE(std::getline(log, firstLine)) << "no Log.txt";
    if (!firstLine.empty() && firstLine.back() == '\r') firstLine.pop_back();
    EXPECT_NE(firstLine.find("settings.txt"), std::string::npos) << firstLine;
    EXPECT_NE(result.err.find("the add-in logged"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(firstLine), std::string::npos) << result.err;
}

// The add-in cannot open a folder as its log: its errors are lost, and the
// program says so.
TEST_F(WorkingDirectoryTest, UnwritableLogIsReported)
{
    const std::filesystem::path profile = m_dir / "profile";
    std::filesystem::create_directories(workingDirectory(profile) / "Log.txt");
    std::ofstream(workingDirectory(profile) / "settings.txt") << "not a settings archive";
    const RunResult result = run({"--profile", profile.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("the add-in cannot write its log " +
                              (workingDirectory(profile) / "Log.txt").string() +
                              " (it is not a regular file): the errors it logs are lost"),
              std::string::npos)
        << result.err;
}

// A log the add-in would block on for ever (a FIFO nobody reads) or write
// into (a device, a socket) ends the run before the add-in is loaded; one it
// merely cannot write keeps the warning. A damaged settings file makes the
// add-in log at start-up, and a short time limit bounds a run that blocks.
TEST_F(WorkingDirectoryTest, ALogThatIsNoFileEndsTheRunBeforeTheAddInLoads)
{
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path& log);
        int exitCode;
        const char* message;  // after the log's path
    } cases[] = {
        {"FIFO", [](const std::filesystem::path& log) { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); }, 1,
         " is a FIFO, not a file"},
        {"link to a FIFO",
         [](const std::filesystem::path& log) {
             ASSERT_EQ(mkfifo((log.parent_path() / "fifo").c_str(), 0600), 0);
             std::filesystem::create_symlink("fifo", log);
         },
         1, " is a link to a FIFO, not a file"},
        {"link to a device",
         [](const std::filesystem::path& log) { std::filesystem::create_symlink("/dev/null", log); }, 1,
         " is a link to a character device, not a file"},
        {"socket",
         [](const std::filesystem::path& log) {
             const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(log.string().size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, log.c_str());
             ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             close(listening);
         },
         1, " is a socket, not a file"},
        {"dangling link",
         [](const std::filesystem::path& log) { std::filesystem::create_symlink("nowhere/Log.txt", log); }, 0,
         " (it is not a regular file): the errors it logs are lost"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path profile = m_dir / c.name;
        const std::filesystem::path log = workingDirectory(profile) / "Log.txt";
        std::filesystem::create_directories(log.parent_path());
        std::ofstream(log.parent_path() / "settings.txt") << "not a settings archive";
        c.make(log);
        std::filesystem::remove(m_dir / "out.png");
        const RunResult result = run({"--profile", profile.string(), "--timeout", "10"});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(log.string() + c.message), std::string::npos)
            << c.name << ": " << result.err;
        EXPECT_EQ(std::filesystem::exists(m_dir / "out.png"), c.exitCode == 0) << c.name;
        if (c.exitCode != 0) {
            EXPECT_FALSE(std::filesystem::exists(workingDirectory(profile) / "shaders"))
                << c.name << ": the add-in was loaded";
        }
    }
}

// Another session on the same profile writes the log while this run renders
// without errors: its records are not shown as this run's.
TEST_F(WorkingDirectoryTest, AnotherSessionsLogIsNotShownAsThisRunsOwn)
{
    const std::filesystem::path profile = m_dir / "profile";
    HostProcess host({"--profile", profile.string(), "--size", "64x48", "--iterations", "100000000",
                      "--timeout", "3", "model.gltf", "out.png"},
                     m_dir.path());
    ASSERT_TRUE(host.waitForError("rendering:", std::chrono::seconds(60)));
    std::ofstream(workingDirectory(profile) / "Log.txt") << "a record of another session\r\n";
    const RunResult result = host.finish(std::chrono::seconds(60));
    EXPECT_EQ(result.exitCode, 4) << result.err;
    EXPECT_EQ(result.err.find("a record of another session"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("this run's session did not write it: another session on the same profile did"),
              std::string::npos)
        << result.err;
}

// Another session's first record truncates the file this run's session
// writes and puts its own lines there: the file is not shown as this run's.
TEST_F(WorkingDirectoryTest, ALogAnotherSessionWroteOverIsNotShownAsThisRunsOwn)
{
    const std::filesystem::path profile = m_dir / "profile";
    std::filesystem::create_directories(workingDirectory(profile));
    std::ofstream(workingDirectory(profile) / "settings.txt") << "not a settings archive";
    HostProcess host({"--profile", profile.string(), "--size", "64x48", "--iterations", "100000000",
                      "--timeout", "3", "model.gltf", "out.png"},
                     m_dir.path());
    ASSERT_TRUE(host.waitForError("rendering:", std::chrono::seconds(60)));
    ASSERT_TRUE(std::filesystem::exists(workingDirectory(profile) / "Log.txt")) << "this run logged";
    // Kept open, as the add-in keeps its log.
    std::ofstream other(workingDirectory(profile) / "Log.txt", std::ios::trunc);
    other << "a record of another session\r\n" << std::flush;
    const RunResult result = host.finish(std::chrono::seconds(60));
    EXPECT_EQ(result.exitCode, 4) << result.err;
    EXPECT_EQ(result.err.find("the add-in logged ("), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("may have written the file too, so these lines may hold its records"),
              std::string::npos)
        << result.err;
}

// Two sessions on one profile, each with an export that fails: neither
// shows the other's record as its own, however their runs overlap.
TEST_F(WorkingDirectoryTest, TwoSessionsOnOneProfileShowOnlyTheirOwnRecordsAsTheirs)
{
    const std::filesystem::path profile = m_dir / "profile";
    for (const char* name : {"first", "second"})
        std::ofstream(m_dir / (std::string(name) + ".txt"))
            << "save-file " << name << "-missing/export.gltf\n";
    std::vector<std::unique_ptr<HostProcess>> sessions;
    for (const char* name : {"first", "second"})
        sessions.push_back(std::make_unique<HostProcess>(
            std::vector<std::string>{"--profile", profile.string(), "--size", "32x24", "--iterations",
                                     "100000000", "--timeout", "60", "--press", "GltfExportButton@100",
                                     "--ui-script", std::string(name) + ".txt", "model.gltf",
                                     std::string(name) + ".png"},
            m_dir.path()));
    const RunResult runs[] = {sessions[0]->finish(std::chrono::seconds(90)),
                              sessions[1]->finish(std::chrono::seconds(90))};
    const char* const own[] = {"first-missing", "second-missing"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(own[i]);
        EXPECT_EQ(runs[i].exitCode, 3) << runs[i].err;
        EXPECT_NE(runs[i].err.find("the add-in's command 'GltfExportButton' failed"), std::string::npos)
            << runs[i].err;
        EXPECT_NE(runs[i].err.find(own[i]), std::string::npos) << runs[i].err;
        // The other's record only ever after the caveat.
        const std::size_t other = runs[i].err.find(own[1 - i]);
        if (other != std::string::npos) {
            EXPECT_NE(runs[i].err.rfind("may hold its records", other), std::string::npos) << runs[i].err;
        }
    }
}

// The add-in refuses to start in a profile whose name is not UTF-8, and
// says only "bad conversion": the run is refused first, naming the folder
// and where its name came from, before anything is made there.
TEST_F(WorkingDirectoryTest, AProfileWhoseNameIsNotUtf8IsRefusedAsSuch)
{
    const std::filesystem::path profile = m_dir / "caf\xe9";
    const struct {
        const char* source;
        std::vector<std::string> options;
        std::map<std::string, std::string> environment;
    } cases[] = {
        {"--profile", {"--profile", profile.string()}, {}},
        {"USERPROFILE", {}, {{"USERPROFILE", profile.string()}}},
        {"HOME", {}, {{"USERPROFILE", ""}, {"HOME", profile.string()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const RunResult result = run(c.options, c.environment);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find("the user profile folder " + (m_dir / "caf\\xE9").string() + " (" +
                                  c.source + ") has a name that is not UTF-8 text"),
                  std::string::npos)
            << result.err;
        EXPECT_FALSE(std::filesystem::exists(profile));
    }
}

// A start the add-in refuses before its log is open: the cause it gives
// is the run's message, not a line on standard output, and the log is said
// to be unchanged only where there is one.
TEST_F(WorkingDirectoryTest, AStartTheAddInRefusesSaysWhy)
{
    const std::filesystem::path profile = m_dir / "profile";
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::map<std::string, std::string> environment;
        std::string cause;
        // Makes the profile's folders so; false: the case cannot be made.
        bool (*prepare)(const std::filesystem::path& local) = nullptr;
    } cases[] = {
        {"refused option",
         {"--profile", profile.string(), "+display_frame_rate=0"},
         {},
         ": display frame rate can't be 0\n"},
        {"image path not UTF-8",
         {"--profile", profile.string(), "+vlr_save_image_path=out\xff.png"},
         {},
         ": bad conversion\n"},
        {"refused option, a log of an earlier run",
         {"--profile", profile.string(), "+display_frame_rate=0"},
         {},
         ": display frame rate can't be 0\n",
         [](const std::filesystem::path& local) {
             std::filesystem::create_directories(local / "VeltraLumora" / "Creo2");
             std::ofstream(local / "VeltraLumora" / "Creo2" / "Log.txt") << "an earlier run's record\r\n";
             return true;
         }},
        {"a file where the add-in's folder goes",
         {"--profile", profile.string()},
         {},
         ": boost::filesystem::create_directory: Not a directory: \"" +
             (profile / "AppData/Local/VeltraLumora/Creo2").string() + "\"",
         [](const std::filesystem::path& local) {
             std::ofstream(local / "VeltraLumora") << "a file";
             return true;
         }},
        {"AppData/Local not writable",
         {"--profile", profile.string()},
         {},
         ": boost::filesystem::create_directory: Permission denied: \"" +
             (profile / "AppData/Local/VeltraLumora").string() + "\"",
         [](const std::filesystem::path& local) {
             std::filesystem::permissions(
                 local, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
             // Permissions do not hold the superuser back.
             return ::geteuid() != 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(profile);
        std::filesystem::create_directories(profile / "AppData" / "Local");
        if (c.prepare && !c.prepare(profile / "AppData" / "Local")) continue;
        const RunResult result = run(c.options, c.environment);
        std::filesystem::permissions(profile / "AppData" / "Local", std::filesystem::perms::owner_all);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find("the add-in failed to start: status -1 (PRO_TK_GENERAL_ERROR)" + c.cause),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out.find("[error]"), std::string::npos) << result.out;
        const std::string log = (workingDirectory(profile) / "Log.txt").string();
        EXPECT_NE(
            result.err.find(std::filesystem::exists(log) ? log + " is unchanged" : "there is no " + log),
            std::string::npos)
            << result.err;
    }
}

}  // namespace
}  // namespace host_test
