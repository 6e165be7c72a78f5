/*
 * The host application as a whole.
 */
#ifndef PROTK_PROAPPLICATION_H
#define PROTK_PROAPPLICATION_H

#include "protk/ProToolkit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Asks the host to end the application once the current call returns. */
PROTK_API ProError ProEngineerEnd(void);

#ifdef __cplusplus
}
#endif

#endif
