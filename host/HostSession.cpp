#include "HostSession.h"

#include <unistd.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include "GltfDocument.h"
#include "HostError.h"
#include "HostSceneBuilder.h"
#include "ImageOutput.h"
#include "OutputCapture.h"
#include "ProfileDirectory.h"
#include "ProgressDisplay.h"
#include "QuotedWord.h"
#include "RenderPassCounter.h"
#include "SharedLibraryFile.h"
#include "TextureFiles.h"
#include "UiScript.h"
#include "creo_host/AddInLibrary.h"
#include "creo_host/Commands.h"
#include "creo_host/Host.h"
#include "protk/ProWindow.h"
#include "protk_testing/ProHostTesting.h"
#include "protk_testing/ProSelectionTesting.h"
#include "protk_testing/ProUITesting.h"

namespace vlr_host {

namespace {

using Clock = std::chrono::steady_clock;

// The host asks for the window's image at most this often; the add-in paces
// the requests further to its own display rate.
constexpr auto kFastestImageRequest = std::chrono::milliseconds(16);

std::string statusText(int status)
{
    const std::string name = ProToolkitErrorName(status);
    return std::to_string(status) + (name.empty() ? "" : " (" + name + ")");
}

std::string secondsText(double seconds)
{
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// A record the add-in's log printed on standard output, as its message: the
// log's console form puts a time, a thread and a severity in brackets
// before it.
std::string printedMessage(const std::string& line)
{
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        if (at >= line.size() || line[at] != '[') return line;
        const std::size_t end = line.find(']', at);
        if (end == std::string::npos) return line;
        at = line.find_first_not_of(' ', end + 1);
        if (at == std::string::npos) return line;
    }
    return line.substr(at);
}

std::vector<std::string> printedRecords(const std::string& text)
{
    std::vector<std::string> records;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) records.push_back(shortened(printedMessage(line), kShownLineCharacters));
    return records;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether a file was written between two looks at it.
struct FileState {
    bool exists = false;
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;

    static FileState of(const std::filesystem::path& path)
    {
        FileState state;
        std::error_code error;
        state.exists = std::filesystem::is_regular_file(path, error);
        if (state.exists) {
            state.modified = std::filesystem::last_write_time(path, error);
            state.size = std::filesystem::file_size(path, error);
        }
        return state;
    }

    bool writtenSince(const FileState& before) const
    {
        return exists && (!before.exists || modified != before.modified || size != before.size);
    }
};

// Ends the host's side the way the CAD host ends: the window closes (the
// add-in stops rendering in it), then the application's terminate entry.
class HostShutdown {
public:
    explicit HostShutdown(creo_host::AddInLibrary& addIn) : m_addIn(addIn) {}
    HostShutdown(const HostShutdown&) = delete;
    HostShutdown& operator=(const HostShutdown&) = delete;
    ~HostShutdown()
    {
        try {
            if (m_window > 0 && creo_host::rendererBound(m_window)) creo_host::closeWindow(m_window);
            m_addIn.terminate();
        } catch (const std::exception& e) {
            printWarning(std::string("while ending the host session: ") + e.what());
        }
    }

