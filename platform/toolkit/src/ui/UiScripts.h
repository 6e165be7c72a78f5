// What the user is to do in each dialog, queued by tests (or the host
// program) before the dialog is shown, and the transcript of what was done.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protk_testing/ProUITesting.h"

namespace protk::ui {

class UiScripts {
public:
    void queue(const std::string& dialog, std::vector<Operation> operations);
    // The dialog's next operation; nothing when its script is done.
    std::optional<Operation> take(const std::string& dialog);
    std::size_t pending(const std::string& dialog);

    // Called with the dialog's name each time a modal loop shows a dialog;
    // none after the reset.
    void setShownObserver(std::function<void(const std::string&)> observer);
    // Runs the observer (outside the lock); what it throws is not passed on.
    void dialogShown(const std::string& dialog);

    void record(std::string line);
    std::vector<std::string> transcript();

    // No scripts, an empty transcript.
    void reset();

private:
    std::mutex m_mutex;
    std::map<std::string, std::deque<Operation>> m_scripts;
    std::vector<std::string> m_transcript;
    std::function<void(const std::string&)> m_shownObserver;
};

}  // namespace protk::ui
