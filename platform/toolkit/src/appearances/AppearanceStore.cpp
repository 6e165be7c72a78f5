/*
 * Thin wrappers over two record tables, one for appearances and one for surface properties. Adding
 * returns a handle, and lookups return copies.
 */
#include "appearances/AppearanceStore.h"

namespace protk {

ProAppearance AppearanceStore::addAppearance(ProAppearanceObject appearance)
{
    return m_appearances.add(std::move(appearance));
}

ProSurfaceProperties AppearanceStore::addSurfaceProperties(ProSurfacePropertiesObject surfaceProperties)
{
    return m_surfaceProperties.add(std::move(surfaceProperties));
}

bool AppearanceStore::hasAppearance(ProAppearance appearance)
{
    return m_appearances.contains(appearance);
}

std::optional<ProAppearanceObject> AppearanceStore::appearance(ProAppearance appearance)
{
    return m_appearances.find(appearance);
}

std::optional<ProSurfacePropertiesObject> AppearanceStore::surfaceProperties(
    ProSurfaceProperties surfaceProperties)
{
    return m_surfaceProperties.find(surfaceProperties);
}

void AppearanceStore::reset()
{
    // Both tables are cleared; surface property records refer to appearances only by handle.
    m_surfaceProperties.clear();
    m_appearances.clear();
}

}  // namespace protk