    void closeWindowAtEnd(int window) { m_window = window; }

private:
    creo_host::AddInLibrary& m_addIn;
    int m_window = 0;
};

}  // namespace

void printWarning(const std::string& message)
{
    std::cerr << "vlr_host: warning: " << shownLines(message);
}

HostSession::HostSession(HostOptions options, std::filesystem::path addInPath,
                         std::filesystem::path textureDirectory, SessionLogWatch& logWatch)
    : m_options(std::move(options)),
      m_logWatch(logWatch),
      m_addInPath(std::move(addInPath)),
      m_textureDirectory(std::move(textureDirectory))
{
    const std::optional<std::string> iterations = m_options.addInOption("vlr_max_iterations_count");
    try {
        m_iterations = iterations ? std::stoull(*iterations) : m_options.iterations;
    } catch (const std::exception&) {
        m_iterations = m_options.iterations;  // the add-in refuses it at start-up
    }
    m_imagePath = m_options.addInOption("vlr_save_image_path").value_or("");
}

void HostSession::run()
{
    m_runStart = Clock::now();
    // Nothing here reads the host's call log, which would otherwise keep
    // every call of the session (hundreds for each dialog shown).
    ProTestSetCallLogEnabled(0);
    // The add-in saves its image, and the host ends, once it has this many.
    for (const PressedCommand& press : m_options.pressedCommands)
        if (press.afterIterations > m_iterations)
            throw HostError(ExitStatus::BadInput, "--press " + press.name + "@" +
                                                      std::to_string(press.afterIterations) +
                                                      " waits for more iterations than the add-in renders (" +
                                                      std::to_string(m_iterations) + ")");
    const ImageOutput output(m_imagePath);
    output.checkFolder();
    // Everything about the model is settled before the add-in is touched, so
    // a bad model leaves nothing behind.
    const GltfDocument document(m_options.modelPath);
    for (const std::string& warning : document.warnings()) printWarning("model: " + warning);
    TextureFiles textures(document, m_textureDirectory);
    HostSceneBuilder builder(document, textures);
    const creo_host::Scene scene =
        builder.build(SceneRequest{m_options.width, m_options.height, m_options.environmentPath});
    if (!m_options.uiScriptPath.empty()) {
        m_uiScript = UiScript::load(m_options.uiScriptPath);
        m_uiScript->queueAnswers(scene);
    }
    for (std::size_t i = 0; i < document.filesRead().size(); ++i)
        output.checkNotInput(i == 0 ? "the model" : "the model's file", document.filesRead()[i]);
    if (!m_options.environmentPath.empty())
        output.checkNotInput("the environment image", m_options.environmentPath);
    if (!m_options.uiScriptPath.empty()) output.checkNotInput("the UI script", m_options.uiScriptPath);
    if (m_options.dumpDialogs)
        protk::ui::onDialogShown([](const std::string& dialog) {
            // Names in the tree come from the model and the user.
            std::cout << "vlr_host: dialog " << shortened(dialog, kShownLineCharacters) << " opens:\n"
                      << shownLines(protk::ui::dump(dialog)) << std::flush;
        });
    for (const std::string& warning : builder.warnings()) printWarning(warning);
    for (const std::string& warning : textures.warnings()) printWarning(warning);
    const SceneSummary& summary = builder.summary();
    std::cerr << "vlr_host: " << shownPath(document.path().filename().string()) << ": " << summary.models
              << " models, " << summary.surfaces << " surfaces, " << summary.triangles << " triangles in "
              << summary.strips << " strips; "
              << (summary.fileCamera ? "the file's camera" : "a view framing the model") << "; "
              << (summary.defaultLighting ? std::string("the host's default lights")
                                          : std::to_string(scene.lights.size()) +
                                                (scene.lights.size() == 1 ? " light" : " lights"))
              << "\n";

    const std::string cannotLoad = "cannot load the add-in " + shownPath(m_addInPath.string()) + ": ";
    // Before loading: the loader would crash on a truncated library.
    if (const std::optional<std::string> reason = notASharedLibrary(m_addInPath))
        throw HostError(ExitStatus::AddInFailed, cannotLoad + *reason);
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_addInPath, error))
        throw HostError(ExitStatus::AddInFailed, cannotLoad + error.message());
    output.checkNotInput("the add-in", m_addInPath);
    // The add-in reads the profile when it is loaded.
    ProfileDirectory::prepare(m_options.profileDirectory);
    std::unique_ptr<creo_host::AddInLibrary> addIn;
    try {
        addIn = std::make_unique<creo_host::AddInLibrary>(m_addInPath.string());
    } catch (const std::exception& e) {
        // The loader's reason, where the file's first bytes do not say more.
        const std::optional<std::string> reason = notASharedLibrary(m_addInPath);
        throw HostError(ExitStatus::AddInFailed, reason ? cannotLoad + *reason : std::string(e.what()));
    }
    int status = 0;
    OutputCapture startOutput;
    try {
        status = addIn->initialize(m_options.startupArguments());
    } catch (const std::exception& e) {
        // A library without the add-in's entry point.
        throw HostError(ExitStatus::AddInFailed,
                        "cannot start the add-in " + shownPath(m_addInPath.string()) + ": " + e.what());
    }
    const std::vector<std::string> printed = printedRecords(startOutput.finish());
    // The add-in makes its working directory at start-up when it is missing.
    m_logWatch.watchFromNow();
    if (status != 0) {
        std::string message = "the add-in failed to start: status " + statusText(status);
        if (printed.size() == 1) message += ": " + printed.front();
        for (std::size_t i = 0; printed.size() > 1 && i < printed.size(); ++i) message += "\n  " + printed[i];
        throw HostError(ExitStatus::AddInFailed, message);
    }
    for (const std::string& line : printed) std::cout << line << "\n";
    HostShutdown shutdown(*addIn);
    const int window = renderingWindow();
    shutdown.closeWindowAtEnd(window);
    // The add-in names its ribbon file, message file and icons at start-up.
    for (const std::filesystem::path& file : creo_host::applicationFiles())
        output.checkNotInput("the add-in's file", file);

    // Counting from before the push: the passes of the pushed scene start
    // with the clear its view brings.
    RenderPassCounter passes;
    for (const PressedCommand& press : m_options.pressedCommands)
        if (press.afterIterations > 0 && !passes.available())
            throw HostError(ExitStatus::BadInput, "--press " + press.name + "@" +
                                                      std::to_string(press.afterIterations) +
                                                      ": the iterations of this renderer cannot be counted");
    const FileState imageBefore = FileState::of(m_imagePath);
    push(window, scene);
    pressCommandsDue(0, passes);
    showImages(window, passes);
    if (!FileState::of(m_imagePath).writtenSince(imageBefore))
        throw HostError(ExitStatus::NoImage,
                        "the add-in ended the session without writing " + shownPath(m_imagePath.string()));
    std::cout << "vlr_host: wrote " << shownPath(m_imagePath.string()) << " (" << m_options.width << "x"
              << m_options.height;
    if (m_savedPasses) std::cout << ", " << *m_savedPasses << " iterations";
    std::cout << ", " << std::fixed << std::setprecision(1) << m_seconds << " s)" << std::endl;
}

