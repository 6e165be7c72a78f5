// Everything the headless host keeps, one instance per process like the host
// itself. The pieces of state are named once, in PROTK_HOST_STATE_LIST: each
// entry becomes a member, its accessor and a step of reset(), so no piece can
// be missed by the reset between tests. A piece is a class with a reset()
// that takes it back to the state after load and guards itself for calls
// from any thread.
#pragma once

#include "appearances/AppearanceStore.h"
#include "application/EndRequest.h"
#include "arrays/HostArrays.h"
#include "call/CallLog.h"
#include "call/FailureInjector.h"
#include "commands/CommandTable.h"
#include "models/HostModels.h"
#include "models/VisibleAppearances.h"
#include "scene/SceneStore.h"
#include "selection/SurfaceSelection.h"
#include "ui/UiModel.h"
#include "win32api/ChooserAnswers.h"
#include "windows/GraphicsWindows.h"

// X(class, accessor)
#define PROTK_HOST_STATE_LIST(X)    \
    X(CallLog, callLog)             \
    X(FailureInjector, failures)    \
    X(GraphicsWindows, windows)     \
    X(EndRequest, endRequest)       \
    X(HostArrays, arrays)           \
    X(AppearanceStore, appearances) \
    X(SceneStore, scene)            \
    X(HostModels, models)           \
    X(VisibleAppearances, visible)  \
    X(SurfaceSelection, selection)  \
    X(FileAnswers, saveFileAnswers) \
    X(FileAnswers, openFileAnswers) \
    X(ColorAnswers, colorAnswers)   \
    X(ui::UiModel, ui)              \
    X(CommandTable, commands)

namespace protk {

class HostRegistry {
public:
    static HostRegistry& instance();

#define PROTK_HOST_STATE_ACCESSOR(Type, name) \
    Type& name()                              \
    {                                         \
        return m_##name;                      \
    }
    PROTK_HOST_STATE_LIST(PROTK_HOST_STATE_ACCESSOR)
#undef PROTK_HOST_STATE_ACCESSOR

    // Back to the state after load.
    void reset();

private:
    HostRegistry() = default;

#define PROTK_HOST_STATE_MEMBER(Type, name) Type m_##name;
    PROTK_HOST_STATE_LIST(PROTK_HOST_STATE_MEMBER)
#undef PROTK_HOST_STATE_MEMBER
};

inline HostRegistry& host()
{
    return HostRegistry::instance();
}

}  // namespace protk
