/*
 * Host arrays: blocks the host allocates and hands to the application, which
 * asks for their element count and frees them when done.
 */
#ifndef PROTK_PROARRAY_H
#define PROTK_PROARRAY_H

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The first element of a host array; the host keeps the count beside it. */
typedef void* ProArray;

/* Writes the number of elements. PRO_TK_BAD_INPUTS for a null output or for
   a pointer that is not a live host array. */
PROTK_API ProError ProArraySizeGet(ProArray array, int* size);

/* Frees a host array and nulls the caller's pointer. PRO_TK_BAD_INPUTS for a
   null argument or a pointer that is not a live host array. */
PROTK_API ProError ProArrayFree(ProArray* array);

#ifdef __cplusplus
}
#endif

#endif
