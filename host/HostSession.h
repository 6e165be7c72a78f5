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
#include "creo_host/AddInLibrary.h"
#include "creo_host/Scene.h"

namespace vlr_host {

class HostSession {
public:
    // Embedded textures are written to textureDirectory, which the caller
    // removes (empty: there is none).
    HostSession(HostOptions options, std::filesystem::path addInPath, std::filesystem::path textureDirectory);

    // Prints progress and messages; every failure is thrown as HostError.
    void run();

    // The window's picture: the last image the add-in handed to it.
    const std::vector<std::uint8_t>& picture() const { return m_picture; }

private:
    // The current graphics window, which the add-in must have taken over.
    int renderingWindow() const;
    void push(int window, const creo_host::Scene& scene);
    void enableRendering(int window, bool enable);
    // Reads the renderer's log after each command, so that it stays short
    // however many commands run.
    void pressCommands(RenderPassCounter& passes);
    // Ends the run when a dialog or surface pick was left without an answer
    // or a step of the UI script failed.
    void checkUiAnswered();
    // Returns once the add-in asked the host to end.
    void showImages(int window, RenderPassCounter& passes);

    HostOptions m_options;
    std::filesystem::path m_addInPath;
    std::filesystem::path m_textureDirectory;
    std::filesystem::path m_imagePath;
    std::uint64_t m_iterations = 0;
    std::vector<std::uint8_t> m_picture;
    std::optional<std::uint64_t> m_savedPasses;
    double m_seconds = 0.0;
    std::chrono::steady_clock::time_point m_runStart;
};

// Prints warnings the way the program prints them.
void printWarning(const std::string& message);

}  // namespace vlr_host
