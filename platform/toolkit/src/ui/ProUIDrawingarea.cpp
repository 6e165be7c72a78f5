/*
 * Drawing-area entry points of the simulated UI. Nothing is painted: each draw function appends a
 * DrawCall to the area's drawCalls list, stamped with the area's current foreground colour and
 * font style. The colour and font setters both update that state and append a record of their own,
 * so call order matters: the colour set before a shape is the colour that shape records. The
 * remaining functions read the cursor, turn on tracking or bind an action slot, all through
 * componentCall or actionCall with the Drawingarea kind.
 */
#include "protk/ProUIDrawingarea.h"

#include "ui/UiCall.h"
#include "ui/UiPicture.h"

using namespace protk::ui;
using protk::require;

namespace {

// Fixes the kind to Drawingarea and forwards the lambda and the extra arguments unchanged.
template <class Fn, class... Extra>
ProError areaCall(const char* function, const char* dialog, const char* area, Fn&& fn, const Extra&... extra)
{
    return componentCall(function, dialog, area, UiComponentKind::Drawingarea, fn, extra...);
}

// A draw call in the area's current colour and font style.
void record(Component& area, DrawCall call)
{
    // Any colour or font already in the call is overwritten. After FgcolorSet 5 and FontstyleSet
    // 2, a RectDraw records colour 5 and font 2.
    call.color = area.foreground;
    call.fontStyle = area.fontStyle;
    // Records are appended in call order, and nothing here removes them.
    area.drawCalls.push_back(std::move(call));
}

ProError shapeCall(const char* function, const char* dialog, const char* area, const ProUIRectangle* rect,
                   DrawCall::Kind kind)
{
    // The rectangle is also passed on, wrapped in Rect, as an extra argument after the lambda.
    return areaCall(
        function, dialog, area,
        [&](Component& state) {
            // A null rectangle, or a negative width or height, is rejected before anything is
            // recorded. A zero size is allowed.
            require(rect != nullptr && rect->width >= 0 && rect->height >= 0, PRO_TK_BAD_INPUTS);
            DrawCall call;
            call.kind = kind;
            call.rect = *rect;
            record(state, call);
        },
        Rect{rect});
}

// Shared by the action setters below, each of which names its own slot.
ProError actionSetCall(const char* function, const char* dialog, const char* area, UiActionSlot slot,
                       ProUIAction action, ProAppData appdata)
{
    return actionCall(function, dialog, area, UiComponentKind::Drawingarea, slot, action, appdata);
}

}  // namespace

