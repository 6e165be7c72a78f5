/*
 * Reads a UI script, one step per line, and queues its answers for the host's test hooks. parse
 * splits each line into words, checks its form and builds a Step holding its location, its text
 * and one of four answer kinds: a dialog operation, a file chooser answer, a colour answer or a
 * surface pick. queueAnswers hands every step to its queue in script order and resolves picks
 * against the scene. Later, unusedSteps compares each queue's pending count with the script to
 * find lines nothing consumed, for requireAllUsed and for the similar-name hints.
 */
#include "UiScript.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "HostError.h"
#include "HostLimits.h"
#include "QuotedWord.h"
#include "RegularFile.h"
#include "WideText.h"
#include "protk_testing/ProSelectionTesting.h"
#include "protk_testing/Win32Testing.h"

namespace vlr_host {

namespace ui = protk::ui;

namespace {

HostError scriptError(const std::string& where, const std::string& message)
{
    // Every script error exits with BadInput and names its file and line, as in "steps.txt:7".
    return HostError(ExitStatus::BadInput, "UI script " + where + ": " + message);
}

// Words separated by blanks; a word in double quotes may hold blanks (\" and
// \\ stand for themselves).
std::vector<std::string> splitWords(const std::string& line, const std::string& where)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so lines saved with CRLF endings split the same
        // way.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash drops itself and keeps the next character, whatever that character
                // is.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += line[i++];
                }
            }
            // A quote left open at the line's end stops the whole parse.
            if (!closed) throw scriptError(where, "a quoted text is not closed");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // A quoted pair with nothing between yields an empty word, which is still kept as a word.
        words.push_back(std::move(word));
    }
    return words;
}

int integer(const std::string& word, const std::string& where)
{
    std::size_t used = 0;
    try {
        const int value = std::stoi(word, &used);
        // The whole word must be used: "12" gives 12, while "12px" stops after 2 characters and is
        // refused; an out-of-range value throws from stoi and is refused here too.
        if (used == word.size()) return value;
    } catch (const std::exception&) {
    }
    throw scriptError(where, quotedWord(word) + " is not a whole number");
}

double number(const std::string& word, const std::string& where)
{
    std::size_t used = 0;
    try {
        const double value = std::stod(word, &used);
        // This works as integer does, for decimals: "0.5" and "1e3" pass, "1,5" does not.
        if (used == word.size()) return value;
    } catch (const std::exception&) {
    }
    throw scriptError(where, quotedWord(word) + " is not a number");
}

// The path a chooser answer names, made absolute against the working folder.
// The host takes wide paths, so the path must be text: an empty one, one that
// is not UTF-8 or one holding a NUL byte would name no file, or another one.
std::wstring chosenPath(const std::string& path, const std::string& where)
{
    if (path.empty()) throw scriptError(where, "the chosen path is empty");
    if (path.find('\0') != std::string::npos || !isUtf8(path))
        throw scriptError(where, "the chosen path " + quotedWord(path) + " is not UTF-8 text");
    std::error_code error;
    // A relative path resolves against the working folder at parse time, not when the chooser is
    // answered.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        throw scriptError(
            where, "cannot make the chosen path " + quotedWord(path) + " absolute: " + error.message());
    return wideFromUtf8(absolute.string());
}

void expectWords(const std::vector<std::string>& words, std::size_t count, const std::string& form,
                 const std::string& where)
{
    if (words.size() != count) throw scriptError(where, "expected: " + form);
}

// The first row of the table that shows the text in one of its cells,
// found when the dialog is shown; the user activates that cell.
ui::Operation selectRow(const std::string& dialog, const std::string& table, const std::wstring& text)
{
    // The lambda captures copies because it runs when the dialog is shown, after parse's words are
    // gone.
    return ui::run([dialog, table, text] {
        const auto shown = ui::component(dialog, table);
        if (!shown) throw std::runtime_error("no table " + quotedWord(table) + " in " + quotedWord(dialog));
        // Rows are scanned in table order and columns in column order, so the first match in that
        // order wins; labels are compared exactly.
        for (const std::string& row : shown->tableRows)
            for (const ui::TableColumn& column : shown->tableColumns) {
                const auto cell = shown->cells.find({row, column.name});
                if (cell != shown->cells.end() && cell->second.label == text) {
                    ui::perform(dialog, ui::activateCells(table, {{row, column.name}}));
                    return;
                }
            }
        throw std::runtime_error("no row of " + quotedWord(table) + " in " + quotedWord(dialog) + " shows " +
                                 quotedWord(utf8FromWide(text)));
    });
}

