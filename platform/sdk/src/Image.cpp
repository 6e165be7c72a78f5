/*
 * Turns caller pixels or an image file into a shared trace::Image with four components per texel:
 * bytes for 8-bit sources, floats for float input or HDR files. readFile reads the whole file
 * through readImageFile, which is bounded by kMaxFileBytes. It then asks stb_image for the header
 * size to enforce kMaxPixels, and for HDR files runs HdrScanlines::complete, all before decoding.
 * decodePixels copies from caller memory with an optional row pitch and gives three-component
 * input an opaque alpha. Both build the result with newImage and report every failure by throwing
 * through require.
 */
#include "Image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include <stb_image.h>

#include "HdrScanlines.h"
#include "StatusError.h"

namespace vlrsdk {

namespace {

constexpr size_t kMaxPixels = Image::kMaxPixels;

// No image within the pixel limit needs a larger file: eight bytes per pixel
// hold even 16-bit RGBA without compression.
constexpr size_t kMaxFileBytes = 8 * kMaxPixels + (size_t(1) << 20);
// stb_image takes sizes as int.
static_assert(kMaxFileBytes < size_t(INT_MAX));

// Sets only the size; each caller then fills exactly one of bytes or texels.
std::shared_ptr<trace::Image> newImage(int width, int height)
{
    auto image = std::make_shared<trace::Image>();
    image->width = width;
    image->height = height;
    return image;
}

// Deleter for unique_ptr, so stb_image's buffers are freed with stbi_image_free on every exit,
// including a require that throws.
struct StbFree {
    void operator()(void* pixels) const { stbi_image_free(pixels); }
};

// Closes the descriptor when it leaves scope, so each failing require in readImageFile still
// closes the file; a negative value from a failed open is never closed. Copying is deleted so one
// descriptor cannot be closed twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The whole file, which must be a regular file of at most kMaxFileBytes: a
// pipe or a device would block the read or never end. Opened without
// blocking so that a named pipe without a writer cannot stall the open.
std::vector<unsigned char> readImageFile(const char* path)
{
    // O_CLOEXEC keeps the descriptor out of processes started while the file is open.
    const FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    require(file.get() >= 0, VLR_ERROR_IO_ERROR, "cannot open image file");
    struct stat status {};
    require(::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode), VLR_ERROR_IO_ERROR,
            "image file is not a regular file");
    // Checked before allocating, so the buffer below never exceeds kMaxFileBytes + 1 bytes.
    require(status.st_size >= 0 && size_t(status.st_size) <= kMaxFileBytes, VLR_ERROR_OUT_OF_SYSTEM_MEMORY,
            "image file too large");

    // Read up to one byte past the size it had, so a file that grows
    // meanwhile is still bounded.
    std::vector<unsigned char> bytes(size_t(status.st_size) + 1);
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        // End of file. filled is now the file's length, or less if the file shrank, which is
        // accepted and trimmed below.
        if (count == 0) break;
        if (count < 0) {
            // An interrupted read is retried; any other error throws.
            require(errno == EINTR, VLR_ERROR_IO_ERROR, "cannot read image file");
            continue;
        }
        filled += size_t(count);
    }
    // Filling the extra byte means the file grew. For example, st_size 100 gives a 101-byte
    // buffer; reading 101 bytes throws here.
    require(filled <= size_t(status.st_size), VLR_ERROR_IO_ERROR, "image file changed while read");
    bytes.resize(filled);
    return bytes;
}

}  // namespace

Image::Image(std::shared_ptr<ContextLock> lock, trace::ImagePtr texels)
    : Object(ObjectKind::Image, std::move(lock)), m_texels(std::move(texels))
{
}

