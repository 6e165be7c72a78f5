// The answers that tests script for the headless host's common dialogs,
// taken one per chooser shown: a path for the file choosers, a colour for
// the colour chooser; nothing stands for a cancel.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "win32/windows.h"

namespace protk {

template <class Answer>
class ChooserAnswers {
public:
    // nullopt: the user cancels.
    void queue(std::optional<Answer> answer)
    {
        std::lock_guard lock(m_mutex);
        m_answers.push_back(std::move(answer));
    }

    // The next answer; a cancel when none is queued.
    std::optional<Answer> take()
    {
        std::lock_guard lock(m_mutex);
        if (m_answers.empty()) return std::nullopt;
        std::optional<Answer> answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }

    // Answers queued and not yet taken.
    std::size_t pending()
    {
        std::lock_guard lock(m_mutex);
        return m_answers.size();
    }

    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_answers.clear();
    }

private:
    std::mutex m_mutex;
    std::deque<std::optional<Answer>> m_answers;
};

using FileAnswers = ChooserAnswers<std::wstring>;
using ColorAnswers = ChooserAnswers<COLORREF>;

}  // namespace protk
