// Runs the Khronos glTF validator (scripts/validate-gltf.js, installed by
// scripts/install-gltf-validator) on exported files. A test that cannot
// validate fails, saying what to run: an export test never passes
// unchecked.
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

// Whether scripts/install-gltf-validator has installed the validator.
inline bool validatorInstalled()
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(VLR_TEST_SOURCE_DIR) / ".tools" /
                                             "gltf-validator" / "node_modules" / "gltf-validator",
                                         error);
}

// Why the files cannot be validated here, with what to run; empty when
// they can.
inline std::string missingValidator()
{
    if (!nodeAvailable())
        return "node is not on the path, so the exported glTF files cannot be validated: run "
               "scripts/install-deps --tests, which installs node and npm (Debian's nodejs and npm) "
               "and then the validator (scripts/install-gltf-validator)";
    if (!validatorInstalled())
        return "the glTF validator is not installed in this tree: run scripts/install-gltf-validator, "
               "which installs it into .tools/gltf-validator";
    return {};
}

struct Result {
    int exitCode = -1;
    std::string output;  // the validator's messages, one per line
};

// Every error and warning fails (exit code 1); 2 when the validator is not
// installed.
inline Result validate(const std::vector<std::string>& files)
{
    if (const std::string missing = missingValidator(); !missing.empty()) return {2, missing};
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

// Fails the calling test when the files cannot be validated here, and
// otherwise expects them to validate without errors and warnings.
#define EXPECT_VALID_GLTF(...)                                                               \
    do {                                                                                     \
        const std::string missingValidator = gltf_validation::missingValidator();            \
        ASSERT_TRUE(missingValidator.empty()) << missingValidator;                           \
        const gltf_validation::Result validation = gltf_validation::validate({__VA_ARGS__}); \
        EXPECT_EQ(validation.exitCode, 0) << validation.output;                              \
    } while (false)
