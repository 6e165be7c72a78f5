// One run of the host: the model turned into the host's scene, the add-in
// loaded and started as the CAD host starts it, the scene pushed to the
// current graphics window, and images requested at the display rate until
// the add-in asks the host to end (batch mode) or a limit is reached.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "RenderPassCounter.h"
#include "SessionLogWatch.h"
#include "UiScript.h"
#include "creo_host/AddInLibrary.h"
#include "creo_host/Scene.h"

namespace vlr_host {

class HostSession {
public:
    // Embedded textures are written to textureDirectory, which the caller
    // removes (empty: there is none).
    // logWatch tells which log records the add-in wrote while a command ran.
    HostSession(HostOptions options, std::filesystem::path addInPath, std::filesystem::path textureDirectory,
                SessionLogWatch& logWatch);

    // Prints progress and messages; every failure is thrown as HostError.
    void run();

    // The window's picture: the last image the add-in handed to it.
    const std::vector<std::uint8_t>& picture() const { return m_picture; }
    // Whether a dialog or surface pick was left without an answer: the
    // toolkit then gave the add-in PRO_TK_E_DEADLOCK, which it may log.
    bool leftAskingUnanswered() const { return m_leftAskingUnanswered; }

private:
    // The current graphics window, which the add-in must have taken over.
    int renderingWindow() const;
    void push(int window, const creo_host::Scene& scene);
    void enableRendering(int window, bool enable);
    // Presses, in the given order, the commands whose iterations the image
    // has reached.
    void pressCommandsDue(std::uint64_t iterationsShown, RenderPassCounter& passes);
    void pressCommand(const PressedCommand& press, RenderPassCounter& passes);
    // Ends the run when the window no longer renders: nothing but a press
    // could start it again.
    void checkRendering(int window) const;
    // Ends the run when a dialog or surface pick was left without an answer
    // or a step of the UI script failed, saying what to do about it.
    void checkUiAnswered(const std::string& command);
    // Returns once the add-in asked the host to end.
    void showImages(int window, RenderPassCounter& passes);

    HostOptions m_options;
    SessionLogWatch& m_logWatch;
    std::size_t m_nextPress = 0;
    // Until the last command has run; then its unused lines are checked.
    std::optional<UiScript> m_uiScript;
    // The last command pressed, which may have stopped the rendering.
    std::string m_lastPressed;
    // The last pressed command that started a new image.
    std::string m_lastRestartedBy;
    std::filesystem::path m_addInPath;
    std::filesystem::path m_textureDirectory;
    std::filesystem::path m_imagePath;
    std::uint64_t m_iterations = 0;
    std::vector<std::uint8_t> m_picture;
    std::optional<std::uint64_t> m_savedPasses;
    double m_seconds = 0.0;
    bool m_leftAskingUnanswered = false;
    std::chrono::steady_clock::time_point m_runStart;
};

// Prints warnings the way the program prints them.
void printWarning(const std::string& message);

}  // namespace vlr_host
