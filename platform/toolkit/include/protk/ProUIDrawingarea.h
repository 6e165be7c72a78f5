/*
 * Drawing areas: a canvas the application draws on, and that reports the
 * left button and the pointer. Drawing is immediate (no begin or end); the
 * foreground colour and the font style are the area's state and hold for
 * the draw calls that follow. Coordinates are pixels from the top left
 * corner, the same that ProUIDrawingareaCursorposGet reports.
 *
 * Colours: a value with PRO_UI_COLOR_RGB in its top byte carries 0xRRGGBB in
 * its low three bytes; any other value from 0 to PRO_UI_COLOR_COUNT - 1 is
 * an entry of the host's colour table, and anything else is refused with
 * PRO_TK_BAD_INPUTS.
 */
#ifndef PROTK_PROUIDRAWINGAREA_H
#define PROTK_PROUIDRAWINGAREA_H

#include "protk/ProUI.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PRO_UI_COLOR_RGB 0x01000000
#define PRO_UI_COLOR_COUNT 16

PROTK_API ProError ProUIDrawingareaBackgroundcolorSet(const char* dialog, const char* area, int color);
PROTK_API ProError ProUIDrawingareaFgcolorSet(const char* dialog, const char* area, int color);
/* A font style of the host, 0 to 15. */
PROTK_API ProError ProUIDrawingareaFontstyleSet(const char* dialog, const char* area, int style);

/* Fills the whole area with the background colour. */
PROTK_API ProError ProUIDrawingareaClear(const char* dialog, const char* area);
/* The outline of a rectangle, or the rectangle filled, in the foreground
   colour; a negative size is PRO_TK_BAD_INPUTS. */
PROTK_API ProError ProUIDrawingareaRectDraw(const char* dialog, const char* area, const ProUIRectangle* rect);
PROTK_API ProError ProUIDrawingareaRectFill(const char* dialog, const char* area, const ProUIRectangle* rect);
/* The ellipse inscribed in the rectangle, outlined or filled. */
PROTK_API ProError ProUIDrawingareaEllipseDraw(const char* dialog, const char* area,
                                               const ProUIRectangle* rect);
PROTK_API ProError ProUIDrawingareaEllipseFill(const char* dialog, const char* area,
                                               const ProUIRectangle* rect);
/* A line of text whose top left corner is at the point, in the foreground
   colour and the font style. */
PROTK_API ProError ProUIDrawingareaStringDraw(const char* dialog, const char* area, const ProUIPoint* point,
                                              const wchar_t* text);

/* Where the pointer is (last reported by the user). */
PROTK_API ProError ProUIDrawingareaCursorposGet(const char* dialog, const char* area, ProUIPoint* point);
/* Without tracking, moving the pointer runs no move action. */
PROTK_API ProError ProUIDrawingareaEnableTracking(const char* dialog, const char* area);

/* Post-manage notify: the area was first shown. Resize: its size changed.
   Update: the host asks for a redraw. The left button: arm (pressed),
   disarm (released), double click; move: the pointer moved (with
   tracking). */
PROTK_API ProError ProUIDrawingareaPostmanagenotifyActionSet(const char* dialog, const char* area,
                                                             ProUIAction action, ProAppData appdata);
PROTK_API ProError ProUIDrawingareaResizeActionSet(const char* dialog, const char* area, ProUIAction action,
                                                   ProAppData appdata);
PROTK_API ProError ProUIDrawingareaUpdateActionSet(const char* dialog, const char* area, ProUIAction action,
                                                   ProAppData appdata);
PROTK_API ProError ProUIDrawingareaLbuttonarmActionSet(const char* dialog, const char* area,
                                                       ProUIAction action, ProAppData appdata);
PROTK_API ProError ProUIDrawingareaLbuttondisarmActionSet(const char* dialog, const char* area,
                                                          ProUIAction action, ProAppData appdata);
PROTK_API ProError ProUIDrawingareaLbuttondblclkActionSet(const char* dialog, const char* area,
                                                          ProUIAction action, ProAppData appdata);
PROTK_API ProError ProUIDrawingareaMoveActionSet(const char* dialog, const char* area, ProUIAction action,
                                                 ProAppData appdata);

#ifdef __cplusplus
}
#endif

#endif
