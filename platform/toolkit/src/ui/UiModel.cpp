#include "ui/UiModel.h"

namespace protk::ui {

void UiModel::reset()
{
    std::lock_guard lock(m_mutex);
    m_dialogs.clear();
}

}  // namespace protk::ui
