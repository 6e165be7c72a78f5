/*
 * The appearance and texture placements the host shows on the visible side
 * of an item (a surface), addressed as an assembly item. A surface without
 * an appearance of its own shows its surface properties' appearance.
 *
 * Texts are fixed fields of PRO_VISIBLE_TEXT_SIZE 16-bit (UTF-16) or 8-bit
 * characters, zero-terminated.
 */
#ifndef PROTK_PROVISIBLEAPPEARANCE_H
#define PROTK_PROVISIBLEAPPEARANCE_H

#ifndef __cplusplus
#include <uchar.h>
#endif

#include "protk/ProSelection.h"
#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PRO_VISIBLE_TEXT_SIZE 260

/* 2176 bytes. */
typedef struct ProAppearanceProps {
    double ambient;
    double diffuse;
    double highlite;
    double shininess;
    double transparency;
    double color_rgb[3];
    double highlight_color[3];
    double reflection;
    char16_t name[PRO_VISIBLE_TEXT_SIZE];
    char16_t label[PRO_VISIBLE_TEXT_SIZE];
    char16_t description[PRO_VISIBLE_TEXT_SIZE];
    char16_t keywords[PRO_VISIBLE_TEXT_SIZE];
} ProAppearanceProps;

/* 780 bytes: image paths in the host's narrow encoding. */
typedef struct ProTextureProps {
    char decal_path[PRO_VISIBLE_TEXT_SIZE];
    char color_path[PRO_VISIBLE_TEXT_SIZE];
    char bump_path[PRO_VISIBLE_TEXT_SIZE];
} ProTextureProps;

/* side: 0, the side the user sees. PRO_TK_NOT_EXIST when the item has no
   appearance (texture placements) of its own, PRO_TK_BAD_INPUTS for a null
   item or record, an unknown model or a side other than 0. */
PROTK_API ProError ProMdlVisibleSideAppearancepropsGet(ProAsmitem* item, int side, ProAppearanceProps* props);
/* Gives the item the appearance; the window shows it at its next repaint.
   PRO_TK_BAD_INPUTS as for the get call and for a text field without its
   terminator. */
PROTK_API ProError ProMdlVisibleSideAppearancepropsSet(ProAsmitem* item, int side, ProAppearanceProps* props);
PROTK_API ProError ProMdlVisibleSideTexturepropsGet(ProAsmitem* item, int side, ProTextureProps* props);
PROTK_API ProError ProMdlVisibleSideTexturepropsSet(ProAsmitem* item, int side, ProTextureProps* props);

#ifdef __cplusplus
}

#include <cstddef>
static_assert(sizeof(ProAppearanceProps) == 2176, "host layout of the appearance record");
static_assert(offsetof(ProAppearanceProps, color_rgb) == 40, "host layout of the appearance record");
static_assert(offsetof(ProAppearanceProps, name) == 96, "host layout of the appearance record");
static_assert(offsetof(ProAppearanceProps, keywords) == 1656, "host layout of the appearance record");
static_assert(sizeof(ProTextureProps) == 780, "host layout of the texture record");
#endif

#endif
