/*
 * Checked access to the held surface-properties handle; get throws rather than return null.
 */
#include "vlr_creo/CreoSurfaceProperties.h"

#include <stdexcept>

namespace vlr_creo {

ProSurfaceProperties CreoSurfaceProperties::get() const
{
    if (!m_handle) throw std::runtime_error("Creo surface properties are null");
    return m_handle;
}

}  // namespace vlr_creo
