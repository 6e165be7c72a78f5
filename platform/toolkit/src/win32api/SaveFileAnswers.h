// The answers that tests script for the headless host's save-file chooser,
// taken one per chooser shown.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace protk {

class SaveFileAnswers {
public:
    // nullopt: the user cancels.
    void queue(std::optional<std::wstring> path);
    // The next answer; a cancel when none is queued.
    std::optional<std::wstring> take();
    void reset();

private:
    std::mutex m_mutex;
    std::deque<std::optional<std::wstring>> m_answers;
};

}  // namespace protk
