// The material system of a context: the factory of material nodes and the
// base of the uber-material support context.
#pragma once

#include "Object.h"

namespace vlrsdk {

class MaterialSystem : public Object {
public:
    explicit MaterialSystem(std::shared_ptr<ContextLock> lock)
        : Object(ObjectKind::MaterialSystem, std::move(lock))
    {
    }
};

}  // namespace vlrsdk
