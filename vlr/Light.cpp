/*
 * Sets any light's transform; the transpose flag is passed to the SDK as 1 or 0, and a nonzero
 * status throws an Error.
 */
#include "vlr/Light.h"

namespace vlr {

void Light::setTransform(const Matrix4x4& transform, bool transpose)
{
    checkStatus(vlrLightSetTransform(m_handle, transpose ? 1 : 0, transform.data()));
}

}  // namespace vlr
