// A host surface-properties handle, not owned.
#pragma once

#include "protk/ProAppearance.h"

namespace vlr_creo {

class CreoSurfaceProperties {
public:
    explicit CreoSurfaceProperties(ProSurfaceProperties handle) : m_handle(handle) {}

    // Throws std::runtime_error for a null handle.
    ProSurfaceProperties get() const;

private:
    ProSurfaceProperties m_handle;
};

}  // namespace vlr_creo
