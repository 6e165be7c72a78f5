// The modal dialog in which the user edits the parameters of one uber
// material: a table with a row per parameter label (and "Name"), in label
// order, whose value cells hold inputs chosen by the parameter's kind:
// colours (four inputs and a colour chooser), single numbers, four numbers,
// integers, mode menus and image paths (with a file chooser).
//
// The dialog edits a copy of the material. Every edit reaches the copy as
// soon as the user leaves an input, picks an option or chooses a colour or
// file; the caller reads the copy after the dialog has ended. Constructing
// the object shows the dialog and returns once the user has closed it.
//
// The value cells' components are named after the row's label, narrowed to
// 8 bits a character (the labels are ASCII): the actions find the parameter
// they edit from the component's name alone. The host holds the object's
// address for those actions: it is neither copied nor moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "protk/ProToolkit.h"
#include "vlr/DataMaterialx.h"
#include "vlr/VectorTypes.h"
#include "vlr_creo/Ui/RenderDialog.h"
#include "vlr_creo/Ui/Table.h"

namespace vlr_creo::Ui {

class NodeParametersDialog : public RenderDialog {
public:
    // When building the dialog fails, nothing of it is left with the host.
    explicit NodeParametersDialog(const vlr::DataMaterialx& material);
    ~NodeParametersDialog() override;

    // The edited copy.
    const vlr::DataMaterialx& material() const { return m_material; }

    // Host actions; the application data is the NodeParametersDialog.
    // Focus out of one of the four inputs of a colour or four-number cell.
    static void colorRedFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void colorGreenFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void colorBlueFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void colorAlphaFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void vectorXFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void vectorYFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void vectorZFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void vectorWFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    // Focus out of a single-number, integer or name cell.
    static void doubleFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void integerFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    static void nameFocusOutAction(const char* dialog, const char* component, ProAppData appdata);
    // A mode menu's option was chosen.
    static void optionSelectAction(const char* dialog, const char* component, ProAppData appdata);
    // The "P" button of a colour cell: the system colour chooser.
    static void colorPickerAction(const char* dialog, const char* component, ProAppData appdata);
    // The path input's Enter and the button beside it: the file chooser.
    static void filePathAction(const char* dialog, const char* component, ProAppData appdata);

protected:
    int buildLayout() override;
    void onComponentUpdated(std::string) override {}
    void onFileSelected(std::string, std::wstring) override {}

private:
    // A parameter an action edits: its id and the value the copy holds.
    struct Parameter {
        std::uint32_t id;
        vlr::DataMaterialxValue value;
    };

    void addParameterRow(const std::wstring& label, std::uint32_t id);
    // The cell's inputs go into the cell's layout, named after it.
    void addColorInputs(const std::string& layout, const vlr::Double4& values);
    void addVector4Inputs(const std::string& layout, const vlr::Double4& values);
    void addColorPickerButton(const std::string& layout, int row, int column);
    void addColorCell(const std::string& layout, const vlr::Double4& values);
    void addModeMenu(const std::string& menu, std::uint32_t id, std::uint32_t value);

    // The parameter of the row whose narrowed label is the component name
    // less its first prefixLength characters; none when the copy holds none.
    std::optional<Parameter> findParameter(const std::string& component, std::size_t prefixLength) const;
    void onComponentFocusOut(const char* dialog, const char* component, const char* prefix,
                             std::size_t index);
    void onDoubleFocusOut(const char* dialog, const char* component);
    void onIntegerFocusOut(const char* dialog, const char* component);
    void onNameFocusOut(const char* dialog, const char* component);
    void onOptionSelected(const char* dialog, const char* component);
    void onColorPicker(const char* dialog, const char* component);
    void onFilePath(const char* dialog, const char* component);

    const char* m_layout;
    vlr::DataMaterialx m_material;
    std::unique_ptr<Table> m_table;
};

}  // namespace vlr_creo::Ui
