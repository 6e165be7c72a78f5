/*
 * Spells each kind as its enumerator by expanding the kind list into switch cases; a value outside
 * the list gives "".
 */
#include "ui/UiComponentKinds.h"

namespace protk::ui {

const char* uiComponentKindName(UiComponentKind kind)
{
    switch (kind) {
#define PROTK_UI_COMPONENT_KIND_CASE(kind) \
    case UiComponentKind::kind: return #kind;
        PROTK_UI_COMPONENT_KIND_LIST(PROTK_UI_COMPONENT_KIND_CASE)
#undef PROTK_UI_COMPONENT_KIND_CASE
    }
    return "";
}

}  // namespace protk::ui
