/*
 * Keeps a dialog's components in a map keyed by name, with the dialog's own component under the
 * dialog name and an empty parent. add and remove keep each parent's children list in step with
 * the map, and find turns a failed lookup into an error code. The loop flags are set by startLoop,
 * requestExit and stopLoop in that order.
 */
#include "ui/UiDialog.h"

#include <algorithm>

#include "call/HostError.h"

namespace protk::ui {

UiDialog::UiDialog(const std::string& name)
{
    m_name = name;
    m_components.emplace(name, UiComponent(UiComponentKind::Dialog, name, ""));
}

UiComponent& UiDialog::self()
{
    return m_components.at(m_name);
}

const UiComponent& UiDialog::self() const
{
    return m_components.at(m_name);
}

UiComponent* UiDialog::lookup(const std::string& name)
{
    const auto found = m_components.find(name);
    return found == m_components.end() ? nullptr : &found->second;
}

const UiComponent* UiDialog::lookup(const std::string& name) const
{
    const auto found = m_components.find(name);
    return found == m_components.end() ? nullptr : &found->second;
}

UiComponent& UiDialog::find(const std::string& name)
{
    UiComponent* component = lookup(name);
    require(component != nullptr, PRO_TK_E_NOT_FOUND);
    return *component;
}

UiComponent& UiDialog::find(const std::string& name, UiComponentKind kind)
{
    UiComponent& component = find(name);
    // Existence is checked first, so a missing name reports PRO_TK_E_NOT_FOUND rather than a type
    // error.
    require(component.kind == kind, PRO_TK_INVALID_TYPE);
    return component;
}

UiComponent& UiDialog::add(const std::string& parent, const std::string& name, UiComponentKind kind)
{
    // An unknown parent fails before the duplicate check, so a call that has both faults reports
    // PRO_TK_E_NOT_FOUND.
    UiComponent& container = find(parent);
    require(!lookup(name), PRO_TK_E_ALREADY_EXISTS);
    container.state.children.push_back(name);
    return m_components.emplace(name, UiComponent(kind, name, parent)).first->second;
}

void UiDialog::remove(const std::string& name)
{
    UiComponent* component = lookup(name);
    if (!component || name == m_name) return;
    // Children first, the last added first.
    const std::vector<std::string> children = component->state.children;
    for (auto child = children.rbegin(); child != children.rend(); ++child) remove(*child);
    // The component's own map entry stays in place while its children are erased, so the pointer
    // is still valid here.
    if (UiComponent* parent = lookup(component->state.parent)) {
        auto& siblings = parent->state.children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), name), siblings.end());
        auto& templates = parent->state.templates;
        templates.erase(std::remove(templates.begin(), templates.end(), name), templates.end());
        for (auto& [place, cell] : parent->state.cells) {
            if (cell.component == name) cell.component.clear();
        }
    }
    m_components.erase(name);
}

bool UiDialog::shown(const UiComponent& component) const
{
    for (const UiComponent* current = &component; current; current = lookup(current->state.parent)) {
        if (!current->state.visible) return false;
        // The dialog's component has an empty parent, so the walk ends there after checking its
        // visibility.
        if (current->state.parent.empty()) break;
    }
    return true;
}

void UiDialog::visit(const std::function<void(const UiComponent&, int depth)>& visitor) const
{
    visitChildren(self(), 1, visitor);
}

void UiDialog::visitChildren(const UiComponent& component, int depth,
                             const std::function<void(const UiComponent&, int)>& visitor) const
{
    for (const std::string& child : component.state.children) {
        const UiComponent* found = lookup(child);
        if (!found) continue;
        visitor(*found, depth);
        visitChildren(*found, depth + 1, visitor);
    }
}

void UiDialog::startLoop()
{
    self().state.running = true;
    m_exitRequested = false;
}

void UiDialog::stopLoop()
{
    self().state.running = false;
    m_exitRequested = false;
}

void UiDialog::requestExit(int status)
{
    // Fails with PRO_TK_BAD_CONTEXT outside the loop. The next startLoop or stopLoop clears the
    // request again.
    require(running(), PRO_TK_BAD_CONTEXT);
    m_exitRequested = true;
    m_exitStatus = status;
}

}  // namespace protk::ui
