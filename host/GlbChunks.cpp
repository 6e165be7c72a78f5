/*
 * Checks a .glb container's header and chunk lengths against the bytes the file holds. It keeps
 * the stated length and a view of the first chunk, which must be JSON. The view points into the
 * caller's vector, so that vector must outlive the result.
 */
#include "GlbChunks.h"

#include <cstdint>
#include <string>

#include "HostError.h"

namespace vlr_host {

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"

std::uint32_t littleEndian32(const unsigned char* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

HostError broken(const std::string& what)
{
    return HostError(ExitStatus::BadInput, "broken GLB container: " + what);
}

}  // namespace

GlbChunks GlbChunks::of(const std::vector<unsigned char>& file)
{
    if (file.size() < kHeaderSize) throw broken("the file ends inside its header");
    GlbChunks chunks;
    // The container length is the third little-endian word of the 12-byte header.
    chunks.length = littleEndian32(file.data() + 8);
    if (chunks.length > file.size())
        throw broken("the header claims " + std::to_string(chunks.length) + " bytes, the file holds " +
                     std::to_string(file.size()));
    // Every chunk, its header included, must lie inside the container.
    std::size_t offset = kHeaderSize;
    for (int chunk = 0; offset < chunks.length; ++chunk) {
        // offset < length here, so this subtraction cannot wrap.
        if (chunks.length - offset < kChunkHeaderSize)
            throw broken("chunk " + std::to_string(chunk) + " has no room for its header");
        const std::size_t size = littleEndian32(file.data() + offset);
        const std::size_t remaining = chunks.length - offset - kChunkHeaderSize;
        // Because size ≤ remaining, offset never passes length, and the loop ends exactly at it.
        if (size > remaining)
            throw broken("chunk " + std::to_string(chunk) + " claims " + std::to_string(size) +
                         " bytes where " + std::to_string(remaining) + " remain");
        if (chunk == 0) {
            if (littleEndian32(file.data() + offset + 4) != kJsonChunk)
                throw broken("the first chunk is not JSON");
            chunks.json = std::string_view(
                reinterpret_cast<const char*>(file.data()) + offset + kChunkHeaderSize, size);
        }
        // Each chunk's payload follows its 8-byte header (size, then type).
        offset += kChunkHeaderSize + size;
    }
    // The offset is unchanged only when no chunk was read, for example when the stated length is
    // exactly 12.
    if (offset == kHeaderSize) throw broken("there is no JSON chunk");
    return chunks;
}

}  // namespace vlr_host
