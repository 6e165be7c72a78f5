/*
 * Layouts: grids inside a dialog (or inside another layout or a table cell)
 * that hold components of their own.
 */
#ifndef PROTK_PROUILAYOUT_H
#define PROTK_PROUILAYOUT_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Components placed on a layout's grid. */
PROTK_API ProError ProUILayoutLayoutAdd(const char* dialog, const char* parent, const char* layout,
                                        const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutLabelAdd(const char* dialog, const char* layout, const char* label,
                                       const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutCheckbuttonAdd(const char* dialog, const char* layout, const char* checkbutton,
                                             const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutPushbuttonAdd(const char* dialog, const char* layout, const char* pushbutton,
                                            const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutInputpanelAdd(const char* dialog, const char* layout, const char* inputpanel,
                                            const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutSliderAdd(const char* dialog, const char* layout, const char* slider,
                                        const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutSpinboxAdd(const char* dialog, const char* layout, const char* spinbox,
                                         const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutOptionmenuAdd(const char* dialog, const char* layout, const char* menu,
                                            const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutTableAdd(const char* dialog, const char* layout, const char* table,
                                       const ProUIGridopts* grid);
PROTK_API ProError ProUILayoutDrawingareaAdd(const char* dialog, const char* layout, const char* area,
                                             const ProUIGridopts* grid);

/* Remove a table or drawing area of the layout, with everything in it
   (rows, columns, cell components, templates). PRO_TK_E_NOT_FOUND when the
   component is not a child of that layout. */
PROTK_API ProError ProUILayoutTableRemove(const char* dialog, const char* layout, const char* table);
PROTK_API ProError ProUILayoutDrawingareaRemove(const char* dialog, const char* layout, const char* area);

/* Marks the layout as not managing its size from its children. */
PROTK_API ProError ProUILayoutMappedUnset(const char* dialog, const char* layout);
/* A hidden layout hides everything in it. */
PROTK_API ProError ProUILayoutShow(const char* dialog, const char* layout);
PROTK_API ProError ProUILayoutHide(const char* dialog, const char* layout);
/* Stretches the layout to the left or right edge of its place. */
PROTK_API ProError ProUILayoutAttachLeft(const char* dialog, const char* layout);
PROTK_API ProError ProUILayoutAttachRight(const char* dialog, const char* layout);

#ifdef __cplusplus
}
#endif

#endif
