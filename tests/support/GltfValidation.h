// Runs the Khronos glTF validator (scripts/validate-gltf.js, installed by
// scripts/install-gltf-validator) on exported files. A test skips the
// validation only when node itself is missing; a validator that is not
// installed fails it, saying what to run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace gltf_validation {

inline bool nodeAvailable()
{
    return std::system("command -v node > /dev/null 2>&1") == 0;
}

inline constexpr const char* kValidatorMissing =
    "the glTF validator is not installed in this tree: run scripts/install-gltf-validator, which "
    "installs it into .tools/gltf-validator";

// Whether scripts/install-gltf-validator has installed the validator.
inline bool validatorInstalled()
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(VLR_TEST_SOURCE_DIR) / ".tools" /
                                             "gltf-validator" / "node_modules" / "gltf-validator",
                                         error);
}

struct Result {
    int exitCode = -1;
    std::string output;  // the validator's messages, one per line
};

// Every error and warning fails (exit code 1); 2 when the validator is not
// installed.
inline Result validate(const std::vector<std::string>& files)
{
    if (!validatorInstalled()) return {2, kValidatorMissing};
    std::string command = std::string("node '") + VLR_TEST_SOURCE_DIR + "/scripts/validate-gltf.js'";
    for (const std::string& file : files) command += " '" + file + "'";
    command += " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char chunk[4096];
    std::size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, read);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace gltf_validation

// Skips the rest of the calling test when node is missing and fails it when
// the validator is not installed; otherwise expects the files to validate
// without errors and warnings.
#define EXPECT_VALID_GLTF(...)                                                                    \
    do {                                                                                          \
        if (!gltf_validation::nodeAvailable())                                                    \
            GTEST_SKIP() << "node is not installed: the exported glTF files are not validated";   \
        ASSERT_TRUE(gltf_validation::validatorInstalled()) << gltf_validation::kValidatorMissing; \
        const gltf_validation::Result validation = gltf_validation::validate({__VA_ARGS__});      \
        EXPECT_EQ(validation.exitCode, 0) << validation.output;                                   \
    } while (false)
