/*
 * Gives the host tests their tools. HostProcess starts the vlr_host program in a chosen folder
 * with a chosen environment and resource limits, captures its stdout and stderr in files, and
 * reaps or kills its whole process group; runHost wraps it for one blocking run. GltfBuilder
 * assembles a tinygltf model in memory and writes it as .gltf or .glb; all geometry and embedded
 * images go into buffer 0, and every root node goes into scene 0. Picture, readPicture and the HDR
 * writers read rendered PNGs and write environment images. listing and processesWorkingIn let
 * tests check what a run left behind on disk and among running processes.
 */
#include "HostTestSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/DefaultSignals.h"

// The parent's environment, read to build the child's.
extern char** environ;

namespace host_test {

namespace {

std::string readFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string. So polling an error file before the
    // child has written to it finds nothing rather than throwing.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Returns (x, y, z, w) rotating a node so that its local -Z axis, the way glTF cameras and lights
// face, points from `from` toward `to`. The basis is z pointing away from the target, x = up × z
// and y = z × x. When z lies within about 8 degrees of vertical, up switches to -Z so the cross
// product does not vanish.
std::array<double, 4> quaternionLookingAt(const Vec3& from, const Vec3& to)
{
    auto normalize = [](Vec3 v) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        return Vec3{v[0] / l, v[1] / l, v[2] / l};
    };
    auto cross = [](const Vec3& a, const Vec3& b) {
        return Vec3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    const Vec3 z = normalize({from[0] - to[0], from[1] - to[1], from[2] - to[2]});
    Vec3 up{0.0, 1.0, 0.0};
    if (std::abs(z[1]) > 0.99) up = {0.0, 0.0, -1.0};
    const Vec3 x = normalize(cross(up, z));
    const Vec3 y = cross(z, x);
    const double m[3][3] = {{x[0], y[0], z[0]}, {x[1], y[1], z[1]}, {x[2], y[2], z[2]}};
    // The branch is picked by the largest of the trace and the diagonal, which keeps the square
    // root away from zero. From (0, 0, 2) to the origin, x, y and z are the unit axes, the trace
    // is 3, s = 0.5 / 2 = 0.25, and the result is (0, 0, 0, 1), no rotation.
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        return {(m[2][1] - m[1][2]) * s, (m[0][2] - m[2][0]) * s, (m[1][0] - m[0][1]) * s, 0.25 / s};
    }
    if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]);
        return {0.25 * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    }
    if (m[1][1] > m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]);
        return {(m[0][1] + m[1][0]) / s, 0.25 * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    }
    const double s = 2.0 * std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]);
    return {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25 * s, (m[1][0] - m[0][1]) / s};
}

}  // namespace

