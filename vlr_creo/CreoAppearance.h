// A host appearance handle, not owned.
#pragma once

#include "protk/ProAppearance.h"

namespace vlr_creo {

class CreoAppearance {
public:
    explicit CreoAppearance(ProAppearance handle) : m_handle(handle) {}

    // Throws std::runtime_error for a null handle.
    ProAppearance get() const;
    // The handle as held, null included; the host reports a null one itself.
    ProAppearance handle() const { return m_handle; }

private:
    ProAppearance m_handle;
};

}  // namespace vlr_creo