ui::Operation dialogOperation(const std::vector<std::string>& words, const std::string& where)
{
    // dialog NAME OPERATION ARGUMENTS...
    if (words.size() < 3) throw scriptError(where, "expected: dialog NAME OPERATION ...");
    const std::string& dialog = words[1];
    const std::string& kind = words[2];
    // words.at stays in range because each branch calls want, which fixes the word count, before
    // using an argument.
    const auto argument = [&](std::size_t index) -> const std::string& {
        return words.at(3 + index);
    };
    const auto want = [&](std::size_t count, const std::string& form) {
        expectWords(words, 3 + count, "dialog NAME " + kind + (form.empty() ? "" : " " + form), where);
    };
    if (kind == "close") {
        want(0, "");
        return ui::close();
    }
    if (kind == "press" || kind == "toggle" || kind == "focusout" || kind == "enter") {
        want(1, "COMPONENT");
        if (kind == "press") return ui::press(argument(0));
        if (kind == "toggle") return ui::toggle(argument(0));
        if (kind == "focusout") return ui::focusOut(argument(0));
        return ui::enter(argument(0));
    }
    if (kind == "type") {
        want(2, "INPUTPANEL TEXT");
        return ui::type(argument(0), wideFromUtf8(argument(1)));
    }
    if (kind == "slide") {
        want(2, "SLIDER VALUE");
        return ui::slide(argument(0), integer(argument(1), where));
    }
    if (kind == "spin") {
        want(2, "SPINBOX VALUE");
        // A value without '.', 'e' or 'E' goes as a whole number: "3" spins to 3, while "2.5" or
        // "1e2" go as decimals.
        if (argument(1).find_first_of(".eE") == std::string::npos)
            return ui::spin(argument(0), integer(argument(1), where));
        return ui::spin(argument(0), number(argument(1), where));
    }
    if (kind == "choose") {
        want(2, "OPTIONMENU OPTION");
        return ui::choose(argument(0), argument(1));
    }
    if (kind == "activate") {
        want(3, "TABLE ROW COLUMN");
        return ui::activateCells(argument(0), {{argument(1), argument(2)}});
    }
    if (kind == "select") {
        want(2, "TABLE TEXT");
        // The text is made wide here because table cells are compared as wide labels.
        return selectRow(dialog, argument(0), wideFromUtf8(argument(1)));
    }
    if (kind == "arm" || kind == "disarm" || kind == "move" || kind == "doubleclick") {
        want(3, "DRAWINGAREA X Y");
        const int x = integer(argument(1), where);
        // Both coordinates are parsed as whole numbers before the kind picks the operation.
        const int y = integer(argument(2), where);
        if (kind == "arm") return ui::arm(argument(0), x, y);
        if (kind == "disarm") return ui::disarm(argument(0), x, y);
        if (kind == "move") return ui::move(argument(0), x, y);
        return ui::doubleClick(argument(0), x, y);
    }
    throw scriptError(where, "unknown dialog operation " + quotedWord(kind));
}

