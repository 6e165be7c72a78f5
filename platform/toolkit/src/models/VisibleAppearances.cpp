/*
 * Stores appearance and texture props per assembly item under one mutex. The key is the top model,
 * the component path, the owner, the type and the id. Setting one half of an entry leaves the
 * other half as it was.
 */
#include "models/VisibleAppearances.h"

namespace protk {

VisibleAppearances::Key VisibleAppearances::key(const ProAsmitem& item)
{
    // A negative depth counts as none, and only the first table_num ids are copied, so stale
    // entries past them never split keys; e.g. table_num 2 with ids 5,7 keys as {5,7}.
    const int depth = item.path.table_num < 0 ? 0 : item.path.table_num;
    std::vector<int> components(item.path.comp_id_table, item.path.comp_id_table + depth);
    return Key{item.path.owner, std::move(components), item.owner, item.type, item.id};
}

std::optional<ProAppearanceProps> VisibleAppearances::appearance(const ProAsmitem& item)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_items.find(key(item));
    return found == m_items.end() ? std::nullopt : found->second.appearance;
}

void VisibleAppearances::setAppearance(const ProAsmitem& item, const ProAppearanceProps& props)
{
    std::lock_guard lock(m_mutex);
    m_items[key(item)].appearance = props;
}

std::optional<ProTextureProps> VisibleAppearances::textures(const ProAsmitem& item)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_items.find(key(item));
    return found == m_items.end() ? std::nullopt : found->second.textures;
}

void VisibleAppearances::setTextures(const ProAsmitem& item, const ProTextureProps& props)
{
    std::lock_guard lock(m_mutex);
    m_items[key(item)].textures = props;
}

void VisibleAppearances::reset()
{
    std::lock_guard lock(m_mutex);
    m_items.clear();
}

}  // namespace protk
