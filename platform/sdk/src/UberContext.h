// The support library's context: made on a material system, the factory of
// uber materials.
#pragma once

#include <memory>

#include "MaterialSystem.h"
#include "Object.h"

namespace vlrsdk {

class UberContext : public Object {
public:
    explicit UberContext(std::shared_ptr<MaterialSystem> materialSystem)
        : Object(ObjectKind::UberContext, materialSystem->contextLock()),
          m_materialSystem(std::move(materialSystem))
    {
    }

private:
    std::shared_ptr<MaterialSystem> m_materialSystem;
};

}  // namespace vlrsdk
