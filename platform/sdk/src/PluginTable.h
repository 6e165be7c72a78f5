// Render-core plug-ins registered by library name. The stand-in carries one
// render core, "Corvo64.dll"; each registration hands out a new id.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace vlrsdk {

class PluginTable {
public:
    static PluginTable& instance();

    static constexpr const char* kRenderCoreName = "Corvo64.dll";

    // The new plug-in id, or -1 when no render core has that name.
    int registerPlugin(const std::string& libraryName);
    bool isRegistered(int id) const;
    void clear();

private:
    PluginTable() = default;

    mutable std::mutex m_mutex;
    std::set<int> m_ids;
    int m_nextId = 0;
};

}  // namespace vlrsdk