int HostSession::renderingWindow() const
{
    int window = 0;
    const int found = ProWindowCurrentGet(&window);
    if (found != 0)
        throw HostError(ExitStatus::AddInFailed, "no current graphics window: " + statusText(found));
    // The start-up option makes the add-in take the current window over.
    if (!creo_host::rendererBound(window))
        throw HostError(ExitStatus::AddInFailed,
                        "the add-in started but did not take over the graphics window");
    return window;
}

void HostSession::push(int window, const creo_host::Scene& scene)
{
    // The host holds rendering while it pushes a scene: passes rendered in
    // between would show (and count) a scene that is not complete.
    enableRendering(window, false);
    const creo_host::PushReport report = creo_host::pushScene(window, scene);
    if (const auto failure = creo_host::firstFailure(report))
        throw HostError(ExitStatus::CallbackFailed, "the add-in refused the scene: its " + failure->slot +
                                                        " callback returned " + statusText(failure->status));
    enableRendering(window, true);
}

void HostSession::enableRendering(int window, bool enable)
{
    const int status =
        creo_host::callWindowRenderer(window, &ProARRendererCallbacks::renderingEnable, enable ? 1 : 0);
    if (status != 0)
        throw HostError(ExitStatus::CallbackFailed, std::string("the add-in's rendering ") +
                                                        (enable ? "start" : "stop") + " callback returned " +
                                                        statusText(status));
}

void HostSession::pressCommandsDue(std::uint64_t iterationsShown, RenderPassCounter& passes)
{
    // As the user presses them on the ribbon, in the given order; each runs
    // to its end (dialogs included) before the next.
    const std::vector<PressedCommand>& presses = m_options.pressedCommands;
    while (m_nextPress < presses.size() && presses[m_nextPress].afterIterations <= iterationsShown) {
        const std::uint64_t restartsBefore = passes.restarts();
        pressCommand(presses[m_nextPress++], passes);
        // A command that restarted the image (a new renderer or scene) leaves
        // the window a new image: the presses after it wait for its
        // iterations, not for those of the image before.
        if (passes.restarts() != restartsBefore) {
            iterationsShown = passes.passesShown();
            m_lastRestartedBy = presses[m_nextPress - 1].name;
        }
    }
    // Once the last command has run, a script line that nothing used is
    // a mistake in the script, not an answer to keep.
    if (m_nextPress == presses.size() && m_uiScript) {
        std::optional<UiScript> script = std::move(m_uiScript);
        m_uiScript.reset();
        script->requireAllUsed();
    }
}

