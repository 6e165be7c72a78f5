/*
 * Reads and writes go through a borrowed pointer to a material map that the manager neither owns
 * nor frees. trackMaterials may repoint it or set it to null at any time.
 */
#include "vlr_creo/MaterialsManager.h"

#include <stdexcept>

#include "vlr/Assert.h"

namespace vlr_creo {

MaterialsManager::MaterialsManager(MaterialMap* materials) : m_materials(materials)
{
}

void MaterialsManager::trackMaterials(MaterialMap* materials)
{
    m_materials = materials;
}

MaterialMap& MaterialsManager::materials()
{
    VLR_ASSERT(m_materials);
    return *m_materials;
}

bool MaterialsManager::hasMaterial(const std::wstring& id) const
{
    // A null collection answers false before any dereference.
    return m_materials && m_materials->contains(id);
}

vlr::DataMaterialx& MaterialsManager::getMaterial(const std::wstring& id)
{
    if (!m_materials) throw std::runtime_error("MaterialsManager: not setted material collection to track");
    const auto found = m_materials->find(id);
    if (found == m_materials->end()) throw std::out_of_range("Can't find material");
    return found->second;
}

void MaterialsManager::setMaterial(const std::wstring& id, const vlr::DataMaterialx& material)
{
    // Unlike getMaterial, a missing collection is not an error here.
    if (!m_materials) return;
    const auto found = m_materials->find(id);
    if (found == m_materials->end()) {
        // The map changes before the signal fires, so a slot that throws leaves the change in
        // place.
        m_materials->emplace(id, material);
        m_materialAdded(id);
    } else {
        found->second = material;
        m_materialChanged(id);
    }
}

}  // namespace vlr_creo
