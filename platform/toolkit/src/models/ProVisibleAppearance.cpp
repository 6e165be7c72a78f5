/*
 * Implements the visible-side appearance and texture calls. Each call first checks the item and
 * the props buffer, then reads or writes the per-item store through host().visible(). Every call
 * runs inside hostCall under its API name.
 */
#include <algorithm>
#include <iterator>

#include "call/HostCall.h"
#include "protk/ProVisibleAppearance.h"

using protk::host;
using protk::hostCall;

namespace {

// A known item on the side the user sees.
bool validItem(const ProAsmitem* item, int side)
{
    // Only side 0 is accepted, and the item's owner must be a model the host handed out.
    if (!item || side != 0 || !host().models().hasModel(item->owner)) return false;
    const ProAsmcomppath& path = item->path;
    // table_num counts the component ids in use, so it must lie in 0..PRO_MAX_ASSEM_LEVEL; a
    // top-level item (0) needs no path owner.
    if (path.table_num < 0 || path.table_num > PRO_MAX_ASSEM_LEVEL) return false;
    return path.table_num == 0 || host().models().hasModel(path.owner);
}

template <class Char>
bool terminated(const Char (&field)[PRO_VISIBLE_TEXT_SIZE])
{
    // True only if a NUL lies inside the fixed array, so later reads of the field stay within it.
    return std::find(std::begin(field), std::end(field), Char{}) != std::end(field);
}

}  // namespace

extern "C" ProError ProMdlVisibleSideAppearancepropsGet(ProAsmitem* item, int side, ProAppearanceProps* props)
{
    return hostCall(
        "ProMdlVisibleSideAppearancepropsGet",
        [&]() -> ProError {
            if (!validItem(item, side) || !props) return PRO_TK_BAD_INPUTS;
            const auto found = host().visible().appearance(*item);
            // Nothing was ever set for this item, or only its textures were, so there is nothing
            // to return.
            if (!found) return PRO_TK_NOT_EXIST;
            *props = *found;
            return PRO_TK_NO_ERROR;
        },
        item, side, props);
}

extern "C" ProError ProMdlVisibleSideAppearancepropsSet(ProAsmitem* item, int side, ProAppearanceProps* props)
{
    return hostCall(
        "ProMdlVisibleSideAppearancepropsSet",
        [&]() -> ProError {
            if (!validItem(item, side) || !props) return PRO_TK_BAD_INPUTS;
            // Every text field must carry its terminator before the props are stored.
            if (!terminated(props->name) || !terminated(props->label) || !terminated(props->description) ||
                !terminated(props->keywords))
                return PRO_TK_BAD_INPUTS;
            host().visible().setAppearance(*item, *props);
            return PRO_TK_NO_ERROR;
        },
        item, side, props);
}

extern "C" ProError ProMdlVisibleSideTexturepropsGet(ProAsmitem* item, int side, ProTextureProps* props)
{
    return hostCall(
        "ProMdlVisibleSideTexturepropsGet",
        [&]() -> ProError {
            if (!validItem(item, side) || !props) return PRO_TK_BAD_INPUTS;
            const auto found = host().visible().textures(*item);
            // This is also the answer when only an appearance was set, because the texture half of
            // that entry stays empty.
            if (!found) return PRO_TK_NOT_EXIST;
            *props = *found;
            return PRO_TK_NO_ERROR;
        },
        item, side, props);
}

extern "C" ProError ProMdlVisibleSideTexturepropsSet(ProAsmitem* item, int side, ProTextureProps* props)
{
    return hostCall(
        "ProMdlVisibleSideTexturepropsSet",
        [&]() -> ProError {
            if (!validItem(item, side) || !props) return PRO_TK_BAD_INPUTS;
            if (!terminated(props->decal_path) || !terminated(props->color_path) ||
                !terminated(props->bump_path))
                return PRO_TK_BAD_INPUTS;
            host().visible().setTextures(*item, *props);
            return PRO_TK_NO_ERROR;
        },
        item, side, props);
}
