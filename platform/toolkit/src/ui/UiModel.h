// The dialogs the headless host holds, each a flat set of components
// addressed by (dialog name, component name); the dialog itself is the
// component named as the dialog.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "ui/UiComponent.h"

namespace protk::ui {

class UiModel {
public:
    // No dialogs.
    void reset();

private:
    using UiDialog = std::map<std::string, UiComponent>;

    std::mutex m_mutex;
    std::map<std::string, UiDialog> m_dialogs;
};

}  // namespace protk::ui