std::string lowerCase(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Edits (a letter added, left out, changed, or two swapped) between two
// names, counted up to a bound: longer names are not compared letter by
// letter.
std::size_t editsBetween(const std::string& a, const std::string& b)
{
    constexpr std::size_t kLongest = 256;
    // Names past the bound count as kLongest edits, never within two, so only the prefix test can
    // match them; this keeps the table at most 257 by 257.
    if (a.size() > kLongest || b.size() > kLongest) return kLongest;
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // d[i][j] is the number of edits between the first i letters of a and the first j of
            // b, by deletion, insertion or change.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // Two neighbouring letters swapped cost one edit, so "dialgo" against "dialog" is 1,
            // not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// Names a user may have written for one another: the same but for case, a
// couple of letters off, or one the start of the other.
bool similarNames(const std::string& written, const std::string& meant)
{
    const std::string a = lowerCase(written);
    const std::string b = lowerCase(meant);
    // An empty name is never similar, though it is a prefix of every name.
    if (a.empty() || b.empty()) return false;
    // A prefix either way makes "main" similar to "main_dialog"; otherwise at most two edits are
    // allowed, as with "dilog" against "dialog" at 1.
    if (a.rfind(b, 0) == 0 || b.rfind(a, 0) == 0) return true;
    return editsBetween(a, b) <= 2;
}

}  // namespace

UiScript UiScript::load(const std::filesystem::path& path)
{
    std::vector<unsigned char> bytes;
    try {
        // readRegularFile bounds the size by kLargestUiScript; its error is rewrapped so that it
        // names the script.
        bytes = readRegularFile(path, kLargestUiScript);
    } catch (const HostError& e) {
        throw HostError(ExitStatus::BadInput, "cannot read the UI script " + path.string() + ": " + e.what());
    }
    // Only the file name goes into line locations, as in "steps.txt:4".
    return parse(std::string(bytes.begin(), bytes.end()), path.filename().string());
}

UiScript UiScript::parse(const std::string& text, const std::string& origin)
{
    UiScript script;
    // Editors that save UTF-8 with a byte order mark put it before the
    // first line's first word.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // compare on a text shorter than three bytes returns nonzero, so the mark is cut only when all
    // three bytes are there.
    std::istringstream lines(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                                 ? text.substr(kByteOrderMark.size())
                                 : text);
    std::string line;
    // Lines count from 1, and every line, blank or comment, advances the count, so locations match
    // an editor's line numbers.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string where = origin + ":" + std::to_string(number);
        const std::vector<std::string> words = splitWords(line, where);
        // A first word starting with '#' makes the whole line a comment, even when that word is
        // quoted.
        if (words.empty() || words[0].rfind('#', 0) == 0) continue;
        const std::string& kind = words[0];
        if (kind == "dialog") {
            ui::Operation operation = dialogOperation(words, where);
            // words[1] exists because dialogOperation has already thrown for fewer than three
            // words.
            script.m_steps.push_back({where, line, DialogStep{words[1], std::move(operation)}});
        } else if (kind == "save-file" || kind == "open-file") {
            expectWords(words, 2, kind + " PATH|cancel", where);
            // A path literally named cancel, quoted or not, cannot be chosen this way; ./cancel
            // names it instead.
            FileAnswer answer{kind == "save-file", words[1] == "cancel", {}};
            if (!answer.cancel) answer.path = chosenPath(words[1], where);
            script.m_steps.push_back({where, line, answer});
        } else if (kind == "color") {
            ColorAnswer answer;
            // Only the exact form "color cancel" cancels; any other form must give three channels.
            if (words.size() == 2 && words[1] == "cancel") {
                answer.cancel = true;
            } else {
                expectWords(words, 4, "color RED GREEN BLUE (0 to 255) or color cancel", where);
                answer.red = integer(words[1], where);
                answer.green = integer(words[2], where);
                answer.blue = integer(words[3], where);
                // Each channel is checked on its own, so "color 0 128 256" fails on the blue one.
                for (int channel : {answer.red, answer.green, answer.blue})
                    if (channel < 0 || channel > 255)
                        throw scriptError(where, "a colour channel is 0 to 255");
            }
            script.m_steps.push_back({where, line, answer});
        } else if (kind == "pick") {
            if (words.size() < 2)
                throw scriptError(where, "expected: pick MODEL/.../MODEL:SURFACE ... | none | cancel");
            PickAnswer answer;
            // cancel and none count only as the sole word; none leaves the surface list empty and
            // is queued as a pick of no surfaces.
            answer.cancel = words.size() == 2 && words[1] == "cancel";
            const bool none = words.size() == 2 && words[1] == "none";
            for (std::size_t i = 1; i < words.size() && !answer.cancel && !none; ++i) {
                // The last colon splits the model path from the surface, so model names may hold
                // colons: "asm/part:12" gives models asm and part and surface 12. A colon at
                // position 0 leaves no model and is refused.
                const std::size_t colon = words[i].rfind(':');
                if (colon == std::string::npos || colon == 0)
                    throw scriptError(where,
                                      "a surface is MODEL/.../MODEL:SURFACE, got " + quotedWord(words[i]));
                SurfacePick pick;
                pick.text = words[i];
                pick.surface = integer(words[i].substr(colon + 1), where);
                std::string models = words[i].substr(0, colon);
                // The loop splits on each slash and ends on the last piece, where find returns
                // npos, so there is always at least one model name.
                for (std::size_t start = 0;;) {
                    const std::size_t slash = models.find('/', start);
                    pick.models.push_back(wideFromUtf8(models.substr(start, slash - start)));
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
                answer.surfaces.push_back(std::move(pick));
            }
            script.m_steps.push_back({where, line, answer});
        } else {
            throw scriptError(where, "unknown line " + quotedWord(kind) +
                                         " (expected dialog, save-file, open-file, color or pick)");
        }
    }
    return script;
}

void UiScript::queueAnswers(const creo_host::Scene& scene) const
{
    for (const Step& step : m_steps) {
        if (const auto* dialog = std::get_if<DialogStep>(&step.answer)) {
            // Each dialog has its own queue, keyed by the dialog's name, with one operation per
            // step.
            ui::queue(dialog->dialog, {dialog->operation});
        } else if (const auto* file = std::get_if<FileAnswer>(&step.answer)) {
            const wchar_t* path = file->cancel ? nullptr : file->path.c_str();
            if (file->save)
                Win32TestQueueSaveFileAnswer(path);
            else
                Win32TestQueueOpenFileAnswer(path);
        } else if (const auto* color = std::get_if<ColorAnswer>(&step.answer)) {
            Win32TestQueueColorAnswer(color->cancel ? 0 : 1, RGB(color->red, color->green, color->blue));
        } else if (const auto* picks = std::get_if<PickAnswer>(&step.answer)) {
            if (picks->cancel) {
                ProTestSelectionQueueCancel();
                // Only a cancel skips the queue call; an empty pick list from none still goes to
                // ProTestSelectionQueue below.
                continue;
            }
            std::vector<ProAsmitem> items;
            for (const SurfacePick& pick : picks->surfaces) {
                std::vector<std::wstring> path = pick.models;
                // The window shows one top model: its name may be left out.
                const bool fromTop =
                    std::any_of(scene.models.begin(), scene.models.end(),
                                [&](const creo_host::Model& m) { return m.name == path.front(); });
                // The name is added in front only when there is a single top model; with several,
                // the path goes as written.
                if (!fromTop && scene.models.size() == 1)
                    path.insert(path.begin(), scene.models.front().name);
                try {
                    // An invalid_argument from surfaceItem is rewrapped with the script line that
                    // named the surface.
                    items.push_back(creo_host::surfaceItem(scene, path, pick.surface));
                } catch (const std::invalid_argument& e) {
                    throw scriptError(step.where, quotedWord(pick.text) + " names no surface of the scene (" +
                                                      shortened(e.what(), 2 * kQuotedCharacters) + ")");
                }
            }
            // All surfaces of one pick line go as a single queued selection; a nonzero status
            // fails the script.
            if (ProTestSelectionQueue(items.data(), static_cast<int>(items.size())) != 0)
                throw scriptError(step.where, "the host refused the picks");
        }
    }
}

std::vector<const UiScript::Step*> UiScript::unusedSteps() const
{
    // Each queue hands out its answers from the front, in the script's
    // order, so the answers still waiting are the last lines of their
    // queue.
    std::map<std::string, std::size_t> left;
    std::vector<const Step*> unused;
    for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
        // Walking back from the last line, each queue's pending count is read once, at its last
        // line, then spent on that queue's lines from the end.
        const auto [waiting, first] = left.try_emplace(queueOf(*step), 0);
        if (first) waiting->second = answersLeft(*step);
        if (waiting->second == 0) continue;
        --waiting->second;
        // With three lines for dialog X and one answer pending, only X's last line is unused; the
        // two earlier ones were consumed.
        unused.push_back(&*step);
    }
    // The list is reversed back to script order for the report.
    std::reverse(unused.begin(), unused.end());
    return unused;
}