extern "C" {

ProError ProUIDrawingareaBackgroundcolorSet(const char* dialog, const char* area, int color)
{
    return areaCall(
        "ProUIDrawingareaBackgroundcolorSet", dialog, area,
        [&](Component& state) {
            // A rejected colour leaves both the background and the record list untouched.
            require(isColor(color), PRO_TK_BAD_INPUTS);
            // The background is stored and recorded but not stamped on later calls; only the
            // foreground is.
            state.background = color;
            DrawCall call;
            call.kind = DrawCall::Kind::Background;
            call.value = color;
            record(state, call);
        },
        color);
}

ProError ProUIDrawingareaFgcolorSet(const char* dialog, const char* area, int color)
{
    return areaCall(
        "ProUIDrawingareaFgcolorSet", dialog, area,
        [&](Component& state) {
            require(isColor(color), PRO_TK_BAD_INPUTS);
            // From here on, every recorded draw call carries this colour.
            state.foreground = color;
            DrawCall call;
            call.kind = DrawCall::Kind::Foreground;
            call.value = color;
            record(state, call);
        },
        color);
}

ProError ProUIDrawingareaFontstyleSet(const char* dialog, const char* area, int style)
{
    return areaCall(
        "ProUIDrawingareaFontstyleSet", dialog, area,
        [&](Component& state) {
            // Styles 0 to 15 pass; 16 or a negative value is rejected.
            require(style >= 0 && style < 16, PRO_TK_BAD_INPUTS);
            state.fontStyle = style;
            DrawCall call;
            call.kind = DrawCall::Kind::FontStyle;
            call.value = style;
            record(state, call);
        },
        style);
}

ProError ProUIDrawingareaClear(const char* dialog, const char* area)
{
    // The clear is appended as one more record built from a default DrawCall; earlier records stay
    // in the list.
    return areaCall("ProUIDrawingareaClear", dialog, area,
                    [](Component& state) { record(state, DrawCall{}); });
}

ProError ProUIDrawingareaRectDraw(const char* dialog, const char* area, const ProUIRectangle* rect)
{
    return shapeCall("ProUIDrawingareaRectDraw", dialog, area, rect, DrawCall::Kind::RectDraw);
}

ProError ProUIDrawingareaRectFill(const char* dialog, const char* area, const ProUIRectangle* rect)
{
    return shapeCall("ProUIDrawingareaRectFill", dialog, area, rect, DrawCall::Kind::RectFill);
}

ProError ProUIDrawingareaEllipseDraw(const char* dialog, const char* area, const ProUIRectangle* rect)
{
    return shapeCall("ProUIDrawingareaEllipseDraw", dialog, area, rect, DrawCall::Kind::EllipseDraw);
}

ProError ProUIDrawingareaEllipseFill(const char* dialog, const char* area, const ProUIRectangle* rect)
{
    return shapeCall("ProUIDrawingareaEllipseFill", dialog, area, rect, DrawCall::Kind::EllipseFill);
}

ProError ProUIDrawingareaStringDraw(const char* dialog, const char* area, const ProUIPoint* point,
                                    const wchar_t* text)
{
    return areaCall(
        "ProUIDrawingareaStringDraw", dialog, area,
        [&](Component& state) {
            // A missing point is rejected before anything is recorded.
            require(point != nullptr, PRO_TK_BAD_INPUTS);
            DrawCall call;
            call.kind = DrawCall::Kind::String;
            call.point = *point;
            // The text is converted into the record's own string, so the caller's buffer need not
            // outlive the call.
            call.text = textOf(text);
            record(state, call);
        },
        Point{point}, text);
}

ProError ProUIDrawingareaCursorposGet(const char* dialog, const char* area, ProUIPoint* point)
{
    // Copies the area's stored cursor into the caller's point.
    return areaCall(
        "ProUIDrawingareaCursorposGet", dialog, area, [&](Component& state) { output(point) = state.cursor; },
        point);
}

ProError ProUIDrawingareaEnableTracking(const char* dialog, const char* area)
{
    // Only sets the tracking flag; no function here clears it.
    return areaCall("ProUIDrawingareaEnableTracking", dialog, area,
                    [](Component& state) { state.tracking = true; });
}

ProError ProUIDrawingareaPostmanagenotifyActionSet(const char* dialog, const char* area, ProUIAction action,
                                                   ProAppData appdata)
{
    // runModalLoop runs this slot for each drawing area when the dialog is shown.
    return actionSetCall("ProUIDrawingareaPostmanagenotifyActionSet", dialog, area,
                         UiActionSlot::Postmanagenotify, action, appdata);
}

ProError ProUIDrawingareaResizeActionSet(const char* dialog, const char* area, ProUIAction action,
                                         ProAppData appdata)
{
    return actionSetCall("ProUIDrawingareaResizeActionSet", dialog, area, UiActionSlot::Resize, action,
                         appdata);
}

ProError ProUIDrawingareaUpdateActionSet(const char* dialog, const char* area, ProUIAction action,
                                         ProAppData appdata)
{
    return actionSetCall("ProUIDrawingareaUpdateActionSet", dialog, area, UiActionSlot::Update, action,
                         appdata);
}

ProError ProUIDrawingareaLbuttonarmActionSet(const char* dialog, const char* area, ProUIAction action,
                                             ProAppData appdata)
{
    return actionSetCall("ProUIDrawingareaLbuttonarmActionSet", dialog, area, UiActionSlot::Lbuttonarm,
                         action, appdata);
}

ProError ProUIDrawingareaLbuttondisarmActionSet(const char* dialog, const char* area, ProUIAction action,
                                                ProAppData appdata)
{
    return actionSetCall("ProUIDrawingareaLbuttondisarmActionSet", dialog, area, UiActionSlot::Lbuttondisarm,
                         action, appdata);
}

ProError ProUIDrawingareaLbuttondblclkActionSet(const char* dialog, const char* area, ProUIAction action,
                                                ProAppData appdata)
{
    return actionSetCall("ProUIDrawingareaLbuttondblclkActionSet", dialog, area, UiActionSlot::Lbuttondblclk,
                         action, appdata);
}

ProError ProUIDrawingareaMoveActionSet(const char* dialog, const char* area, ProUIAction action,
                                       ProAppData appdata)
{
    return actionSetCall("ProUIDrawingareaMoveActionSet", dialog, area, UiActionSlot::Move, action, appdata);
}

}  // extern "C"
