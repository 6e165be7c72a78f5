// The context's material system, in which material nodes are made.
#pragma once

#include "vlr/ContextObject.h"

namespace vlr {

class Context;

class MaterialSystem : public ContextObject<void*> {
public:
    explicit MaterialSystem(Context& context);
    MaterialSystem(MaterialSystem&&) noexcept = default;
};

}  // namespace vlr