void HostSession::pressCommand(const PressedCommand& press, RenderPassCounter& passes)
{
    const std::string& name = press.name;
    const SessionLogWatch::Mark logBefore = m_logWatch.mark();
    const int status = creo_host::runCommand(name);
    // Reading the renderer's log after each command keeps it short however
    // many commands run.
    passes.poll();
    // What the command waited for explains its failure best.
    checkUiAnswered(name);
    if (status == PRO_TK_E_NOT_FOUND) {
        std::string registered;
        for (const std::string& command : creo_host::registeredCommandNames())
            registered += (registered.empty() ? "" : ", ") + command;
        throw HostError(ExitStatus::BadInput,
                        "unknown command " + quotedWord(name) +
                            ": the add-in registered no command of that name; its commands are " +
                            (registered.empty() ? std::string("none") : registered));
    }
    if (status == PRO_TK_CANT_ACCESS)
        throw HostError(ExitStatus::CallbackFailed,
                        "the add-in reports the command '" + name + "' unavailable");
    if (status != 0)
        throw HostError(ExitStatus::CallbackFailed,
                        "the add-in's command '" + name + "' returned " + statusText(status));
    // The action returns nothing to the host: its failures are the error
    // records the add-in wrote while it ran.
    if (const std::optional<LoggedRecords> records = m_logWatch.recordsSince(logBefore)) {
        std::string message = "the add-in's command '" + name + "' failed: ";
        message += records->mayHoldOthers
                       ? "the add-in logged errors while it ran; another session on the same profile may "
                         "have written the log too, so these lines may hold its records:"
                       : "the add-in logged while it ran:";
        constexpr std::size_t shownLines = 20;
        for (std::size_t i = 0; i < records->lines.size() && i < shownLines; ++i)
            message += "\n  " + shortened(records->lines[i], kShownLineCharacters);
        if (records->lines.size() > shownLines)
            message += "\n  (" + std::to_string(records->lines.size() - shownLines) + " more lines)";
        throw HostError(ExitStatus::CallbackFailed, message);
    }
    const auto command = creo_host::registeredCommand(name);
    // The label is the ribbon file's text.
    std::cerr << "vlr_host: pressed " << shortened(name, kShownLineCharacters);
    if (command && !command->label.empty())
        std::cerr << " (" << shortened(command->label, kShownLineCharacters) << ")";
    if (press.afterIterations > 0) std::cerr << " at " << press.afterIterations << " iterations";
    std::cerr << "\n";
    m_lastPressed = name;
}

void HostSession::checkRendering(int window) const
{
    if (creo_host::rendererBound(window)) return;
    std::string message = "rendering was stopped";
    if (!m_lastPressed.empty()) message += " (by the command '" + m_lastPressed + "')";
    message += " and no later command starts it again: the add-in cannot save the image";
    const std::vector<PressedCommand>& presses = m_options.pressedCommands;
    for (std::size_t i = m_nextPress; i < presses.size(); ++i)
        message += "\n  " + presses[i].name + "@" + std::to_string(presses[i].afterIterations) +
                   " waits for iterations that no longer come";
    throw HostError(ExitStatus::NoImage, message);
}

void HostSession::checkUiAnswered(const std::string& command)
{
    std::string unanswered;
    std::vector<std::string> leftOpen;
    // Where the line's outcome starts, if it is one that left the user
    // waiting.
    const auto problemAt = [](const std::string& line) -> std::optional<std::size_t> {
        for (const char* outcome :
             {": refused, disabled", ": refused, hidden", ": not found", ": wrong kind", ": invalid"}) {
            const std::string end = outcome;
            if (line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0)
                return line.size() - end.size();
        }
        for (const char* outcome : {": the action threw", ": threw"})
            if (const std::size_t at = line.find(outcome); at != std::string::npos) return at;
        return std::nullopt;
    };
    // "loop DIALOG: nothing left to do and no exit": the dialog stayed open
    // with no answer left for it.
    const auto dialogLeftOpen = [](const std::string& line) -> std::optional<std::string> {
        const std::string start = "loop ";
        const std::string end = ": nothing left to do and no exit";
        if (line.size() < start.size() + end.size() || line.compare(0, start.size(), start) != 0 ||
            line.compare(line.size() - end.size(), end.size(), end) != 0)
            return std::nullopt;
        return line.substr(start.size(), line.size() - start.size() - end.size());
    };
    for (const std::string& line : protk::ui::operationLog()) {
        if (std::optional<std::string> dialog = dialogLeftOpen(line)) {
            leftOpen.push_back(std::move(*dialog));
            continue;
        }
        const std::optional<std::size_t> outcome = problemAt(line);
        // A typed text or an exception's message may be long or hold
        // control bytes: both halves are shortened on their own, so the
        // outcome still shows.
        if (outcome)
            unanswered += "\n  " + shortened(line.substr(0, *outcome), 2 * kQuotedCharacters) +
                          shortened(line.substr(*outcome), 2 * kQuotedCharacters);
    }
    const int picks = ProTestSelectionUnanswered();
    if (picks > 0) unanswered += "\n  " + std::to_string(picks) + " surface pick(s) without an answer";
    if (unanswered.empty() && leftOpen.empty()) return;
    m_leftAskingUnanswered = !leftOpen.empty() || picks > 0;

    const auto howToAnswer = [](const std::string& dialog) {
        return "lines \"dialog " + dialog +
               " ...\" of the user's steps, ending with one that closes it, such as \"dialog " + dialog +
               " close\" (--dump-dialogs shows the dialog's buttons, fields and tables)";
    };
    std::string message;
    if (m_options.uiScriptPath.empty()) {
        message = "the command " + quotedWord(command) +
                  " asks the user, and no UI script answers (a user would be left waiting):";
        for (const std::string& dialog : leftOpen)
            message += "\n  the dialog " + shortened(dialog, 2 * kQuotedCharacters) +
                       " was left open: answer it with a UI script (--ui-script FILE) holding " +
                       howToAnswer(shortened(dialog, 2 * kQuotedCharacters));
    } else {
        message = "the UI script " + quotedWord(m_options.uiScriptPath.filename().string()) +
                  " does not answer what the commands asked (a user would be left waiting):";
        for (const std::string& dialog : leftOpen) {
            const std::string shown = shortened(dialog, 2 * kQuotedCharacters);
            message += "\n  the dialog " + shown +
                       " was left open with no line of the script left for it: add " + howToAnswer(shown);
            if (m_uiScript)
                for (const std::string& line : m_uiScript->linesForSimilarDialog(dialog))
                    message += "\n    " + line + " (meant for " + shown + "?)";
        }
    }
    throw HostError(ExitStatus::BadInput, message + unanswered);
}

