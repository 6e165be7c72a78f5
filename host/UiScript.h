// What the user does in the dialogs, choosers and surface picks that the
// pressed commands open, read from a UI script: one line per user
// operation, in the order the user does them (see the README).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "creo_host/Scene.h"
#include "protk_testing/ProUITesting.h"

namespace vlr_host {

class UiScript {
public:
    // Throws HostError (BadInput) naming the file and line of what it cannot
    // read.
    static UiScript load(const std::filesystem::path& path);
    static UiScript parse(const std::string& text, const std::string& origin);

    // Queues every answer with the host. Surface picks name models and
    // surfaces of the scene; one that names none throws HostError
    // (BadInput).
    void queueAnswers(const creo_host::Scene& scene) const;

    // Once the commands have run: throws HostError (BadInput) listing every
    // line nothing used (a dialog that never opened, a misspelt dialog name,
    // an answer no chooser or surface pick asked for), as FILE:LINE.
    void requireAllUsed() const;

    // The lines still waiting for a dialog whose name is close to the given
    // one (another case, a letter or two off, a part of it): what the user
    // likely meant for that dialog, as "FILE:LINE: line".
    std::vector<std::string> linesForSimilarDialog(const std::string& dialog) const;

private:
    struct DialogStep {
        std::string dialog;
        protk::ui::Operation operation;
    };
    struct FileAnswer {
        bool save = true;
        bool cancel = false;
        std::wstring path;
    };
    struct ColorAnswer {
        bool cancel = false;
        int red = 0, green = 0, blue = 0;
    };
    struct SurfacePick {
        std::string text;  // as the script writes it
        std::vector<std::wstring> models;
        int surface = 0;
    };
    struct PickAnswer {
        bool cancel = false;
        std::vector<SurfacePick> surfaces;
    };
    struct Step {
        std::string where;  // "FILE:LINE"
        std::string line;
        std::variant<DialogStep, FileAnswer, ColorAnswer, PickAnswer> answer;
    };

    // The host's queue the step's answer waits in, and how many answers in
    // that queue are still waiting.
    static std::string queueOf(const Step& step);
    static std::size_t answersLeft(const Step& step);
    // The steps whose answers no one took yet, in the script's order.
    std::vector<const Step*> unusedSteps() const;
    static std::string lineText(const Step& step);

    std::vector<Step> m_steps;
};

}  // namespace vlr_host
