#include "PluginTable.h"

namespace vlrsdk {

PluginTable& PluginTable::instance()
{
    // Never destroyed: like the library it stands for, it serves its
    // clients until the process ends, their static destructors included.
    static PluginTable* const table = new PluginTable;
    return *table;
}

int PluginTable::registerPlugin(const std::string& libraryName)
{
    if (libraryName != kRenderCoreName) return -1;
    std::lock_guard<std::mutex> guard(m_mutex);
    const int id = m_nextId++;
    m_ids.insert(id);
    return id;
}

bool PluginTable::isRegistered(int id) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_ids.count(id) != 0;
}

void PluginTable::clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_ids.clear();
    m_nextId = 0;  // call logs after a reset do not depend on earlier tests
}

}  // namespace vlrsdk
