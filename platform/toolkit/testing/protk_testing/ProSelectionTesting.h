/*
 * Hooks of the headless host for models, interactive selection, the items'
 * visible-side appearances and window repaints. Not part of the TOOLKIT.
 * ProTestReset forgets models, queued picks, the selection action,
 * appearances given to items and the repaint action.
 */
#ifndef PROTK_TESTING_PROSELECTIONTESTING_H
#define PROTK_TESTING_PROSELECTIONTESTING_H

#include "protk/ProSelection.h"
#include "protk/ProVisibleAppearance.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The model of that name, made on first use. PRO_TK_BAD_INPUTS for a null
   name or output. */
PROTK_API ProError ProTestModelGet(const wchar_t* name, ProMdl* model);

/* Queues what the user does at the next ProSelect: picks the count items
   (count 0: finishes without a pick) and finishes. PRO_TK_BAD_INPUTS for a
   negative count or a null list with a positive count. */
PROTK_API ProError ProTestSelectionQueue(const ProAsmitem* picks, int count);
/* Queues a cancel of the next ProSelect. */
PROTK_API void ProTestSelectionQueueCancel(void);
/* What happens while the user picks: called with the data at each valid
   ProSelect before its answer is taken, outside the host's locks (the
   action may call the host and the application, as a host that pushes the
   scene again meanwhile does). Null: nothing. */
typedef void (*ProTestSelectionAction)(void* data);
PROTK_API void ProTestSelectionActionSet(ProTestSelectionAction action, void* data);
/* ProSelect calls that found nothing queued (they returned
   PRO_TK_E_DEADLOCK). */
PROTK_API int ProTestSelectionUnanswered(void);
/* Answers queued and not yet taken by a ProSelect. */
PROTK_API int ProTestSelectionPending(void);

/* What the item shows, without a call-log entry: found is set to 1 when the
   item has a record of its own (0: none, the record is left as it was).
   Either output may be null. */
PROTK_API void ProTestVisibleSideGet(const ProAsmitem* item, ProAppearanceProps* appearance,
                                     int* appearanceFound, ProTextureProps* textures, int* texturesFound);

/* What ProWindowRepaint does beyond the request: called with the window id
   and data, outside the host's locks. Null: nothing. */
typedef void (*ProTestRepaintAction)(int windowId, void* data);
PROTK_API void ProTestWindowRepaintActionSet(ProTestRepaintAction action, void* data);

#ifdef __cplusplus
}
#endif

#endif
