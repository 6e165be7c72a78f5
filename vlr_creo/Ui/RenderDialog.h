// Base of a modal host dialog built in code on the host's grid, without a
// dialog resource file.
//
// The object owns one host dialog: the constructor creates, sizes and
// titles it, the destructor destroys it. A derived dialog's constructor
// then registers the close action (setCloseAction), builds its components
// with the grid operations (buildLayout), registers their actions and runs
// the modal loop (runModal), which returns once the user has closed the
// window. The caller reads the results and destroys the object.
//
// Components are addressed by name within the dialog only; the class keeps
// no list of them. Names are narrow, texts shown to the user wide. Every
// host status goes through checkProStatus, so host failures throw
// CreoException.
#pragma once

#include <string>

#include "protk/ProToolkit.h"

namespace vlr_creo::Ui {

class RenderDialog {
public:
    // dialogName is kept, not copied: it must outlive the object. When a
    // step after the host dialog's creation fails, the dialog is destroyed
    // before the error leaves, so the name is free for the next attempt.
    RenderDialog(const char* dialogName, int width, int height, const wchar_t* title);
    // Never throws: a failed destroy is logged.
    virtual ~RenderDialog();
    RenderDialog(const RenderDialog&) = delete;
    RenderDialog& operator=(const RenderDialog&) = delete;

    // Host actions; the application data is the RenderDialog that
    // registered them (setCloseAction, setSelectFileAction).
    // Ends the modal loop when the user closes the window.
    static void closeAction(const char* dialog, const char* component, ProAppData appdata);
    // Activate action of a push button that chooses an image file: lets the
    // user pick an existing file and hands its path to onFileSelected. A
    // cancelled chooser or an empty path changes nothing.
    static void selectFileAction(const char* dialog, const char* component, ProAppData appdata);

protected:
    // Builds every component from grid row 0; returns the next free row.
    virtual int buildLayout() = 0;
    // The user changed an option menu, spin box, slider or check button.
    virtual void onComponentUpdated(std::string componentName) = 0;
    // The user picked an existing file through the push button buttonName.
    virtual void onFileSelected(std::string buttonName, std::wstring path) = 0;

    const char* dialogName() const { return m_dialog; }
    void setCloseAction();
    void setSelectFileAction(const char* buttonName);
    // Shows the dialog and runs the host's modal loop until an action exits
    // it.
    void runModal();

    // Grid operations. A dialog-level component sits on the dialog's own
    // grid, the others in a named layout of the dialog. Each places the
    // component with the grid record that the host's layout needs and sets
    // its first values.
    void addLabel(int row, int column, const char* labelName, const wchar_t* text);
    // Layouts do not manage their size from their children.
    void addLayout(int row, int column, const char* layoutName);
    // A check button with its label one column to the right. With
    // createLayout the pair sits at 0, 0 and 0, 1 of a new layout placed at
    // row, column of the dialog.
    void addCheckButton(int row, int column, const char* layoutName, const char* checkButtonName,
                        const char* labelName, const wchar_t* text, bool createLayout, bool isSet,
                        bool disabled);
    // A new layout holding a wide-text input panel and a push button beside
    // it; maxLength 0 (or less) leaves the length unlimited.
    void addInputWithButton(int row, int column, const char* layoutName, const char* inputName,
                            const wchar_t* text, const char* buttonName, const wchar_t* buttonText,
                            int maxLength);
    // A new layout holding a wide-text input panel.
    void addInput(int row, int column, const char* layoutName, const char* inputName, const wchar_t* text,
                  bool disabled);
    void addLayoutLabel(int row, int column, const char* layoutName, const char* labelName,
                        const wchar_t* text, bool attachTop);
    void addSlider(int row, int column, int min, int max, const char* layoutName, const char* sliderName);
    void addSpinBox(int row, int column, int min, int max, int value, const char* layoutName,
                    const char* spinBoxName, int rightOffset);
    // names and labels hold count entries each; the host copies them.
    void addOptionMenu(int row, int column, const char* menuName, int count, const char* const* names,
                       const wchar_t* const* labels, bool disabled);
    // In column 0.
    void addSeparator(int row, const char* separatorName);

    // The first selected option's name; "" when nothing is selected.
    std::string selectedOption(const char* menuName) const;
    void selectOption(const char* menuName, const std::string& optionName);
    void setLabelVisible(bool visible, const char* labelName);
    void setLayoutVisible(bool visible, const char* layoutName);

private:
    // Destroys the host dialog; a failure is logged, never thrown.
    void destroyDialog() noexcept;

    int m_status = 0;  // the exit status the modal loop reports
    const char* m_dialog;
};

}  // namespace vlr_creo::Ui
