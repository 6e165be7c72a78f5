/*
 * Folds a shape's positions, normals, texture coordinates and indices into one 64-bit value with a
 * small streaming mixer. Each array mixes in its byte length before its contents, so the same
 * bytes split differently between arrays give different input to the mixer.
 */
#include "vlr/ShapeGeometry.h"

#include <cstring>

#include "vlr/DataShape.h"

namespace vlr {

namespace {

// Word-at-a-time mixing: meshes of CAD models run to millions of vertices
// and are fingerprinted at every scene update.
class Fingerprint {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // An empty array still contributes its size 0 and a zero tail.
        mix(size);
        std::size_t offset = 0;
        for (; offset + 8 <= size; offset += 8) {
            std::uint64_t word;
            // memcpy reads the word without an aligned load, in host byte order, so values are
            // comparable only on machines with the same byte order.
            std::memcpy(&word, bytes + offset, 8);
            mix(word);
        }
        std::uint64_t tail = 0;
        // The last 1 to 7 bytes are zero-padded; for example, 12 bytes give one full word and a
        // tail of 4 bytes. When the size is a multiple of 8, the tail mixes as 0.
        if (offset < size) std::memcpy(&tail, bytes + offset, size - offset);
        mix(tail);
    }
    std::uint64_t value() const { return m_state; }

private:
    void mix(std::uint64_t word)
    {
        m_state ^= word + 0x9E3779B97F4A7C15ull + (m_state << 6) + (m_state >> 2);
        m_state *= 0xBF58476D1CE4E5B9ull;
        m_state ^= m_state >> 31;
    }

    std::uint64_t m_state = 0x243F6A8885A308D3ull;
};

template <typename T>
void addArray(Fingerprint& fingerprint, const std::vector<T>& values)
{
    // The size is in bytes: a vector of three Float3 values adds 36 bytes.
    fingerprint.add(values.data(), values.size() * sizeof(T));
}

}  // namespace

std::uint64_t geometryFingerprint(const DataShape& shape)
{
    Fingerprint fingerprint;
    addArray(fingerprint, shape.vertecies);
    addArray(fingerprint, shape.normals);
    addArray(fingerprint, shape.uvs);
    addArray(fingerprint, shape.indices);
    return fingerprint.value();
}

}  // namespace vlr
