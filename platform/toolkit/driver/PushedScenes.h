// The scene the driver last pushed to each window, pushed again when the
// add-in asks the host to repaint the window. Forgotten with the host's
// state on reset.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "creo_host/Scene.h"

namespace creo_host {

class PushedScenes {
public:
    static PushedScenes& instance();

    void set(int windowId, const Scene& scene);
    // Null before a scene was pushed.
    std::shared_ptr<const Scene> scene(int windowId);
    void reset();

private:
    std::mutex m_mutex;
    std::map<int, std::shared_ptr<const Scene>> m_scenes;
};

}  // namespace creo_host
