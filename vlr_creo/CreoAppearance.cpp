/*
 * Checked access to the held appearance handle: a null one throws.
 */
#include "vlr_creo/CreoAppearance.h"

#include <stdexcept>

namespace vlr_creo {

ProAppearance CreoAppearance::get() const
{
    if (!m_handle) throw std::runtime_error("Creo Apperenace is null");
    return m_handle;
}

}  // namespace vlr_creo
