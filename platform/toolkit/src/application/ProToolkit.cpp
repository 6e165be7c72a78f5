/*
 * Maps a status to its name from PRO_TK_ERROR_LIST; an unlisted status gets an empty name.
 */
#include "protk/ProToolkit.h"

extern "C" const char* ProToolkitErrorName(int status)
{
    switch (status) {
#define PRO_TK_ERROR_NAME_CASE(name, value) \
    case value: return #name;
        PRO_TK_ERROR_LIST(PRO_TK_ERROR_NAME_CASE)
#undef PRO_TK_ERROR_NAME_CASE
    default: return "";
    }
}
