// Interactive selection: the environments the application made, what the
// user picks at each ProSelect (queued by tests or the host program; a
// selection nothing answers would leave a real user waiting) and the picks
// of the last selection, which the host owns until the next one.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "protk/ProSelection.h"

struct ProSelectionObject {
    ProModelitem item;
    ProAsmcomppath path;
};

struct ProSelectionEnvObject {
    std::vector<ProSelectionEnvOption> options;
};

namespace protk {

class SurfaceSelection {
public:
    // What the user does at one selection: picks these items (possibly none)
    // and finishes, or cancels.
    struct Answer {
        bool cancel = false;
        std::vector<ProAsmitem> picks;
    };

    ProSelectionEnv allocEnvironment(std::vector<ProSelectionEnvOption> options);
    bool freeEnvironment(ProSelectionEnv environment);
    bool hasEnvironment(ProSelectionEnv environment);

    // What happens while the user picks, before the answer: a real host
    // keeps running meanwhile (and may push the scene again).
    using Action = void (*)(void* data);
    void setAction(Action action, void* data);
    // Runs the action, if any, outside the lock: it may call the host.
    void runAction();

    void queue(Answer answer);
    // Takes the next answer; false (and one more unanswered selection) when
    // none is queued.
    bool take(Answer& answer);
    int unanswered();
    // Answers queued and not yet taken.
    int pending();

    // Replaces the last selection's picks; the returned array lives until the
    // next call or the reset.
    ProSelection* select(const std::vector<ProAsmitem>& picks);
    std::optional<ProSelectionObject> selection(ProSelection selection);

    void reset();

private:
    std::mutex m_mutex;
    std::unordered_map<const ProSelectionEnvObject*, std::unique_ptr<ProSelectionEnvObject>> m_environments;
    std::deque<Answer> m_answers;
    Action m_action = nullptr;
    void* m_actionData = nullptr;
    int m_unanswered = 0;
    std::vector<std::unique_ptr<ProSelectionObject>> m_picks;
    std::vector<ProSelection> m_pickArray;
};

}  // namespace protk
