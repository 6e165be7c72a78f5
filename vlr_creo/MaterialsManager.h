// A window's view onto a collection of materials (its scene's): the dialogs
// read, add and replace materials through it, and the open lists and views
// follow the changes through its signals.
#pragma once

#include <string>

#include <boost/signals2/signal.hpp>

#include "vlr/DataMaterialx.h"
#include "vlr_creo/MaterialMap.h"

namespace vlr_creo {

class MaterialsManager {
public:
    // Carries the id of the material concerned.
    using Signal = boost::signals2::signal<void(const std::wstring& id)>;

    // materials may be null: the manager then tracks nothing.
    explicit MaterialsManager(MaterialMap* materials = nullptr);
    MaterialsManager(const MaterialsManager&) = delete;
    MaterialsManager& operator=(const MaterialsManager&) = delete;

    void trackMaterials(MaterialMap* materials);

    // The tracked collection; a collection must be tracked.
    MaterialMap& materials();
    // False without a tracked collection.
    bool hasMaterial(const std::wstring& id) const;
    // A reference into the collection: changes made through it emit nothing.
    // Throws std::runtime_error without a tracked collection and
    // std::out_of_range for an unknown id.
    vlr::DataMaterialx& getMaterial(const std::wstring& id);
    // Inserts (then emits materialAdded) or replaces (then materialChanged);
    // slots see the new content. Does nothing without a tracked collection.
    void setMaterial(const std::wstring& id, const vlr::DataMaterialx& material);

    Signal& materialAdded() { return m_materialAdded; }
    Signal& materialChanged() { return m_materialChanged; }
    // For views to follow removals; no operation removes materials yet.
    Signal& materialRemoved() { return m_materialRemoved; }

private:
    MaterialMap* m_materials;
    Signal m_materialAdded;
    Signal m_materialChanged;
    Signal m_materialRemoved;
};

}  // namespace vlr_creo