// Copies each source texel from row y * pitch, offset (x * components + c) * componentSize, to
// index 4 * (width * y + x) + c. For example, width 2 with three float components and pitch 0
// gives packedPitch 2*3*4 = 24. Texel x=1, component 2 is read at offset (3+2)*4 = 20 and written
// to index 4+2 = 6 of its row.
trace::ImagePtr Image::decodePixels(vlr_image_format format, const vlr_image_desc& desc, const void* data)
{
    require(format.num_components == 3 || format.num_components == 4, VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT,
            "images have 3 or 4 components");
    require(format.type == VLR_COMPONENT_TYPE_UINT8 || format.type == VLR_COMPONENT_TYPE_FLOAT32,
            VLR_ERROR_UNSUPPORTED_IMAGE_FORMAT, "component type is uint8 or float32");
    require(desc.image_width > 0 && desc.image_height > 0 && desc.image_depth <= 1, VLR_ERROR_INVALID_IMAGE,
            "image size");
    // The product is formed in size_t, so width times height is compared in full against the
    // limit.
    require(size_t(desc.image_width) * desc.image_height <= kMaxPixels, VLR_ERROR_OUT_OF_SYSTEM_MEMORY,
            "image too large");
    require(data != nullptr, VLR_ERROR_NULLPTR, "null pixel data");

    const int components = format.num_components;
    const bool bytes = format.type == VLR_COMPONENT_TYPE_UINT8;
    const size_t componentSize = bytes ? 1 : sizeof(float);
    const size_t packedPitch = size_t(desc.image_width) * components * componentSize;
    const size_t pitch = desc.image_row_pitch ? desc.image_row_pitch : packedPitch;
    // A larger pitch skips padding at row ends; bytes past packedPitch in a row are never read.
    require(pitch >= packedPitch, VLR_ERROR_INVALID_PARAMETER, "row pitch shorter than a row");

    auto image = newImage(int(desc.image_width), int(desc.image_height));
    const size_t texelCount = size_t(desc.image_width) * desc.image_height;
    // Three components get an opaque alpha.
    if (bytes)
        image->bytes.assign(4 * texelCount, 255);
    else
        image->texels.assign(4 * texelCount, 1.f);
    const auto* source = static_cast<const unsigned char*>(data);
    for (unsigned y = 0; y < desc.image_height; ++y) {
        const unsigned char* row = source + y * pitch;
        const size_t rowStart = size_t(4) * desc.image_width * y;
        for (unsigned x = 0; x < desc.image_width; ++x) {
            for (int c = 0; c < components; ++c) {
                const size_t offset = (size_t(x) * components + c) * componentSize;
                const size_t texel = rowStart + size_t(4) * x + size_t(c);
                if (bytes) {
                    image->bytes[texel] = row[offset];
                } else {
                    // memcpy reads the float without needing the source to be float-aligned, which
                    // a caller's pitch need not keep.
                    std::memcpy(&image->texels[texel], row + offset, sizeof(float));
                }
            }
        }
    }
    return image;
}

trace::ImagePtr Image::readFile(const char* path)
{
    require(path != nullptr, VLR_ERROR_NULLPTR, "null path");
    const std::vector<unsigned char> file = readImageFile(path);
    // Cannot overflow: readImageFile caps the size at kMaxFileBytes, which the static_assert keeps
    // below INT_MAX.
    const int fileSize = int(file.size());

    // The header first: the size decides before any texel is decoded.
    int width = 0, height = 0, components = 0;
    require(stbi_info_from_memory(file.data(), fileSize, &width, &height, &components) != 0,
            VLR_ERROR_INVALID_IMAGE, "undecodable image file");
    require(width > 0 && height > 0, VLR_ERROR_INVALID_IMAGE, "image size");
    // Same limit as decodePixels, taken from the header before any texel is decoded.
    require(size_t(width) * size_t(height) <= kMaxPixels, VLR_ERROR_OUT_OF_SYSTEM_MEMORY, "image too large");

    int decodedWidth = 0, decodedHeight = 0;
    auto image = newImage(width, height);
    // The last argument 4 asks stb_image for four components, so each decoded buffer holds exactly
    // this many values.
    const size_t components4 = size_t(4) * size_t(width) * size_t(height);
    if (stbi_is_hdr_from_memory(file.data(), fileSize)) {
        // Rejected before stbi_loadf_from_memory, whose run-length decoder could otherwise never
        // return on this file.
        require(HdrScanlines::complete(file.data(), file.size(), width, height), VLR_ERROR_INVALID_IMAGE,
                "truncated or damaged HDR image");
        std::unique_ptr<float, StbFree> pixels(
            stbi_loadf_from_memory(file.data(), fileSize, &decodedWidth, &decodedHeight, &components, 4));
        // The size is compared with the header's because components4 was computed from the header;
        // any other size would make the assign below read the wrong count.
        require(pixels != nullptr && decodedWidth == width && decodedHeight == height,
                VLR_ERROR_INVALID_IMAGE, "undecodable image file");
        image->texels.assign(pixels.get(), pixels.get() + components4);
        return image;
    }

    std::unique_ptr<unsigned char, StbFree> pixels(
        stbi_load_from_memory(file.data(), fileSize, &decodedWidth, &decodedHeight, &components, 4));
    require(pixels != nullptr && decodedWidth == width && decodedHeight == height, VLR_ERROR_INVALID_IMAGE,
            "undecodable image file");
    image->bytes.assign(pixels.get(), pixels.get() + components4);
    return image;
}

}  // namespace vlrsdk
