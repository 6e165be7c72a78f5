// Base of the five SDK light kinds: what every light has, its transform.
#pragma once

#include "vlr/ContextObject.h"
#include "vlr/Matrix4x4.h"

namespace vlr {

class Light : public ContextObject<void*> {
public:
    Light(Light&&) noexcept = default;

    void setTransform(const Matrix4x4& transform, bool transpose);

protected:
    // Only the light kinds make lights.
    Light() = default;
};

}  // namespace vlr
