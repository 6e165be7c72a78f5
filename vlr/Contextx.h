// The support library's context, in which uber materials are made.
#pragma once

#include "vlr/ContextObject.h"
#include "vlrsdk/vlrx.h"

namespace vlr {

class MaterialSystem;

class Contextx : public ContextObject<_vlrxcontext*> {
public:
    explicit Contextx(MaterialSystem& materialSystem);
    Contextx(Contextx&&) noexcept = default;
    // The support context has a delete function of its own.
    ~Contextx() override;
};

}  // namespace vlr
