// One headless dialog: its components as a flat set addressed by name (the
// dialog itself is the component named as the dialog), each knowing its
// parent and its children in the order they were added, and the state of
// its modal loop.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "ui/UiComponent.h"

namespace protk::ui {

class UiDialog {
public:
    explicit UiDialog(const std::string& name);

    const std::string& name() const { return m_name; }
    UiComponent& self();
    const UiComponent& self() const;

    // PRO_TK_E_NOT_FOUND when the dialog has no such component;
    // PRO_TK_INVALID_TYPE when it is of another kind.
    UiComponent& find(const std::string& name);
    UiComponent& find(const std::string& name, UiComponentKind kind);
    UiComponent* lookup(const std::string& name);
    const UiComponent* lookup(const std::string& name) const;

    // A new component in parent (the dialog or one of its components).
    // PRO_TK_E_ALREADY_EXISTS for a name the dialog has.
    UiComponent& add(const std::string& parent, const std::string& name, UiComponentKind kind);
    // Removes the component with everything in it (children, templates,
    // cell components); never the dialog itself.
    void remove(const std::string& name);

    // Visible, and every component around it too.
    bool shown(const UiComponent& component) const;

    // Every component below the dialog, depth first in the order added;
    // depth 1 for the dialog's own children.
    void visit(const std::function<void(const UiComponent&, int depth)>& visitor) const;

    // The modal loop: running from ProUIDialogActivate until it returns.
    bool running() const { return self().state.running; }
    void startLoop();
    void stopLoop();
    void requestExit(int status);
    bool exitRequested() const { return m_exitRequested; }
    int exitStatus() const { return m_exitStatus; }

private:
    void visitChildren(const UiComponent& component, int depth,
                       const std::function<void(const UiComponent&, int)>& visitor) const;

    std::string m_name;
    std::map<std::string, UiComponent> m_components;
    bool m_exitRequested = false;
    int m_exitStatus = 0;
};

}  // namespace protk::ui
