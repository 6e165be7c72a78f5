// An SDK frame buffer: a render target or the destination of a resolve.
#pragma once

#include <cstddef>
#include <string>

#include "vlr/ContextObject.h"

namespace vlr {

class Context;

class FrameBuffer : public ContextObject<void*> {
public:
    // `numComponents` must be 3 or 4.
    FrameBuffer(Context& context, int width, int height, int numComponents, int componentType);
    FrameBuffer(FrameBuffer&&) noexcept = default;

    // Size of the pixel data in bytes.
    std::size_t bufferSize();
    // Copies at most `size` bytes of pixel data; returns the bytes written.
    std::size_t getData(void* destination, std::size_t size);
    void clear();
    void saveToFile(const std::wstring& path);

    int numComponents() const { return m_numComponents; }
    int componentType() const { return m_componentType; }

private:
    int m_numComponents;
    int m_componentType;
};

}  // namespace vlr
