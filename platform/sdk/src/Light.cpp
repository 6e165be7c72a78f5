/*
 * Keeps a trace::Light that the setters fill in. The constructor fixes its type and starts it with
 * an identity transform.
 */
#include "Light.h"

#include "Matrices.h"
#include "StatusError.h"
#include "vlrsdk/vlr.h"

namespace vlrsdk {

Light::Light(std::shared_ptr<ContextLock> lock, trace::LightType type)
    : Object(ObjectKind::Light, std::move(lock))
{
    m_light.type = type;
    m_light.transform = identityMatrix();
}

void Light::setCone(float inner, float outer)
{
    m_light.innerAngle = inner;
    m_light.outerAngle = outer;
}

void Light::setImage(std::shared_ptr<Image> image)
{
    // The trace light gets the texels for rendering, and m_image keeps the Image object alive; a
    // null image clears both.
    m_light.image = image ? image->texels() : nullptr;
    m_image = std::move(image);
}

void Light::requireType(trace::LightType type) const
{
    require(m_light.type == type, VLR_ERROR_INVALID_OBJECT, "light of another kind");
}

}  // namespace vlrsdk
