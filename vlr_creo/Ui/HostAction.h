// The one way from a host action to the dialog object behind it.
//
// The host calls a dialog's actions from its own C code, which no exception
// may enter. So every action a dialog registers is a static member whose
// whole body is one runHostAction call, naming the type the action was
// registered with:
//
//     void MyDialog::pressAction(const char* dialog, const char* component, ProAppData appdata)
//     {
//         runHostAction<MyDialog>(appdata, [&](MyDialog& self) { self.onPressed(component); });
//     }
//
// registered from a MyDialog member with a MyDialog* as application data:
//
//     checkProStatus(ProUIPushbuttonActivateActionSet(m_dialog, button, pressAction, this));
//
// Missing application data fails the assertion "instance". Whatever the
// handler throws is logged here and goes no further: the action ends, the
// dialog's loop goes on and the user can try again.
#pragma once

#include "protk/ProToolkit.h"
#include "vlr/Assert.h"

namespace vlr_creo::Ui {

// Logs the exception being handled; call only inside a catch block.
void logCurrentException() noexcept;

template <class Object, class Handler>
void runHostAction(ProAppData appdata, Handler&& handler) noexcept
{
    try {
        Object* instance = static_cast<Object*>(appdata);
        VLR_ASSERT(instance);
        handler(*instance);
    } catch (...) {
        logCurrentException();
    }
}

}  // namespace vlr_creo::Ui
