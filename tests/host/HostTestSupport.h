// Support for the host program's end-to-end tests: scratch folders, glTF
// models written on the fly, running vlr_host as a child process and
// reading the PNG it writes.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "tests/support/TemporaryDirectory.h"

namespace host_test {

using test_support::TemporaryDirectory;

// Every file and folder below folder, relative, sorted.
std::vector<std::string> listing(const std::filesystem::path& folder);

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// vlr_host running in its own process group, with stdout and stderr
// captured in files. environment entries are set (an empty value unsets).
// A fileSizeLimit other than 0 is the largest file in bytes the program may
// write (as `ulimit -f` sets it; the signal it raises left at its default);
// an addressSpaceLimit other than 0 its address space in bytes (`ulimit -v`).
// Limits of the account and process a run starts under; 0: as the test's.
struct ProcessLimits {
    std::uint64_t processes = 0;  // RLIMIT_NPROC
    std::uint64_t openFiles = 0;  // RLIMIT_NOFILE
    uid_t user = 0;               // run as this account (the test must be root)
};

// The program starts with every signal at its default action and none
// blocked, whatever the test program was started with, but for the
// ignoredSignals, which it inherits ignored (as under nohup, or as a
// script's background job).
class HostProcess {
public:
    HostProcess(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory,
                const std::map<std::string, std::string>& environment = {}, std::uint64_t fileSizeLimit = 0,
                std::uint64_t addressSpaceLimit = 0, const ProcessLimits& limits = {},
                const std::vector<int>& ignoredSignals = {});
    // Kills what is left of the process group.
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // Whether stderr shows the text within the time.
    bool waitForError(const std::string& text, std::chrono::seconds within) const;
    // Waits for the program's end; after `within` its process group is
    // killed and the result says so (exit code -1). A program killed by a
    // signal has exit code 128 + the signal.
    RunResult finish(std::chrono::seconds within = std::chrono::seconds(300));

private:
    TemporaryDirectory m_capture;
    pid_t m_pid = -1;
    bool m_finished = false;
};

// Runs vlr_host to its end (see HostProcess).
RunResult runHost(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory,
                  const std::map<std::string, std::string>& environment = {},
                  std::uint64_t fileSizeLimit = 0);

// Processes whose working folder is the folder (or below it), seen in /proc.
std::vector<pid_t> processesWorkingIn(const std::filesystem::path& folder);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::array<int, 3> at(int x, int y) const;
    double luminance(int x, int y) const;  // 0..255
};

// Throws std::runtime_error when the file is not a readable image.
Picture readPicture(const std::filesystem::path& path);

using Vec3 = std::array<double, 3>;

// A Radiance HDR image of one colour (linear), for image-based light.
void writeUniformHdr(const std::filesystem::path& path, const Vec3& color, int width = 16, int height = 8);
// A Radiance HDR header for the size followed by the pixel data as given
// (run-length encoded or not).
void writeHdr(const std::filesystem::path& path, int width, int height,
              const std::vector<unsigned char>& data);

// A glTF model built in code: parts with matte or metal materials, nested
// nodes, a camera and lights. Lengths in metres, +Y up.
class GltfBuilder {
public:
    GltfBuilder();

    // A material; returns its index.
    int material(const std::string& name, const Vec3& color, double metallic = 0.0, double roughness = 1.0,
                 int baseColorTexture = -1);
    // An external image file used as texture; returns the texture index.
    int texture(const std::string& uri);
    // An image stored in the model's buffer used as texture.
    int embeddedTexture(const std::vector<unsigned char>& bytes, const std::string& mimeType);
    // A square of the given side facing +Z, centred on the origin, with
    // texture coordinates (0, 0) at its top left.
    int quadMesh(const std::string& name, double side, int material);
    // A box centred on the origin.
    int boxMesh(const std::string& name, const Vec3& size, int material);

    // Floats in the model's buffer under an accessor of the type
    // (TINYGLTF_TYPE_...); returns its index.
    int floatAccessor(const std::vector<float>& values, int type);

    // A node; parent -1 makes it a root.
    int node(const std::string& name, int parent = -1, int mesh = -1, const Vec3& translation = {});
    // A perspective camera node at eye looking down -Z (no rotation).
    int camera(const Vec3& eye, double yfovDegrees, int parent = -1);
    // A KHR_lights_punctual light node ("point", "spot" or "directional")
    // at position, shining towards target.
    int light(const std::string& type, const Vec3& position, const Vec3& target, double intensity,
              double outerConeRadians = 0.4, int parent = -1);

    tinygltf::Model& model() { return m_model; }
    // Writes .gltf with embedded buffers (or .glb by extension).
    void write(const std::filesystem::path& path);

private:
    int accessor(const std::vector<float>& values, int type, bool withBounds);
    int indexAccessor(const std::vector<std::uint32_t>& values);
    int mesh(const std::string& name, const std::vector<float>& positions, const std::vector<float>& normals,
             const std::vector<float>& uvs, const std::vector<std::uint32_t>& indices, int material);

    tinygltf::Model m_model;
};

}  // namespace host_test
