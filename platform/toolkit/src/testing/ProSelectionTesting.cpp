/*
 * Test hooks for selection: they look up models by name and queue pick answers or a cancel for
 * later selection requests. They also set the selection and repaint actions, report unanswered and
 * pending counts, and read the recorded appearance and textures of an item's visible side.
 */
#include <vector>

#include "call/HostCall.h"
#include "protk_testing/ProSelectionTesting.h"

using protk::hookCall;
using protk::host;

extern "C" ProError ProTestModelGet(const wchar_t* name, ProMdl* model)
{
    return hookCall([&]() -> ProError {
        if (!name || !model) return PRO_TK_BAD_INPUTS;
        *model = host().models().model(name);
        return PRO_TK_NO_ERROR;
    });
}

extern "C" ProError ProTestSelectionQueue(const ProAsmitem* picks, int count)
{
    return hookCall([&]() -> ProError {
        // A count of zero with null picks is accepted and queues an answer with no items. A
        // negative count, or a positive count without picks, is rejected.
        if (count < 0 || (count > 0 && !picks)) return PRO_TK_BAD_INPUTS;
        // The flag false marks a pick answer. The picks are copied into the vector, so the
        // caller's array can be released after the call.
        host().selection().queue({false, std::vector<ProAsmitem>(picks, picks + count)});
        return PRO_TK_NO_ERROR;
    });
}

extern "C" void ProTestSelectionQueueCancel(void)
{
    // The flag true marks a cancel, which carries no picks.
    hookCall([] { host().selection().queue({true, {}}); });
}

extern "C" void ProTestSelectionActionSet(ProTestSelectionAction action, void* data)
{
    hookCall([&] { host().selection().setAction(action, data); });
}

extern "C" int ProTestSelectionUnanswered(void)
{
    return protk::hookValue(0, [] { return host().selection().unanswered(); });
}

extern "C" int ProTestSelectionPending(void)
{
    return protk::hookValue(0, [] { return host().selection().pending(); });
}

extern "C" void ProTestVisibleSideGet(const ProAsmitem* item, ProAppearanceProps* appearance,
                                      int* appearanceFound, ProTextureProps* textures, int* texturesFound)
{
    hookCall([&] {
        // Both found flags start at 0, so a null item or a missing record reports nothing found.
        if (appearanceFound) *appearanceFound = 0;
        if (texturesFound) *texturesFound = 0;
        if (!item) return;
        if (const auto found = host().visible().appearance(*item)) {
            // Each output is optional on its own: a found flag can be set to 1 while its struct
            // pointer is null.
            if (appearance) *appearance = *found;
            if (appearanceFound) *appearanceFound = 1;
        }
        if (const auto found = host().visible().textures(*item)) {
            if (textures) *textures = *found;
            if (texturesFound) *texturesFound = 1;
        }
    });
}

extern "C" void ProTestWindowRepaintActionSet(ProTestRepaintAction action, void* data)
{
    hookCall([&] { host().windows().setRepaintAction(action, data); });
}
