// A copy of the repository's scripts in a scratch folder, run with stand-ins
// for the tools they call (cmake, ctest, node, npm, dpkg-query, apt-get,
// sudo) first on PATH: the scripts' decisions are checked without building,
// installing or reaching a registry. The stand-ins note their calls in the
// sandbox, and read there what they are to answer.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TemporaryDirectory.h"

namespace scripts_test {

struct ScriptResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

class ScriptSandbox {
public:
    ScriptSandbox()
    {
        std::filesystem::create_directories(root());
        std::filesystem::copy(std::filesystem::path(VLR_TEST_SOURCE_DIR) / "scripts", root() / "scripts",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(tools());
        // npm as where its registry cannot be reached.
        writeTool("npm",
                  "echo \"$*\" >> \"$SANDBOX/npm.calls\"\n"
                  "echo 'npm ERR! code EAI_AGAIN: request to https://registry.npmjs.org failed' >&2\n"
                  "exit 1\n");
        // Every package installed but those listed in the file "absent";
        // notes its calls in dpkg-query.calls.
        writeTool("dpkg-query",
                  "echo \"$*\" >> \"$SANDBOX/dpkg-query.calls\"\n"
                  "package=${!#}\n"
                  "if grep -qx \"$package\" \"$SANDBOX/absent\" 2>/dev/null; then exit 1; fi\n"
                  "printf 'install ok installed'\n");
        // node as installed.
        writeTool("node", "exit 0\n");
        // Fails as apt-get does for the command (update, install) named in
        // the file "apt-get-fails".
        writeTool("apt-get",
                  "echo \"$*\" >> \"$SANDBOX/apt-get.calls\"\n"
                  "for word; do\n"
                  "  if grep -qx -- \"$word\" \"$SANDBOX/apt-get-fails\" 2>/dev/null; then\n"
                  "    echo \"E: Could not $word (a stand-in's failure)\" >&2; exit 100\n"
                  "  fi\n"
                  "done\n");
        writeTool("sudo", "exec \"$@\"\n");
        writeTool("clang++", "exit 0\n");
        // Notes its calls in cmake.calls. Configuring makes the build
        // folder; building writes a vlr_host that prints its arguments, and
        // each other target named as a program that notes its name and
        // arguments in programs.calls, unless a file fail-build-FOLDER asks
        // the build to fail. A build prints a progress line, and one more
        // each second for the seconds in cmake-wait-FOLDER, as a busy build
        // does.
        writeTool("cmake",
                  "echo \"$*\" >> \"$SANDBOX/cmake.calls\"\n"
                  "if [ \"$1\" = --build ]; then\n"
                  "  dir=$2\n"
                  "  if [ -e \"$SANDBOX/fail-build-$(basename \"$dir\")\" ]; then\n"
                  "    echo 'error: the build failed' >&2; exit 2\n"
                  "  fi\n"
                  "  echo '[ 42%] Building CXX object host/main.cpp.o'\n"
                  "  wait=$SANDBOX/cmake-wait-$(basename \"$dir\")\n"
                  "  [ ! -e \"$wait\" ] || for i in $(seq \"$(cat \"$wait\")\"); do\n"
                  "    sleep 1; echo \"[ $((42 + i))%] Building CXX object host/file$i.cpp.o\"\n"
                  "  done\n"
                  "  mkdir -p \"$dir/bin\"\n"
                  "  printf '#!/usr/bin/env bash\\necho \"vlr_host $*\"\\n' > \"$dir/bin/vlr_host\"\n"
                  "  chmod +x \"$dir/bin/vlr_host\"\n"
                  "  targets=$(sed -n 's/.* --target \\(.*\\)/\\1/p' <<<\"$*\")\n"
                  "  for target in $targets; do\n"
                  "    [ \"$target\" = vlr_host ] && continue\n"
                  "    printf '#!/usr/bin/env bash\\necho \"%s $*\" >> \"$SANDBOX/programs.calls\"\\n' "
                  "\"$target\" > \"$dir/bin/$target\"\n"
                  "    chmod +x \"$dir/bin/$target\"\n"
                  "  done\n"
                  "else\n"
                  "  while [ $# -gt 0 ]; do [ \"$1\" = -B ] && dir=$2; shift; done\n"
                  "  mkdir -p \"$dir\" && touch \"$dir/CMakeCache.txt\"\n"
                  "fi\n");
        // Answers as ctest does from the file ctest-FOLDER: "RUN FAILED
        // [SKIPPED [DISABLED]]" counts (a skipped test counts as passed and
        // is listed as not run; a disabled one is in no count and is listed
        // as not run, here the first of them before the skipped ones and
        // the others after them), or "none" for a folder without tests. Notes the
        // renderer threads it was given in threads-FOLDER; prints its first
        // test's line, then waits the seconds in ctest-wait-FOLDER.
        writeTool(
            "ctest",
            "while [ $# -gt 0 ]; do [ \"$1\" = --test-dir ] && dir=$2; shift; done\n"
            "name=$(basename \"$dir\")\n"
            "echo \"${VLR_SDK_THREADS:-unset}\" > \"$SANDBOX/threads-$name\"\n"
            "echo \"Test project $dir\"\n"
            "read -r run failed skipped disabled < \"$SANDBOX/ctest-$name\"\n"
            "if [ \"$run\" = none ]; then echo 'No tests were found!!!' >&2; exit 0; fi\n"
            "echo \"1/$run Test  #1: First ..........   Passed    0.01 sec\"\n"
            "[ ! -e \"$SANDBOX/ctest-wait-$name\" ] || sleep \"$(cat \"$SANDBOX/ctest-wait-$name\")\"\n"
            "echo\n"
            "echo \"$(( (run - failed) * 100 / run ))% tests passed, $failed tests failed out of "
            "$run\"\n"
            "echo\n"
            "echo 'Total Test time (real) =   1.00 sec'\n"
            "skipped=${skipped:-0} disabled=${disabled:-0}\n"
            "if [ $((skipped + disabled)) -gt 0 ]; then\n"
            "  echo; echo 'The following tests did not run:'\n"
            "  for i in $(seq \"$((skipped + disabled))\"); do\n"
            "    if [ \"$i\" -gt 1 ] && [ \"$i\" -le $((skipped + 1)) ] || [ \"$disabled\" -eq 0 ]; then\n"
            "      printf '\\t%3d - Skipped.Test%d (Skipped)\\n' $i $i\n"
            "    else\n"
            "      printf '\\t%3d - Disabled.Test%d (Disabled)\\n' $i $i\n"
            "    fi\n"
            "  done\n"
            "fi\n"
            "[ \"$failed\" -eq 0 ] || { echo; echo 'The following tests FAILED:'; exit 8; }\n");
    }

    const std::filesystem::path& path() const { return m_folder.path(); }
    // The repository's stand-in: the scripts and nothing else.
    std::filesystem::path root() const { return m_folder / "repository"; }
    std::filesystem::path tools() const { return m_folder / "tools"; }

    void write(const std::string& name, const std::string& content) const
    {
        std::ofstream(m_folder / name, std::ios::binary) << content;
    }
    // The file's content, empty when there is none.
    std::string read(const std::string& name) const
    {
        std::ifstream file(m_folder / name, std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }

    // Leaves on the path, after the stand-ins, only these programs of the
    // system's: a tool can then be missing, its stand-in removed.
    void onlySystemPrograms(const std::vector<std::string>& programs)
    {
        const std::filesystem::path system = m_folder / "system";
        std::filesystem::create_directories(system);
        for (const std::string& program : programs) {
            const std::string where = run("command -v " + program).output;
            std::filesystem::create_symlink(where.substr(0, where.find('\n')), system / program);
        }
        m_path = "'" + tools().string() + "':'" + system.string() + "'";
    }

    // Runs the shell command in the repository's stand-in.
    ScriptResult run(const std::string& command) const
    {
        const std::string line = "cd '" + root().string() + "' && SANDBOX='" + path().string() +
                                 "' PATH=" + m_path + " " + command + " 2>&1 < /dev/null";
        ScriptResult result;
        FILE* pipe = popen(line.c_str(), "r");
        if (!pipe) return result;
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            result.output.append(chunk, n);
        const int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

private:
    void writeTool(const std::string& name, const std::string& body) const
    {
        const std::filesystem::path file = tools() / name;
        std::ofstream(file, std::ios::binary) << "#!/usr/bin/env bash\n" << body;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }

    test_support::TemporaryDirectory m_folder{"vlr_scripts"};
    std::string m_path = "'" + tools().string() + "':\"$PATH\"";
};

}  // namespace scripts_test