void HostSession::showImages(int window, RenderPassCounter& passes)
{
    ProgressDisplay progress(std::cerr, isatty(STDERR_FILENO) != 0, m_iterations);
    const Clock::time_point start = Clock::now();
    std::uint64_t frames = 0;
    for (;;) {
        // A window without its renderer shows the host's own picture.
        checkRendering(window);
        const Clock::time_point requested = Clock::now();
        const creo_host::Image image = creo_host::requestImage(window);
        if (image.status != 0)
            throw HostError(ExitStatus::CallbackFailed,
                            "the add-in's image callback returned " + statusText(image.status));
        if (image.hasImage && image.releaseStatus != 0)
            throw HostError(ExitStatus::CallbackFailed, "the add-in's image release callback returned " +
                                                            statusText(image.releaseStatus));
        ++frames;
        if (image.hasImage) m_picture = image.pixels;

        const double elapsed = secondsSince(start);
        passes.poll();
        std::optional<std::uint64_t> iterations;
        if (passes.available()) iterations = passes.passesShown();
        const std::vector<PressedCommand>& presses = m_options.pressedCommands;
        if (creo_host::endRequested()) {
            m_savedPasses = passes.passesSaved();
            m_seconds = elapsed;
            progress.update(m_savedPasses.value_or(m_iterations), frames, elapsed);
            progress.finish();
            // The image they waited for is the saved one: they run before
            // the host ends.
            const std::uint64_t restartsAtSave = passes.restarts();
            pressCommandsDue(m_savedPasses.value_or(passes.passesShown()), passes);
            if (m_nextPress < presses.size()) {
                std::string message = "the add-in saved its image before --press " +
                                      presses[m_nextPress].name + "@" +
                                      std::to_string(presses[m_nextPress].afterIterations) + " was due";
                if (passes.restarts() != restartsAtSave)
                    message += " (the command '" + m_lastRestartedBy +
                               "', pressed once the image was saved, started a new image that the "
                               "session no longer renders)";
                throw HostError(ExitStatus::BadInput, message + ": the command was not pressed");
            }
            return;
        }
        progress.update(iterations, frames, elapsed);
        if (iterations && m_nextPress < presses.size() &&
            presses[m_nextPress].afterIterations <= *iterations) {
            progress.finish();
            pressCommandsDue(*iterations, passes);
        }
        if (m_options.frameLimit > 0 && frames >= m_options.frameLimit) {
            progress.finish();
            throw HostError(ExitStatus::LimitReached, "frame limit of " +
                                                          std::to_string(m_options.frameLimit) +
                                                          " reached before the add-in saved the image");
        }
        // The time limit counts the whole run, loading and pushing included.
        if (m_options.timeoutSeconds > 0.0 && secondsSince(m_runStart) >= m_options.timeoutSeconds) {
            progress.finish();
            throw HostError(ExitStatus::LimitReached, "time limit of " +
                                                          secondsText(m_options.timeoutSeconds) +
                                                          " s reached before the add-in saved the image");
        }
        std::this_thread::sleep_until(requested + kFastestImageRequest);
    }
}

}  // namespace vlr_host
