/*
 * Interactive selection in a graphics window, and the items it picks: a
 * model item (type, id and owning model) reached through an assembly
 * component path from the top model shown in the window.
 */
#ifndef PROTK_PROSELECTION_H
#define PROTK_PROSELECTION_H

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A model (part or assembly) the host has loaded. */
typedef struct ProMdlObject* ProMdl;
/* One pick of a selection; valid until the next ProSelect. */
typedef struct ProSelectionObject* ProSelection;
typedef struct ProSelectionEnvObject* ProSelectionEnv;

/* Item types. */
#define PRO_TYPE_SURFACE 5

/* Deepest assembly component path. */
#define PRO_MAX_ASSEM_LEVEL 25

typedef struct ProModelitem {
    int type;
    int id;
    ProMdl owner;
} ProModelitem;

/* The components from the top model (owner) down to the model that owns an
   item: comp_id_table[0 .. table_num - 1]. table_num 0: the item belongs to
   the top model itself. */
typedef struct ProAsmcomppath {
    ProMdl owner;
    int comp_id_table[PRO_MAX_ASSEM_LEVEL];
    int table_num;
} ProAsmcomppath;

/* An item addressed from the top model: what the visible-side appearance
   calls take. */
typedef struct ProAsmitem {
    int type;
    int id;
    ProMdl owner;
    ProAsmcomppath path;
} ProAsmitem;

/* One option of a selection environment. */
typedef struct ProSelectionEnvOption {
    int option;
    int value;
} ProSelectionEnvOption;

/* The bytes ProAsmcompAsmitemInit is handed as its fourth argument. */
#define PRO_ASMITEM_INIT_AREA_SIZE 64

/* A selection environment made of count options (count may be 0).
   PRO_TK_BAD_INPUTS for a null output, a negative count or a null list with
   a positive count. */
PROTK_API ProError ProSelectionEnvAlloc(ProSelectionEnvOption* options, int count,
                                        ProSelectionEnv* environment);
/* PRO_TK_BAD_INPUTS for an environment that is not live. */
PROTK_API ProError ProSelectionEnvFree(ProSelectionEnv environment);

/* Lets the user pick items of the named type ("surface") in the current
   window: at most maxCount of them, -1 for any number. Blocks until the
   user finishes; then writes a host array of the picks (owned by the host,
   valid until the next ProSelect) and their number. PRO_TK_USER_CANCEL when
   the user cancels; PRO_TK_BAD_INPUTS for an unknown type, a null output or
   an environment that is not live (null is allowed). initial, filters and
   appData are not used by this host. */
PROTK_API ProError ProSelect(const char* type, int maxCount, ProSelection* initial, const void* filters,
                             ProSelectionEnv environment, void* appData, ProSelection** selections,
                             int* count);

/* The picked item. PRO_TK_BAD_INPUTS for a stale selection or a null
   output. */
PROTK_API ProError ProSelectionModelitemGet(ProSelection selection, ProModelitem* item);
/* The path from the window's top model to the item's owner. */
PROTK_API ProError ProSelectionAsmcomppathGet(ProSelection selection, ProAsmcomppath* path);

/* An assembly item from an item and its path. The area is neither read nor
   written by this host. PRO_TK_BAD_INPUTS for a null path or output, an
   unknown model or a path deeper than PRO_MAX_ASSEM_LEVEL. */
PROTK_API ProError ProAsmcompAsmitemInit(ProMdl owner, int id, int type, void* area, ProAsmcomppath* path,
                                         ProAsmitem* item);

#ifdef __cplusplus
}
#endif

#endif