std::string UiScript::lineText(const Step& step)
{
    // The line is cut to twice kQuotedCharacters so that a long line stays readable in the error.
    return step.where + ": " + shortened(step.line, 2 * kQuotedCharacters);
}

void UiScript::requireAllUsed() const
{
    const std::vector<const Step*> unused = unusedSteps();
    if (unused.empty()) return;
    std::string lines;
    // Each unused line goes on its own indented row, in script order.
    for (const Step* step : unused) lines += "\n  " + lineText(*step);
    throw HostError(ExitStatus::BadInput,
                    "the UI script has lines that nothing used (a misspelt dialog name, a dialog that "
                    "never opened, or an answer that no chooser or surface pick asked for):" +
                        lines);
}

std::vector<std::string> UiScript::linesForSimilarDialog(const std::string& dialog) const
{
    std::vector<std::string> lines;
    for (const Step* step : unusedSteps()) {
        const auto* answer = std::get_if<DialogStep>(&step->answer);
        // Exact matches are left out, so only a differently written name, such as one with a case
        // or letter slip, gives a hint.
        if (answer && answer->dialog != dialog && similarNames(answer->dialog, dialog))
            lines.push_back(lineText(*step));
    }
    return lines;
}

std::string UiScript::queueOf(const Step& step)
{
    // The key matches one answer kind and, for dialogs, the dialog name; unusedSteps groups lines
    // by these same keys.
    if (const auto* dialog = std::get_if<DialogStep>(&step.answer)) return "dialog " + dialog->dialog;
    if (const auto* file = std::get_if<FileAnswer>(&step.answer))
        return file->save ? "save-file" : "open-file";
    if (std::holds_alternative<ColorAnswer>(step.answer)) return "color";
    return "pick";
}

std::size_t UiScript::answersLeft(const Step& step)
{
    if (const auto* dialog = std::get_if<DialogStep>(&step.answer)) return ui::pending(dialog->dialog);
    if (const auto* file = std::get_if<FileAnswer>(&step.answer))
        return file->save ? Win32TestPendingSaveFileAnswers() : Win32TestPendingOpenFileAnswers();
    if (std::holds_alternative<ColorAnswer>(step.answer)) return Win32TestPendingColorAnswers();
    // A negative count from the selection hook is read as none pending.
    return static_cast<std::size_t>(std::max(ProTestSelectionPending(), 0));
}

}  // namespace vlr_host
