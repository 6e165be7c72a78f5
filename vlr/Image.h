// An SDK image, made from pixel bytes or loaded from a file.
#pragma once

#include "vlr/ContextObject.h"

namespace vlr {

class Context;

class Image : public ContextObject<void*> {
public:
    // `numComponets` must be 3 or 4.
    Image(Context& context, int width, int height, int numComponets, int componentType, const void* data);
    // `path` is UTF-8.
    Image(Context& context, const char* path);
    Image(Image&&) noexcept = default;
};

}  // namespace vlr
