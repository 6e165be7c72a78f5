// End to end: the file named by --addin is the library that runs, however
// it is named, and a file that is no library is named for what it is.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "HostTestSupport.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

class AddInPathTest : public ::testing::Test {
protected:
    AddInPathTest()
    {
        fs::create_directories(m_work);
        fs::create_directories(m_dir / "addins");
        GltfBuilder builder;
        builder.node("part", -1, builder.quadMesh("quad", 0.5, builder.material("white", {1, 1, 1})));
        builder.write(m_work / "model.gltf");
        // The build's add-in lies on vlr_host's library path: a search for
        // the name finds it rather than this copy.
        fs::copy_file(VLR_LOADED_PATH_ADDIN, m_work / fs::path(VLR_ADDIN_PATH).filename());
        fs::copy_file(VLR_LOADED_PATH_ADDIN, m_dir / "addins" / "other.so");
        fs::create_symlink("../addins/other.so", m_work / "link.so");
        fs::create_symlink(VLR_ADDIN_PATH, m_work / "real.so");
        std::ofstream(m_work / "notes.so") << "a note, not a library\n";
        std::ofstream(m_work / "empty.so");
        fs::copy_file(VLR_HOST_PROGRAM, m_work / "program.so");
        fs::create_directory(m_work / "folder.so");
    }

    std::string loadedAddIn() const
    {
        std::ifstream file(m_work / "loaded-addin.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TemporaryDirectory m_dir;
    const fs::path m_work = m_dir / "work";
};

TEST_F(AddInPathTest, TheFileNamedIsTheLibraryLoaded)
{
    const std::string copy = fs::path(VLR_ADDIN_PATH).filename().string();
    const fs::path other = fs::canonical(m_dir / "addins" / "other.so");
    const struct {
        const char* name;
        std::string addIn;
        int exitCode;
        fs::path loaded;      // the file that ran, for the stand-in add-in
        std::string message;  // after "cannot load the add-in NAME: "
    } cases[] = {
        {"a bare name in the working folder", copy, 2, fs::canonical(m_work / copy), ""},
        {"./name", "./" + copy, 2, fs::canonical(m_work / copy), ""},
        {"an absolute path", (m_work / copy).string(), 2, fs::canonical(m_work / copy), ""},
        {"a path up and down", "../addins/other.so", 2, other, ""},
        {"a bare name of a link", "link.so", 2, other, ""},
        // Its ribbon file, message file and icons lie beside the file the
        // link leads to.
        {"a link to the build's add-in", "real.so", 0, "", ""},
        {"a text file", "notes.so", 2, "", "not a shared library: a text file"},
        {"an empty file", "empty.so", 2, "", "not a shared library: an empty file"},
        {"a program", "program.so", 2, "", "not a shared library: an ELF executable"},
        {"a folder", "folder.so", 2, "", "not a shared library: a folder"},
        {"a missing file", "missing.so", 2, "", "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_work / "loaded-addin.txt");
        fs::remove(m_work / "out.png");
        const RunResult run =
            runHost({"--profile", (m_dir / "profile").string(), "--addin", c.addIn, "--size", "64x48",
                     "--iterations", "2", "--timeout", "60", "model.gltf", "out.png"},
                    m_work);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(loadedAddIn(), c.loaded.string()) << run.err;
        EXPECT_EQ(fs::exists(m_work / "out.png"), c.exitCode == 0) << run.err;
        if (!c.message.empty()) {
            EXPECT_NE(run.err.find("vlr_host: cannot load the add-in " + c.addIn + ": " + c.message + "\n"),
                      std::string::npos)
                << run.err;
        }
    }
}

// An interrupted copy of the add-in: the loader would map its segments
// past the file's end and die on the first page beyond. The whole add-in
// loads (above); every cut of it is refused before loading.
TEST_F(AddInPathTest, ATruncatedAddInIsNamedNotLoaded)
{
    std::ifstream addIn(VLR_ADDIN_PATH, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(addIn), {});
    ASSERT_GT(bytes.size(), 1024u * 1024u);
    const struct {
        const char* name;
        std::size_t length;
        const char* message;  // after "cannot load the add-in cut.so: "
    } cases[] = {
        {"within the identification", 12, "not a shared library: a truncated ELF file"},
        {"within the program headers", 100, "a truncated shared library: its contents run to byte"},
        {"4 KiB", 4096, "a truncated shared library"},
        {"500 KiB", 500 * 1024, "a truncated shared library"},
        {"a half", bytes.size() / 2, "a truncated shared library"},
        {"nine tenths", bytes.size() / 10 * 9, "a truncated shared library"},
        // The section headers lie last.
        {"one byte short", bytes.size() - 1, "a truncated shared library"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_work / "cut.so", std::ios::binary | std::ios::trunc).write(bytes.data(), c.length);
        fs::remove(m_work / "out.png");
        const RunResult run =
            runHost({"--profile", (m_dir / "profile").string(), "--addin", "./cut.so", "--size", "64x48",
                     "--iterations", "2", "--timeout", "60", "model.gltf", "out.png"},
                    m_work);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("vlr_host: cannot load the add-in ./cut.so: " + std::string(c.message)),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(m_work / "out.png"));
    }
}

}  // namespace
}  // namespace host_test
