// The dialogs the headless host holds, addressed by name, with the scripts
// of what the user does in them and the texts handed to the application.
// Every access to a dialog runs under one lock; nothing calls out of the
// host (an action) while holding it, so actions may call back in.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "call/HostError.h"
#include "ui/UiAllocations.h"
#include "ui/UiDialog.h"
#include "ui/UiScripts.h"

namespace protk::ui {

class UiModel {
public:
    // PRO_TK_E_ALREADY_EXISTS while a dialog of that name exists.
    void createDialog(const std::string& name);
    // PRO_TK_E_BUSY while its loop runs.
    void destroyDialog(const std::string& name);
    bool hasDialog(const std::string& name);
    std::vector<std::string> dialogNames();

    // fn(dialog) under the lock; PRO_TK_E_NOT_FOUND for an unknown dialog.
    template <class Fn>
    decltype(auto) withDialog(const std::string& name, Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        return fn(dialog(name));
    }

    // fn(dialog, component) for a component of that kind.
    template <class Fn>
    decltype(auto) withComponent(const std::string& dialogName, const std::string& component,
                                 UiComponentKind kind, Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        UiDialog& found = dialog(dialogName);
        return fn(found, found.find(component, kind));
    }

    UiScripts& scripts() { return m_scripts; }
    UiAllocations& allocations() { return m_allocations; }

    // No dialogs, scripts or texts handed out.
    void reset();

private:
    UiDialog& dialog(const std::string& name);

    std::mutex m_mutex;
    std::map<std::string, UiDialog> m_dialogs;
    UiScripts m_scripts;
    UiAllocations m_allocations;
};

}  // namespace protk::ui
