/*
 * Shows one material's parameters as a modal two-column table of label and value, and edits the
 * dialog's own copy of the material as the user leaves each input. buildLayout registers the value
 * templates with the table and gathers the parameter ids from the material's value maps, keyed by
 * label. addParameterRow then copies the matching template into each value cell: a name input, a
 * colour, a single number, four numbers, a mode menu or an image path. Every component of a cell
 * is named after the narrowed label, behind a prefix for inner parts. Each host action finds its
 * parameter by stripping that prefix, and findParameter turns the label back into an id before the
 * handler writes into m_material.
 */
#include "vlr_creo/Ui/NodeParametersDialog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "protk/ProUIDialog.h"
#include "protk/ProUIInputpanel.h"
#include "protk/ProUILayout.h"
#include "protk/ProUIOptionmenu.h"
#include "protk/ProUIPushbutton.h"
#include "protk/ProUITable.h"
#include "vlr/Assert.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/TextConversion.h"
#include "vlr_creo/Ui/HostAction.h"
#include "vlr_creo/Ui/ImageFileChooser.h"
#include "vlr_creo/Ui/LayoutHelpers.h"
#include "win32/commdlg.h"
#include "win32/windows.h"

namespace vlr_creo::Ui {

namespace {

using vlr::DataMaterialxValue;
using vlr::Double4;

// The table's templates, copied into the value cells.
constexpr const char* InputPanelTemplate = "NodeParametersDialogTable_Value_Input_Panel";
// All six are registered with the table in buildLayout. addParameterRow then copies one of them
// into each value cell under the narrowed label.
constexpr const char* CheckboxTemplate = "NodeParametersDialogTable_Value_Input_Checkbox";
constexpr const char* OptionmenuTemplate = "NodeParametersDialogTable_Value_Optionmenu";
constexpr const char* Vector4Template = "Vertex4TableLayout";
constexpr const char* ColorTemplate = "ColorTableLayout";
constexpr const char* FilepathTemplate = "FilepathTableLayout";

constexpr const wchar_t* NameLabel = L"Name";

// Prefixes of the components inside a value cell, before the narrowed label.
constexpr const char* ColorPrefixes[] = {"input_color_red_", "input_color_green_", "input_color_blue_",
                                         "input_color_alpha_"};
// Captions and prefixes share their index with the four components of a Double4 and with the
// focus-out actions listed in addColorInputs.
constexpr const wchar_t* ColorCaptions[] = {L"r", L"g", L"b", L"a"};
constexpr const char* VectorPrefixes[] = {"prefix_x_", "prefix_y_", "prefix_z_", "prefix_w_"};
constexpr const wchar_t* VectorCaptions[] = {L"x", L"y", L"z", L"w"};
// A picker button's name is this prefix followed by the cell's layout name, and onColorPicker
// strips the prefix again.
constexpr const char* ColorPickerPrefix = "color_picker_";
constexpr const char* PathInputPrefix = "input_path_";
// The input and the button of a path cell share filePathAction, and onFilePath tells them apart by
// the prefix the name holds.
constexpr const char* PathButtonPrefix = "button_path_";

// Parameters whose four numbers are a colour, and those shown as one number.
constexpr std::uint32_t ColorIds[] = {256, 260, 269, 275, 278, 290, 295, 301};
constexpr std::uint32_t SingleNumberIds[] = {257, 258, 261, 262, 266, 270, 271, 272, 276, 279,
                                             280, 282, 283, 286, 293, 296, 298, 300, 304, 306};

// The mode parameters and the labels of their settings 1 and 2.
struct ModeParameter {
    std::uint32_t id;
    const wchar_t* options[2];
};
// modeParameter scans these three entries. addModeMenu relies on it finding the id that the caller
// has already found.
constexpr ModeParameter ModeParameters[] = {
    {265, {L"Reflection Mode PBR", L"Reflection Mode Metalness"}},
    {281, {L"Coating Mode PBR", L"Coating Mode Metalness"}},
    {292, {L"Emission Mode Single Sided", L"Emission Mode Double Sided"}},
};

template <std::size_t N>
bool contains(const std::uint32_t (&ids)[N], std::uint32_t id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

const ModeParameter* modeParameter(std::uint32_t id)
{
    // Returns a pointer into the constant table, or null for any id that is not a mode parameter.
    for (const ModeParameter& mode : ModeParameters)
        if (mode.id == id) return &mode;
    return nullptr;
}

// Component names carry the labels 8 bits a character.
std::string narrow(const std::wstring& text)
{
    std::string narrowed;
    narrowed.reserve(text.size());
    for (const wchar_t c : text) narrowed.push_back(static_cast<char>(static_cast<unsigned char>(c & 0xFF)));
    return narrowed;
}

std::wstring widen(const std::string& text)
{
    std::wstring widened;
    widened.reserve(text.size());
    // The byte is taken as unsigned first, so 0xE9 widens to 0xE9 and not to a negative wchar_t.
    for (const char c : text) widened.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return widened;
}

// A wide text the host handed out, given back when it goes.
struct HostTextFree {
    void operator()(wchar_t* text) const noexcept
    {
        const int status = ProWstringFree(text);
        if (status != PRO_TK_NO_ERROR)
            logError(std::string("Can't free a host text: ") + ProToolkitErrorName(status));
    }
};
using HostText = std::unique_ptr<wchar_t, HostTextFree>;

// The four numbers of a colour or four-number parameter; a parameter linked
// to a node has none and starts from white.
Double4 fourNumbers(const DataMaterialxValue& value)
{
    return value.isTypeOf(DataMaterialxValue::Type::Double4) ? value.getDouble4() : vlr::makeDouble4(1.0);
}

// A colour component as a byte of the colour chooser: kept in [0, 1] first,
// so that any stored number gives a valid byte.
BYTE toColorByte(double component)
{
    const double kept = std::clamp(component, 0.0, 1.0);
    // For example, 0.5 gives 127 (127.5 truncated). 1.3 is kept to 1.0 and gives 255, and -0.2 is
    // kept to 0.0 and gives 0.
    return static_cast<BYTE>(static_cast<int>(kept * 255.0) & 0xFF);
}

double fromColorByte(BYTE component)
{
    // The reverse maps 127 to about 0.498, so a colour sent through the chooser can come back
    // slightly lower than it went in.
    return std::min(component / 255.0, 1.0);
}

}  // namespace

NodeParametersDialog::NodeParametersDialog(const vlr::DataMaterialx& material)
    : RenderDialog("NodeParametersDialog", 1024, 768, L"Edit Material Parameters"),
      m_layout("NodeParametersLayout"),
      m_material(material)
{
    // A failure from here on removes the table (a member) and then destroys
    // the host dialog (the base).
    checkProStatus(ProUIDialogStartlocationSet(dialogName(), 5));
    // buildLayout runs before runModal, so every cell and action exists when the dialog first
    // shows.
    buildLayout();
    runModal();
}

NodeParametersDialog::~NodeParametersDialog()
{
    // The table is removed here, while the base RenderDialog still holds the host dialog the table
    // lives in.
    m_table.reset();
}

int NodeParametersDialog::buildLayout()
{
    const char* dialog = dialogName();
    const ProUIGridopts grid = gridPlacement(-1, -1);
    checkProStatus(ProUIDialogLayoutAdd(dialog, m_layout, &grid));
    setCloseAction();

    m_table = std::make_unique<Table>("NodeParametersTable", dialog, m_layout, 0, 0);
    m_table->setColumns({L"Parameter", L"Value"});
    const std::string table = m_table->name();
    // The templates are registered with the table before any row exists, since each row copies one
    // of them into its value cell.
    checkProStatus(ProUITableInputpanelAdd(dialog, table.c_str(), InputPanelTemplate));
    checkProStatus(ProUITableCheckbuttonAdd(dialog, table.c_str(), CheckboxTemplate));
    checkProStatus(ProUITableOptionmenuAdd(dialog, table.c_str(), OptionmenuTemplate));
    checkProStatus(ProUITableLayoutAdd(dialog, table.c_str(), Vector4Template));
    checkProStatus(ProUITableLayoutAdd(dialog, table.c_str(), ColorTemplate));
    checkProStatus(ProUITableLayoutAdd(dialog, table.c_str(), FilepathTemplate));

    // One row per label, in label order; of several ids with one label (the
    // unknown ones) the last one met is shown.
    std::map<std::wstring, std::uint32_t> rows;
    const auto addIds = [&rows](const auto& values) {
        for (const auto& entry : values)
            rows[vlr::parameterLabel(static_cast<int>(entry.first))] = entry.first;
    };
    addIds(m_material.double4Values);
    addIds(m_material.uintValues);
    addIds(m_material.connectionNodes);
    addIds(m_material.connectionNodexes);
    addIds(m_material.textureOverrides);
    // The Name row carries id 0 and is set after the parameters, so it replaces any parameter
    // whose label is Name.
    rows[NameLabel] = 0;

    for (const auto& [label, id] : rows) addParameterRow(label, id);
    // The count returned includes the Name row.
    return static_cast<int>(rows.size());
}

void NodeParametersDialog::addParameterRow(const std::wstring& label, std::uint32_t id)
{
    const char* dialog = dialogName();
    // Rows are appended in the map's order, so the table ends up sorted by label.
    const std::size_t row = m_table->insertRows(1);
    m_table->setCellText(row, 0, label);
    const std::string table = m_table->name();
    const std::string rowName = m_table->rowName(row);
    const std::string columnName = m_table->columnName(1);
    // The value cell's component is named after the narrowed label. That name is all the later
    // actions have for finding the parameter.
    const std::string component = narrow(label);
    const auto copyTemplate = [&](const char* templateName) {
        checkProStatus(ProUITableCellComponentCopy(dialog, table.c_str(), rowName.c_str(), columnName.c_str(),
                                                   dialog, templateName, component.c_str()));
    };

    // The Name row is recognised by its label, not its id, since it carries id 0.
    if (label == NameLabel) {
        copyTemplate(InputPanelTemplate);
        checkProStatus(ProUIInputpanelFocusoutActionSet(dialog, component.c_str(), nameFocusOutAction, this));
        checkProStatus(ProUIInputpanelWidestringSet(dialog, component.c_str(), m_material.name.c_str()));
        return;
    }

    const auto [value, found] = m_material.getValue(id);
    // An id the material no longer holds gets a label cell but no value cell.
    if (!found) return;
    switch (value.type()) {
    case DataMaterialxValue::Type::Double4:
        // Among Double4 parameters, colour ids get four inputs limited to [0, 1] plus a picker.
        // Single-number ids get one input showing only the first of the four numbers, and the rest
        // get four unlimited inputs.
        if (contains(ColorIds, id)) {
            copyTemplate(ColorTemplate);
            addColorCell(component, value.getDouble4());
        } else if (contains(SingleNumberIds, id)) {
            copyTemplate(InputPanelTemplate);
            checkProStatus(
                ProUIInputpanelFocusoutActionSet(dialog, component.c_str(), doubleFocusOutAction, this));
            checkProStatus(ProUIInputpanelInputtypeSet(dialog, component.c_str(), PRO_UI_INPUT_DOUBLE));
            checkProStatus(ProUIInputpanelDoubleSet(dialog, component.c_str(), value.getDouble4()[0]));
        } else {
            copyTemplate(Vector4Template);
            checkProStatus(ProUILayoutAttachLeft(dialog, component.c_str()));
            checkProStatus(ProUILayoutAttachRight(dialog, component.c_str()));
            addVector4Inputs(component, value.getDouble4());
        }
        break;
    case DataMaterialxValue::Type::Uint:
        // A Uint with a mode id gets a two-entry menu; any other Uint gets an integer input.
        if (modeParameter(id)) {
            copyTemplate(OptionmenuTemplate);
            addModeMenu(component, id, value.getUint());
        } else {
            copyTemplate(InputPanelTemplate);
            checkProStatus(
                ProUIInputpanelFocusoutActionSet(dialog, component.c_str(), integerFocusOutAction, this));
            checkProStatus(ProUIInputpanelInputtypeSet(dialog, component.c_str(), PRO_UI_INPUT_INTEGER));
            checkProStatus(
                ProUIInputpanelIntegerSet(dialog, component.c_str(), static_cast<int>(value.getUint())));
        }
        break;
    case DataMaterialxValue::Type::ConnectionNode:
        // A diffuse colour fed by a node is edited as white; other links
        // are not edited here.
        if (id == vlr::ParameterDiffuseColor) {
            copyTemplate(ColorTemplate);
            addColorCell(component, vlr::makeDouble4(1.0));
        }
        break;
    case DataMaterialxValue::Type::TextureOverride: {
        copyTemplate(FilepathTemplate);
        const std::string input = PathInputPrefix + component;
        // The path input sits at (0, 0) of the copied layout and shows the stored path. The button
        // sits beside it at (0, 1).
        addLayoutInputPanel(dialog, component.c_str(), input, value.getTextureOverride(), 0, 0, MAX_PATH);
        // Activating the input and pressing the button both run filePathAction.
        checkProStatus(ProUIInputpanelActivateActionSet(dialog, input.c_str(), filePathAction, this));
        checkProStatus(ProUIInputpanelColumnsSet(dialog, input.c_str(), 53));
        const std::string button = PathButtonPrefix + component;
        addLayoutPushButton(dialog, component.c_str(), button, L"\u2026", 0, 1);
        checkProStatus(ProUIPushbuttonActivateActionSet(dialog, button.c_str(), filePathAction, this));
        break;
    }
    case DataMaterialxValue::Type::ConnectionNodex:
    // Nodex links and empty values get a label cell only.
    case DataMaterialxValue::Type::None: break;
    }
}

void NodeParametersDialog::addColorCell(const std::string& layout, const Double4& values)
{
    checkProStatus(ProUILayoutAttachLeft(dialogName(), layout.c_str()));
    checkProStatus(ProUILayoutAttachRight(dialogName(), layout.c_str()));
    addColorInputs(layout, values);
    // The picker goes at column 8, to the right of the four inputs at columns 0, 2, 4 and 6.
    addColorPickerButton(layout, 0, 8);
}

void NodeParametersDialog::addColorInputs(const std::string& layout, const Double4& values)
{
    const char* dialog = dialogName();
    const ProUIAction actions[] = {colorRedFocusOutAction, colorGreenFocusOutAction, colorBlueFocusOutAction,
                                   colorAlphaFocusOutAction};
    for (std::size_t i = 0; i < 4; ++i)
        addLayoutLabeledDoubleInput(dialog, layout.c_str(), ColorPrefixes[i] + layout, ColorCaptions[i],
                                    values[i], 0, static_cast<int>(2 * i));
    for (std::size_t i = 0; i < 4; ++i)
        checkProStatus(
            ProUIInputpanelFocusoutActionSet(dialog, (ColorPrefixes[i] + layout).c_str(), actions[i], this));
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string input = ColorPrefixes[i] + layout;
        // Only colour inputs are limited to [0, 1]; addVector4Inputs sets no limits.
        checkProStatus(ProUIInputpanelMaxdoubleSet(dialog, input.c_str(), 1.0));
        checkProStatus(ProUIInputpanelMindoubleSet(dialog, input.c_str(), 0.0));
    }
}

void NodeParametersDialog::addVector4Inputs(const std::string& layout, const Double4& values)
{
    const char* dialog = dialogName();
    const ProUIAction actions[] = {vectorXFocusOutAction, vectorYFocusOutAction, vectorZFocusOutAction,
                                   vectorWFocusOutAction};
    for (std::size_t i = 0; i < 4; ++i)
        addLayoutLabeledDoubleInput(dialog, layout.c_str(), VectorPrefixes[i] + layout, VectorCaptions[i],
                                    values[i], 0, static_cast<int>(2 * i));
    for (std::size_t i = 0; i < 4; ++i)
        checkProStatus(
            ProUIInputpanelFocusoutActionSet(dialog, (VectorPrefixes[i] + layout).c_str(), actions[i], this));
}

void NodeParametersDialog::addColorPickerButton(const std::string& layout, int row, int column)
{
    const std::string button = ColorPickerPrefix + layout;
    addLayoutPushButton(dialogName(), layout.c_str(), button, L"P", row, column);
    // Every picker shares colorPickerAction and the dialog's address, and the button's name tells
    // which cell it belongs to.
    checkProStatus(ProUIPushbuttonActivateActionSet(dialogName(), button.c_str(), colorPickerAction, this));
}

void NodeParametersDialog::addModeMenu(const std::string& menu, std::uint32_t id, std::uint32_t value)
{
    const char* dialog = dialogName();
    // Dereferenced without a check, because addParameterRow calls this only after modeParameter
    // has found the id.
    const ModeParameter& mode = *modeParameter(id);
    // The menu's item names are the UTF-8 forms of the two labels, while its shown labels are the
    // wide originals.
    const std::string names[2] = {toUtf8String(mode.options[0]), toUtf8String(mode.options[1])};
    const char* const namePointers[2] = {names[0].c_str(), names[1].c_str()};
    checkProStatus(ProUIOptionmenuNamesSet(dialog, menu.c_str(), 2, namePointers));
    checkProStatus(ProUIOptionmenuLabelsSet(dialog, menu.c_str(), 2, mode.options));
    checkProStatus(ProUIOptionmenuSelectActionSet(dialog, menu.c_str(), optionSelectAction, this));
    if (value != 1 && value != 2) {
        // Only 1 and 2 name a setting: show none (not the host's first) and
        // leave the value alone until the user chooses one.
        logError(L"Material " + m_material.name + L": " + vlr::parameterLabel(static_cast<int>(id)) +
                 L" holds the unknown mode " + std::to_wstring(value));
        checkProStatus(ProUIOptionmenuSelectednamesSet(dialog, menu.c_str(), 0, nullptr));
        return;
    }
    // Setting 1 selects the first name and setting 2 the second, so value - 1 indexes
    // namePointers.
    const char* const selected[1] = {namePointers[value - 1]};
    checkProStatus(ProUIOptionmenuSelectednamesSet(dialog, menu.c_str(), 1, selected));
}

std::optional<NodeParametersDialog::Parameter> NodeParametersDialog::findParameter(
    const std::string& component, std::size_t prefixLength) const
{
    // A name that is only the prefix, or shorter, has no label to look up.
    if (component.size() <= prefixLength) return std::nullopt;
    // The suffix is the narrowed label. Widening it and asking vlr::parameterId gives back the id,
    // and the material must still hold that id.
    const int id = vlr::parameterId(widen(component.substr(prefixLength)));
    auto [value, found] = m_material.getValue(static_cast<std::uint32_t>(id));
    if (!found) return std::nullopt;
    return Parameter{static_cast<std::uint32_t>(id), std::move(value)};
}

// Host actions: each is one runHostAction, so nothing it throws reaches the
// host; a failed edit is logged and leaves the copy as it was.

void NodeParametersDialog::colorRedFocusOutAction(const char* dialog, const char* component,
                                                  ProAppData appdata)
{
    // Index 0 of ColorPrefixes goes with index 0 of the Double4. The other three colour actions
    // differ only in this pair, and the vector actions below mirror them with VectorPrefixes.
    runHostAction<NodeParametersDialog>(appdata, [&](NodeParametersDialog& self) {
        self.onComponentFocusOut(dialog, component, ColorPrefixes[0], 0);
    });
}

void NodeParametersDialog::colorGreenFocusOutAction(const char* dialog, const char* component,
                                                    ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(appdata, [&](NodeParametersDialog& self) {
        self.onComponentFocusOut(dialog, component, ColorPrefixes[1], 1);
    });
}

void NodeParametersDialog::colorBlueFocusOutAction(const char* dialog, const char* component,
                                                   ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(appdata, [&](NodeParametersDialog& self) {
        self.onComponentFocusOut(dialog, component, ColorPrefixes[2], 2);
    });
}

void NodeParametersDialog::colorAlphaFocusOutAction(const char* dialog, const char* component,
                                                    ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(appdata, [&](NodeParametersDialog& self) {
        self.onComponentFocusOut(dialog, component, ColorPrefixes[3], 3);
    });
}

void NodeParametersDialog::vectorXFocusOutAction(const char* dialog, const char* component,
                                                 ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(appdata, [&](NodeParametersDialog& self) {
        self.onComponentFocusOut(dialog, component, VectorPrefixes[0], 0);
    });
}

void NodeParametersDialog::vectorYFocusOutAction(const char* dialog, const char* component,
                                                 ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(appdata, [&](NodeParametersDialog& self) {
        self.onComponentFocusOut(dialog, component, VectorPrefixes[1], 1);
    });
}

void NodeParametersDialog::vectorZFocusOutAction(const char* dialog, const char* component,
                                                 ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(appdata, [&](NodeParametersDialog& self) {
        self.onComponentFocusOut(dialog, component, VectorPrefixes[2], 2);
    });
}

void NodeParametersDialog::vectorWFocusOutAction(const char* dialog, const char* component,
                                                 ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(appdata, [&](NodeParametersDialog& self) {
        self.onComponentFocusOut(dialog, component, VectorPrefixes[3], 3);
    });
}

void NodeParametersDialog::doubleFocusOutAction(const char* dialog, const char* component, ProAppData appdata)
{
    // The remaining actions each forward to one handler with the host's dialog and component
    // names.
    runHostAction<NodeParametersDialog>(
        appdata, [&](NodeParametersDialog& self) { self.onDoubleFocusOut(dialog, component); });
}

void NodeParametersDialog::integerFocusOutAction(const char* dialog, const char* component,
                                                 ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(
        appdata, [&](NodeParametersDialog& self) { self.onIntegerFocusOut(dialog, component); });
}

void NodeParametersDialog::nameFocusOutAction(const char* dialog, const char* component, ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(
        appdata, [&](NodeParametersDialog& self) { self.onNameFocusOut(dialog, component); });
}

void NodeParametersDialog::optionSelectAction(const char* dialog, const char* component, ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(
        appdata, [&](NodeParametersDialog& self) { self.onOptionSelected(dialog, component); });
}

void NodeParametersDialog::colorPickerAction(const char* dialog, const char* component, ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(
        appdata, [&](NodeParametersDialog& self) { self.onColorPicker(dialog, component); });
}

void NodeParametersDialog::filePathAction(const char* dialog, const char* component, ProAppData appdata)
{
    runHostAction<NodeParametersDialog>(
        appdata, [&](NodeParametersDialog& self) { self.onFilePath(dialog, component); });
}

void NodeParametersDialog::onComponentFocusOut(const char* dialog, const char* component, const char* prefix,
                                               std::size_t index)
{
    VLR_ASSERT(dialog && component);
    // For a green input named input_color_green_ followed by a label, prefixLength is 18 and the
    // rest of the name is the label.
    const auto parameter = findParameter(component, std::strlen(prefix));
    if (!parameter) return;
    double number = 0.0;
    // A failing read throws before the material is touched.
    checkProStatus(ProUIInputpanelDoubleGet(dialog, component, &number));
    // Starts from the stored four numbers, or from white for a linked parameter, and replaces only
    // the component at index. The other three are written back unchanged.
    Double4 values = fourNumbers(parameter->value);
    values[index] = number;
    m_material.setValue(parameter->id, DataMaterialxValue(values));
}

void NodeParametersDialog::onDoubleFocusOut(const char* dialog, const char* component)
{
    VLR_ASSERT(dialog && component);
    // Prefix length 0, because a single-number input is named by the narrowed label alone.
    const auto parameter = findParameter(component, 0);
    if (!parameter) return;
    double number = 0.0;
    checkProStatus(ProUIInputpanelDoubleGet(dialog, component, &number));
    m_material.setValue(parameter->id, DataMaterialxValue(number));
}

void NodeParametersDialog::onIntegerFocusOut(const char* dialog, const char* component)
{
    VLR_ASSERT(dialog && component);
    const auto parameter = findParameter(component, 0);
    if (!parameter) return;
    int number = 0;
    checkProStatus(ProUIInputpanelIntegerGet(dialog, component, &number));
    m_material.setValue(parameter->id, DataMaterialxValue(static_cast<std::uint32_t>(number)));
}

void NodeParametersDialog::onNameFocusOut(const char* dialog, const char* component)
{
    VLR_ASSERT(dialog && component);
    wchar_t* text = nullptr;
    checkProStatus(ProUIInputpanelWidestringGet(dialog, component, &text));
    // Owned at once, so the host text is freed on every path out, a throw included.
    const HostText owned(text);
    // A null text is taken as an empty name.
    const std::wstring name = owned ? std::wstring(owned.get()) : std::wstring();
    if (name != m_material.name) m_material.name = name;
}

void NodeParametersDialog::onOptionSelected(const char* dialog, const char* component)
{
    VLR_ASSERT(dialog && component);
    wchar_t* text = nullptr;
    const int status = ProUIOptionmenuValueGet(dialog, component, &text);
    // Owned before the status is checked, so any text returned with a failing status is still
    // freed.
    const HostText owned(text);
    if (status != PRO_TK_NO_ERROR || !owned) {
        // Nothing chosen that could be read: nothing to store.
        logError(std::string("No option text for ") + component + ": " + ProToolkitErrorName(status));
        return;
    }
    // The chosen option's text goes to vlr::parameterId, and the result is stored as the mode. The
    // menu itself is found by its narrowed label with no prefix.
    const int mode = vlr::parameterId(owned.get());
    const auto parameter = findParameter(component, 0);
    if (!parameter) return;
    m_material.setValue(parameter->id, DataMaterialxValue(static_cast<std::uint32_t>(mode)));
}

void NodeParametersDialog::onColorPicker(const char* dialog, const char* component)
{
    VLR_ASSERT(dialog && component);
    const std::size_t prefixLength = std::strlen(ColorPickerPrefix);
    VLR_ASSERT(std::strlen(component) > prefixLength);
    // For color_picker_ (13 characters) followed by the label, layout is the label, which also
    // names the cell's r, g and b inputs.
    const std::string layout = std::string(component).substr(prefixLength);
    const auto parameter = findParameter(component, prefixLength);
    if (!parameter) return;
    const Double4 values = fourNumbers(parameter->value);

    // The chooser opens on the colour chosen last, for any parameter of any
    // material; the first time on the colour being edited.
    static COLORREF lastColor = RGB(toColorByte(values[0]), toColorByte(values[1]), toColorByte(values[2]));

    // Custom colours start empty on each call; nothing keeps them from one picker to the next.
    std::array<COLORREF, 16> customColors{};
    CHOOSECOLORA request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = GetActiveWindow();
    request.rgbResult = lastColor;
    request.lpCustColors = customColors.data();
    // CC_RGBINIT makes the chooser start on rgbResult, and CC_FULLOPEN shows it with the
    // custom-colour part open.
    request.Flags = CC_RGBINIT | CC_FULLOPEN;
    // A cancelled or failed chooser returns 0 and changes nothing, lastColor included.
    if (ChooseColorA(&request) == 0) return;

    lastColor = request.rgbResult;
    const Double4 chosen{fromColorByte(GetRValue(lastColor)), fromColorByte(GetGValue(lastColor)),
                         fromColorByte(GetBValue(lastColor)), values[3]};
    // Only red, green and blue come from the chooser, and alpha keeps its stored number. Its input
    // is therefore left as it is below.
    m_material.setValue(parameter->id, DataMaterialxValue(chosen));
    for (std::size_t i = 0; i < 3; ++i)
        checkProStatus(ProUIInputpanelDoubleSet(dialog, (ColorPrefixes[i] + layout).c_str(), chosen[i]));
}

void NodeParametersDialog::onFilePath(const char* dialog, const char* component)
{
    VLR_ASSERT(dialog && component);
    const std::string name(component);
    // The button prefix is searched for anywhere in the name; without it, the name is taken as the
    // path input's. button_path_ is 12 characters and input_path_ is 11.
    const std::size_t prefixLength = name.find(PathButtonPrefix) != std::string::npos
                                         ? std::strlen(PathButtonPrefix)
                                         : std::strlen(PathInputPrefix);
    VLR_ASSERT(name.size() > prefixLength);
    const std::string layout = name.substr(prefixLength);
    const auto parameter = findParameter(name, prefixLength);
    if (!parameter) return;
    // Only a stored image path can be chosen; any other value type is logged.
    if (!parameter->value.isTypeOf(DataMaterialxValue::Type::TextureOverride)) {
        logError("No image path to choose for " + name);
        return;
    }

    // The chooser proposes the stored path.
    const auto path = chooseImageFile(parameter->value.getTextureOverride());
    // When no file is chosen, the input and the material stay as they were.
    if (!path) return;

    const std::string input = PathInputPrefix + layout;
    const int status = ProUIInputpanelWidestringSet(dialog, input.c_str(), path->c_str());
    // The path is stored even when the input could not show it.
    if (status != PRO_TK_NO_ERROR)
        logError("Can't show the chosen path in " + input + ": " + ProToolkitErrorName(status));
    m_material.setTextureOverride(parameter->id, *path);
}

}  // namespace vlr_creo::Ui
