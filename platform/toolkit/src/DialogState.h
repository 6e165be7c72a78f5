// The answers that tests script for the headless host's common dialogs.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace protk {

class DialogState {
public:
    static DialogState& instance();

    // nullopt: the user cancels.
    void queueSaveFileAnswer(std::optional<std::wstring> path);
    // The next answer; a cancel when none is queued.
    std::optional<std::wstring> takeSaveFileAnswer();

    void reset();

private:
    std::mutex m_mutex;
    std::deque<std::optional<std::wstring>> m_saveFileAnswers;
};

}  // namespace protk
