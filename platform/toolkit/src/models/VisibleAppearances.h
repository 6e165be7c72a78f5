// The appearances and texture placements given to items (surfaces) of the
// models, kept per assembly item: the same surface reached through two
// component paths is two items on screen.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

#include "protk/ProVisibleAppearance.h"

namespace protk {

class VisibleAppearances {
public:
    std::optional<ProAppearanceProps> appearance(const ProAsmitem& item);
    void setAppearance(const ProAsmitem& item, const ProAppearanceProps& props);
    std::optional<ProTextureProps> textures(const ProAsmitem& item);
    void setTextures(const ProAsmitem& item, const ProTextureProps& props);

    void reset();

private:
    // Top model, component ids, owner, type, id.
    using Key = std::tuple<const void*, std::vector<int>, const void*, int, int>;
    static Key key(const ProAsmitem& item);

    struct Visible {
        std::optional<ProAppearanceProps> appearance;
        std::optional<ProTextureProps> textures;
    };

    std::mutex m_mutex;
    std::map<Key, Visible> m_items;
};

}  // namespace protk