std::vector<std::string> listing(const std::filesystem::path& folder)
{
    std::vector<std::string> entries;
    // Paths are relative to the folder and sorted, so two listings compare equal whatever order
    // the directory walk returns.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        entries.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

HostProcess::HostProcess(const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingDirectory,
                         const std::map<std::string, std::string>& environment, std::uint64_t fileSizeLimit,
                         std::uint64_t addressSpaceLimit, const ProcessLimits& limits,
                         const std::vector<int>& ignoredSignals)
{
    // Output goes to files outside the working folder, which tests inspect.
    const std::string outPath = (m_capture / "out.txt").string();
    const std::string errPath = (m_capture / "err.txt").string();

    // argv[0] is also the path handed to execve. argv and envp point into these strings, which
    // live until this constructor returns, so they stay valid through the exec.
    std::vector<std::string> argumentStorage = {VLR_HOST_PROGRAM};
    argumentStorage.insert(argumentStorage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argumentStorage) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<std::string> environmentStorage;
    // Inherited variables whose name the test sets are dropped. A key given with an empty value is
    // not added back, so it removes that variable from the child.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string key = text.substr(0, text.find('='));
        if (!environment.count(key)) environmentStorage.push_back(text);
    }
    for (const auto& [key, value] : environment)
        if (!value.empty()) environmentStorage.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environmentStorage) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string directory = workingDirectory.string();
    // Held from the fork until the child has set its signals up: a signal
    // the test sends at once then finds them as the program starts with.
    sigset_t all;
    sigset_t held;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &held);
    m_pid = fork();
    // Only the parent restores its mask. The child keeps every signal blocked until its signal
    // setup.
    if (m_pid != 0) pthread_sigmask(SIG_SETMASK, &held, nullptr);
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        // Both processes make the child the leader of its own group, so this holds whichever side
        // runs first. kill(-pid) then reaches everything the program starts.
        setpgid(0, 0);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Any failure in the child before exec leaves with _exit(127), the same code a failed exec
        // gives, so finish reports 127. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(directory.c_str()) != 0)
            _exit(127);
        // A limit of 0 means none is set. Each limit sets the soft and hard values alike, so the
        // program cannot raise it again.
        if (fileSizeLimit != 0) {
            const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        if (addressSpaceLimit != 0) {
            const struct rlimit limit = {addressSpaceLimit, addressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
        }
        if (limits.openFiles != 0) {
            // The program starts with the three standard streams only, not
            // with what the test runner left open.
            close_range(3, ~0U, 0);
            const struct rlimit limit = {limits.openFiles, limits.openFiles};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(127);
        }
        if (limits.processes != 0) {
            const struct rlimit limit = {limits.processes, limits.processes};
            if (setrlimit(RLIMIT_NPROC, &limit) != 0) _exit(127);
        }
        // The order is groups, then group, then user, because once the user id changes the other
        // two can no longer be changed.
        if (limits.user != 0 &&
            (setgroups(0, nullptr) != 0 || setgid(limits.user) != 0 || setuid(limits.user) != 0))
            _exit(127);
        test_support::restoreDefaultSignals(ignoredSignals);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent's side of the same setpgid, for when it runs before the child.
    setpgid(m_pid, m_pid);
}

HostProcess::~HostProcess()
{
    // The group outlives its leader while a process of it is left.
    kill(-m_pid, SIGKILL);
    // A finished child has been reaped already. Otherwise the leader is waited for so that it does
    // not stay a zombie, retrying whenever a signal interrupts the wait.
    if (m_finished) return;
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool HostProcess::waitForError(const std::string& text, std::chrono::seconds within) const
{
    // Polls the captured stderr every 20 ms. It returns true as soon as the text appears anywhere
    // in it, and false once within has passed.
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        if (readFile(m_capture / "err.txt").find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

RunResult HostProcess::finish(std::chrono::seconds within)
{
    RunResult result;
    // A second call would wait on a pid that was already reaped.
    if (m_finished) throw std::logic_error("the program has finished already");
    const auto deadline = std::chrono::steady_clock::now() + within;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child still runs; EINTR is retried on the next pass.
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) break;
        if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
        if (std::chrono::steady_clock::now() >= deadline) {
            // On timeout the whole group is killed and the leader reaped. The note appended to err
            // then shows in the failing test's message.
            kill(-m_pid, SIGKILL);
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_finished = true;
            result.out = readFile(m_capture / "out.txt");
            result.err = readFile(m_capture / "err.txt") + "\n(test: killed after " +
                         std::to_string(within.count()) + " s)";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_finished = true;
    // A death by signal is reported as 128 plus the signal number, as shells do; SIGKILL, which is
    // 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(m_capture / "out.txt");
    result.err = readFile(m_capture / "err.txt");
    return result;
}

RunResult runHost(const std::vector<std::string>& arguments, const std::filesystem::path& workingDirectory,
                  const std::map<std::string, std::string>& environment, std::uint64_t fileSizeLimit)
{
    // Uses the default process limits and no ignored signals, with finish's default wait.
    return HostProcess(arguments, workingDirectory, environment, fileSizeLimit).finish();
}

std::vector<pid_t> processesWorkingIn(const std::filesystem::path& folder)
{
    std::vector<pid_t> found;
    // canonical resolves links, since /proc cwd links hold resolved paths. A folder that does not
    // exist throws here.
    const std::string wanted = std::filesystem::canonical(folder).string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code linkError;
        // A process that has vanished, or whose cwd cannot be read, sets linkError and is skipped.
        const std::string cwd = std::filesystem::read_symlink(entry.path() / "cwd", linkError).string();
        // The trailing slash keeps a folder /tmp/a from matching a process working in /tmp/ab.
        if (!linkError && (cwd == wanted || cwd.rfind(wanted + "/", 0) == 0))
            found.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return found;
}

std::array<int, 3> Picture::at(int x, int y) const
{
    // Rows of width RGB triples, top row first. Pixel (2, 1) of a 64-wide picture starts at 3·(64
    // + 2) = 198.
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

double Picture::luminance(int x, int y) const
{
    const auto c = at(x, y);
    // Rec. 709 weights applied to the stored 0 to 255 values, with no gamma removed.
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

Picture readPicture(const std::filesystem::path& path)
{
    int width = 0, height = 0, components = 0;
    // Asks stb_image for 3 channels whatever the file holds, so grey or RGBA PNGs come back as
    // RGB. The width·height·3 bytes are copied before the stb buffer is freed.
    unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &components, 3);
    if (!data) throw std::runtime_error("cannot read image " + path.string());
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
    return picture;
}

void writeUniformHdr(const std::filesystem::path& path, const Vec3& color, int width, int height)
{
    // RGBE: a shared exponent for the three mantissas.
    const double largest = std::max({color[0], color[1], color[2]});
    unsigned char rgbe[4] = {0, 0, 0, 0};
    // frexp gives a mantissa in [0.5, 1), so the largest channel maps to a byte in [128, 256). For
    // (1, 0.5, 0.25), frexp(1) is 0.5 with exponent 1, the scale is 128, the bytes are 128, 64 and
    // 32, and the exponent byte is 129. A colour at or below 1e-32 stays all zero, which is black.
    if (largest > 1e-32) {
        int exponent = 0;
        const double scale = std::frexp(largest, &exponent) * 256.0 / largest;
        for (int i = 0; i < 3; ++i) rgbe[i] = static_cast<unsigned char>(color[i] * scale);
        rgbe[3] = static_cast<unsigned char>(exponent + 128);
    }
    std::ofstream file(path, std::ios::binary);
    // -Y height +X width declares rows from top to bottom. The same 4-byte pixel is then written
    // width·height times, flat rather than run-length encoded.
    file << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " << height << " +X " << width << "\n";
    for (int i = 0; i < width * height; ++i) file.write(reinterpret_cast<const char*>(rgbe), 4);
}

void writeHdr(const std::filesystem::path& path, int width, int height,
              const std::vector<unsigned char>& data)
{
    std::ofstream file(path, std::ios::binary);
    // The data are written as given, with no check against width·height·4, so the caller decides
    // what body follows the header.
    file << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " << height << " +X " << width << "\n";
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

GltfBuilder::GltfBuilder()
{
    // Buffer 0 receives every accessor and embedded image, and scene 0, the default scene,
    // receives every root node. Both must exist before the first call that uses them.
    m_model.asset.version = "2.0";
    m_model.buffers.emplace_back();
    m_model.scenes.emplace_back();
    m_model.defaultScene = 0;
}

int GltfBuilder::material(const std::string& name, const Vec3& color, double metallic, double roughness,
                          int baseColorTexture)
{
    tinygltf::Material material;
    material.name = name;
    material.pbrMetallicRoughness.baseColorFactor = {color[0], color[1], color[2], 1.0};
    material.pbrMetallicRoughness.metallicFactor = metallic;
    material.pbrMetallicRoughness.roughnessFactor = roughness;
    material.pbrMetallicRoughness.baseColorTexture.index = baseColorTexture;
    m_model.materials.push_back(material);
    return static_cast<int>(m_model.materials.size()) - 1;
}

int GltfBuilder::texture(const std::string& uri)
{
    // The image holds only a uri, which is resolved relative to wherever the model is read. No
    // sampler is set.
    tinygltf::Image image;
    image.uri = uri;
    m_model.images.push_back(image);
    tinygltf::Texture texture;
    texture.source = static_cast<int>(m_model.images.size()) - 1;
    m_model.textures.push_back(texture);
    return static_cast<int>(m_model.textures.size()) - 1;
}

int GltfBuilder::embeddedTexture(const std::vector<unsigned char>& bytes, const std::string& mimeType)
{
    tinygltf::Buffer& buffer = m_model.buffers[0];
    while (buffer.data.size() % 4) buffer.data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.data.size();
    view.byteLength = bytes.size();
    buffer.data.insert(buffer.data.end(), bytes.begin(), bytes.end());
    while (buffer.data.size() % 4) buffer.data.push_back(0);
    m_model.bufferViews.push_back(view);
    tinygltf::Image image;
    image.bufferView = static_cast<int>(m_model.bufferViews.size()) - 1;
    image.mimeType = mimeType;
    m_model.images.push_back(image);
    tinygltf::Texture texture;
    texture.source = static_cast<int>(m_model.images.size()) - 1;
    m_model.textures.push_back(texture);
    return static_cast<int>(m_model.textures.size()) - 1;
}

// Appends the floats with no padding, relying on buffer 0 staying a multiple of 4 long. Every
// append made by this builder keeps it so.
int GltfBuilder::accessor(const std::vector<float>& values, int type, bool withBounds)
{
    tinygltf::Buffer& buffer = m_model.buffers[0];
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.data.size();
    view.byteLength = values.size() * sizeof(float);
    view.target = TINYGLTF_TARGET_ARRAY_BUFFER;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    buffer.data.insert(buffer.data.end(), bytes, bytes + view.byteLength);
    m_model.bufferViews.push_back(view);

    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(m_model.bufferViews.size()) - 1;
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.type = type;
    const int components = tinygltf::GetNumComponentsInType(type);
    // A trailing partial element is dropped by the division.
    accessor.count = values.size() / components;
    // Bounds are kept per component, and value i belongs to component i % components. Starting
    // them at ±1e30 lets any ordinary value replace them.
    if (withBounds) {
        accessor.minValues.assign(components, 1e30);
        accessor.maxValues.assign(components, -1e30);
        for (std::size_t i = 0; i < values.size(); ++i) {
            accessor.minValues[i % components] =
                std::min<double>(accessor.minValues[i % components], values[i]);
            accessor.maxValues[i % components] =
                std::max<double>(accessor.maxValues[i % components], values[i]);
        }
    }
    m_model.accessors.push_back(accessor);
    return static_cast<int>(m_model.accessors.size()) - 1;
}

int GltfBuilder::floatAccessor(const std::vector<float>& values, int type)
{
    return accessor(values, type, false);
}

int GltfBuilder::indexAccessor(const std::vector<std::uint32_t>& values)
{
    tinygltf::Buffer& buffer = m_model.buffers[0];
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.data.size();
    view.byteLength = values.size() * sizeof(std::uint32_t);
    view.target = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    buffer.data.insert(buffer.data.end(), bytes, bytes + view.byteLength);
    m_model.bufferViews.push_back(view);

    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(m_model.bufferViews.size()) - 1;
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    accessor.type = TINYGLTF_TYPE_SCALAR;
    accessor.count = values.size();
    m_model.accessors.push_back(accessor);
    return static_cast<int>(m_model.accessors.size()) - 1;
}

int GltfBuilder::mesh(const std::string& name, const std::vector<float>& positions,
                      const std::vector<float>& normals, const std::vector<float>& uvs,
                      const std::vector<std::uint32_t>& indices, int material)
{
    tinygltf::Primitive primitive;
    // Only POSITION gets min and max, which glTF requires for that attribute.
    primitive.attributes["POSITION"] = accessor(positions, TINYGLTF_TYPE_VEC3, true);
    primitive.attributes["NORMAL"] = accessor(normals, TINYGLTF_TYPE_VEC3, false);
    primitive.attributes["TEXCOORD_0"] = accessor(uvs, TINYGLTF_TYPE_VEC2, false);
    primitive.indices = indexAccessor(indices);
    primitive.material = material;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = name;
    mesh.primitives.push_back(primitive);
    m_model.meshes.push_back(mesh);
    return static_cast<int>(m_model.meshes.size()) - 1;
}

int GltfBuilder::quadMesh(const std::string& name, double side, int material)
{
    // Triangles 0-3-2 and 0-2-1 run counter-clockwise seen from +Z, matching the +Z normals. The
    // UVs put (0, 0) at the top left.
    const float h = static_cast<float>(side / 2);
    // Top left, top right, bottom right, bottom left.
    return mesh(name, {-h, h, 0, h, h, 0, h, -h, 0, -h, -h, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},
                {0, 0, 1, 0, 1, 1, 0, 1}, {0, 3, 2, 0, 2, 1}, material);
}

int GltfBuilder::boxMesh(const std::string& name, const Vec3& size, int material)
{
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> indices;
    const float half[3] = {float(size[0] / 2), float(size[1] / 2), float(size[2] / 2)};
    // Six faces, one per axis and sign, each with its own four vertices so the normals stay flat:
    // 24 vertices and 36 indices in all. u and v are the next two axes in turn, so for the X faces
    // u is Y and v is Z.
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto base = static_cast<std::uint32_t>(positions.size() / 3);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                float p[3];
                p[axis] = sign * half[axis];
                p[u] = corner[0] * half[u];
                p[v] = corner[1] * half[v];
                positions.insert(positions.end(), {p[0], p[1], p[2]});
                float n[3] = {0, 0, 0};
                n[axis] = float(sign);
                normals.insert(normals.end(), {n[0], n[1], n[2]});
                // U follows the corner's first coordinate from 0 to 1, and V runs opposite to its
                // second, so corner (-1, 1) maps to (0, 0).
                uvs.insert(uvs.end(), {(corner[0] + 1) / 2, (1 - corner[1]) / 2});
            }
            // u x v is +axis: counter-clockwise from outside on the + side.
            if (sign > 0)
                indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return mesh(name, positions, normals, uvs, indices, material);
}

int GltfBuilder::node(const std::string& name, int parent, int mesh, const Vec3& translation)
{
    tinygltf::Node node;
    node.name = name;
    node.mesh = mesh;
    // A zero translation is left unset, so nodes at the origin carry no translation in the file.
    if (translation != Vec3{}) node.translation = {translation[0], translation[1], translation[2]};
    m_model.nodes.push_back(node);
    const int index = static_cast<int>(m_model.nodes.size()) - 1;
    // The parent must already be a node in the model. A negative parent makes the node a root of
    // scene 0.
    if (parent >= 0)
        m_model.nodes[parent].children.push_back(index);
    else
        m_model.scenes[0].nodes.push_back(index);
    return index;
}

int GltfBuilder::camera(const Vec3& eye, double yfovDegrees, int parent)
{
    tinygltf::Camera camera;
    camera.type = "perspective";
    // The node gets no rotation, so the camera looks down -Z from eye.
    camera.perspective.yfov = yfovDegrees * 3.14159265358979323846 / 180.0;
    camera.perspective.znear = 0.01;
    camera.perspective.zfar = 100.0;
    m_model.cameras.push_back(camera);
    const int index = node("camera", parent, -1, eye);
    m_model.nodes[index].camera = static_cast<int>(m_model.cameras.size()) - 1;
    return index;
}

int GltfBuilder::light(const std::string& type, const Vec3& position, const Vec3& target, double intensity,
                       double outerConeRadians, int parent)
{
    tinygltf::Light light;
    light.type = type;
    // Named from the count before this light is added, so the first directional light is
    // 'directional light 0'. Its node takes the same name.
    light.name = type + " light " + std::to_string(m_model.lights.size());
    light.color = {1.0, 1.0, 1.0};
    light.intensity = intensity;
    light.spot.innerConeAngle = 0.0;
    light.spot.outerConeAngle = outerConeRadians;
    m_model.lights.push_back(light);
    const int index = node(light.name, parent, -1, position);
    const auto q = quaternionLookingAt(position, target);
    m_model.nodes[index].rotation = {q[0], q[1], q[2], q[3]};
    tinygltf::Value::Object reference;
    reference["light"] = tinygltf::Value(static_cast<int>(m_model.lights.size()) - 1);
    m_model.nodes[index].extensions["KHR_lights_punctual"] = tinygltf::Value(reference);
    // The extension is listed once, however many lights are added.
    if (std::find(m_model.extensionsUsed.begin(), m_model.extensionsUsed.end(), "KHR_lights_punctual") ==
        m_model.extensionsUsed.end())
        m_model.extensionsUsed.push_back("KHR_lights_punctual");
    return index;
}

void GltfBuilder::write(const std::filesystem::path& path)
{
    tinygltf::TinyGLTF writer;
    const bool binary = path.extension() == ".glb";
    // The flags to tinygltf are: images not embedded, buffers embedded, pretty printed, and binary
    // for .glb. In a .gltf file, buffer 0 ends up as a data URI.
    if (!writer.WriteGltfSceneToFile(&m_model, path.string(), false, true, true, binary))
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace host_test
