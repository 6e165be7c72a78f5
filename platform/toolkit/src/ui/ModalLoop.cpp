/*
 * Runs a dialog's modal loop against the simulated UI. It starts the loop and runs the post-manage
 * notify action of each drawing area that has one. It then alternates between checking for a
 * requested exit and taking the dialog's next scripted operation. A guard stops the loop on every
 * return or exception.
 */
#include "ui/ModalLoop.h"

#include <optional>
#include <utility>
#include <vector>

#include "ui/UserOperations.h"

namespace protk::ui {

namespace {

// Ends the loop on every way out.
class LoopGuard {
public:
    LoopGuard(UiModel& model, std::string dialog) : m_model(model), m_dialog(std::move(dialog)) {}
    ~LoopGuard()
    {
        // The dialog is looked up again because a Run body may have destroyed it during the loop.
        try {
            if (m_model.hasDialog(m_dialog))
                m_model.withDialog(m_dialog, [](UiDialog& dialog) { dialog.stopLoop(); });
        } catch (...) {
            // Destroyed meanwhile (a reset from a test's Run body): nothing to end.
        }
    }
    LoopGuard(const LoopGuard&) = delete;
    LoopGuard& operator=(const LoopGuard&) = delete;

private:
    UiModel& m_model;
    std::string m_dialog;
};

}  // namespace

ProError runModalLoop(UiModel& model, const std::string& dialog, int* status)
{
    require(status != nullptr, PRO_TK_BAD_INPUTS);
    std::vector<std::pair<std::string, UiActionBinding>> shownAreas;
    // The areas are collected under withDialog, and their actions run only after it returns.
    model.withDialog(dialog, [&](UiDialog& found) {
        // A second activation while the loop already runs fails here, before startLoop and before
        // the guard exists, so it cannot stop the outer loop.
        require(!found.running(), PRO_TK_BAD_CONTEXT);
        found.startLoop();
        found.visit([&](const UiComponent& component, int) {
            const UiActionBinding binding = component.action(UiActionSlot::Postmanagenotify);
            if (component.kind == UiComponentKind::Drawingarea && binding.action) {
                shownAreas.emplace_back(component.state.name, binding);
            }
        });
    });
    const LoopGuard guard(model, dialog);
    model.scripts().record("loop " + dialog + ": shown");
    model.scripts().dialogShown(dialog);
    for (const auto& [area, binding] : shownAreas)
        runAction(model, dialog, area, binding, "show(" + dialog + ", " + area + ")");

    // Exit is checked before each operation, so an action that exits during show ends the loop
    // before any scripted operation is taken.
    for (;;) {
        const std::optional<int> exitStatus =
            model.withDialog(dialog, [](UiDialog& found) -> std::optional<int> {
                if (!found.exitRequested()) return std::nullopt;
                return found.exitStatus();
            });
        if (exitStatus) {
            *status = *exitStatus;
            model.scripts().record("loop " + dialog + ": exit " + std::to_string(*exitStatus));
            return PRO_TK_NO_ERROR;
        }
        const std::optional<Operation> next = model.scripts().take(dialog);
        if (!next) {
            model.scripts().record("loop " + dialog + ": nothing left to do and no exit");
            // An empty script with no exit request is a deadlock, and status is left unwritten.
            return PRO_TK_E_DEADLOCK;
        }
        performOperation(model, dialog, *next);
    }
}

}  // namespace protk::ui
