// The appearances and surface properties the headless host knows. Handles
// are the addresses of the records kept here; every call looks its handle
// up first, so a stale or foreign handle is refused rather than read.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/RecordTable.h"
#include "protk/ProAppearance.h"
#include "protk_testing/ProAppearanceTesting.h"

struct ProAppearanceObject {
    ProTestAppearanceBasic basic{};  // its text pointers are not kept
    std::wstring name;
    std::wstring label;
    std::wstring description;
    std::wstring keywords;
    int advancedFlag = 0;
    std::vector<ProARAdvancedParameter> parameters;
    bool listsTextures = false;
    std::vector<int> textureTypes;
};

namespace protk {

struct TexturePlacement {
    ProTestTexture values{};  // its path pointer is not kept
    std::wstring path;
};

}  // namespace protk

struct ProSurfacePropertiesObject {
    ProAppearance appearance = nullptr;
    std::optional<protk::TexturePlacement> colorTexture;
    std::optional<protk::TexturePlacement> bumpTexture;
};

namespace protk {

class AppearanceStore {
public:
    ProAppearance addAppearance(ProAppearanceObject appearance);
    ProSurfaceProperties addSurfaceProperties(ProSurfacePropertiesObject surfaceProperties);
    bool hasAppearance(ProAppearance appearance);

    // Copies, so the calls read them without holding the lock.
    std::optional<ProAppearanceObject> appearance(ProAppearance appearance);
    std::optional<ProSurfacePropertiesObject> surfaceProperties(ProSurfaceProperties surfaceProperties);

    void reset();

private:
    RecordTable<ProAppearanceObject> m_appearances;
    RecordTable<ProSurfacePropertiesObject> m_surfaceProperties;
};

}  // namespace protk
