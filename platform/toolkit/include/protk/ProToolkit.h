/*
 * Status codes of the host TOOLKIT and their symbolic names. Every TOOLKIT
 * call returns one of these as an int, 0 for success.
 */
#ifndef PROTK_PROTOOLKIT_H
#define PROTK_PROTOOLKIT_H

#ifdef __cplusplus
extern "C" {
#endif

#define PROTK_API __attribute__((visibility("default")))

/* The one list of status codes; expanded into the enum below and into the
   name lookup, so a code and its name cannot drift apart. */
#define PRO_TK_ERROR_LIST(X)              \
    X(PRO_TK_NO_ERROR, 0)                 \
    X(PRO_TK_GENERAL_ERROR, -1)           \
    X(PRO_TK_BAD_INPUTS, -2)              \
    X(PRO_TK_USER_CANCEL, -3)             \
    X(PRO_TK_E_NOT_FOUND, -4)             \
    X(PRO_TK_E_ALREADY_EXISTS, -5)        \
    X(PRO_TK_TEXT_TOO_LONG, -6)           \
    X(PRO_TK_CONTINUE, -7)                \
    X(PRO_TK_BAD_CONTEXT, -8)             \
    X(PRO_TK_NOT_IMPLEMENTED, -9)         \
    X(PRO_TK_OUT_OF_MEMORY, -10)          \
    X(PRO_TK_COMM_ERROR, -11)             \
    X(PRO_TK_NO_CHANGE, -12)              \
    X(PRO_TK_HAS_DEPENDENTS, -13)         \
    X(PRO_TK_PICK_OUTSIDE, -14)           \
    X(PRO_TK_INVALID_DIR, -15)            \
    X(PRO_TK_INVALID_FILE, -16)           \
    X(PRO_TK_CANT_WRITE, -17)             \
    X(PRO_TK_INVALID_TYPE, -18)           \
    X(PRO_TK_INVALID_PTR, -19)            \
    X(PRO_TK_NO_SECTION, -20)             \
    X(PRO_TK_INVALID_MATRIX, -21)         \
    X(PRO_TK_INVALID_NAME, -22)           \
    X(PRO_TK_NOT_EXIST, -23)              \
    X(PRO_TK_CANT_OPEN, -24)              \
    X(PRO_TK_ABORTED, -25)                \
    X(PRO_TK_NOT_VALID, -26)              \
    X(PRO_TK_INVALID_ITEM, -27)           \
    X(PRO_TK_MSG_NOT_FOUND, -28)          \
    X(PRO_TK_MSG_NO_TRANSLATION, -29)     \
    X(PRO_TK_MSG_BAD_FORMAT, -30)         \
    X(PRO_TK_MSG_USER_QUIT, -31)          \
    X(PRO_TK_MSG_TOO_LONG, -32)           \
    X(PRO_TK_CANT_ACCESS, -33)            \
    X(PRO_TK_OBSOLETE_CALL, -34)          \
    X(PRO_TK_NO_COORD_SYSTEM, -35)        \
    X(PRO_TK_E_AMBIGUOUS, -36)            \
    X(PRO_TK_E_DEADLOCK, -37)             \
    X(PRO_TK_E_BUSY, -38)                 \
    X(PRO_TK_E_IN_USE, -39)               \
    X(PRO_TK_NO_LICENSE, -40)             \
    X(PRO_TK_BAD_CURVE_DEGREE, -41)       \
    X(PRO_TK_BAD_CURVE_END_KNOTS, -42)    \
    X(PRO_TK_BAD_CURVE_INNER_KNOTS, -43)  \
    X(PRO_TK_BAD_SURFACE_CURVE, -44)      \
    X(PRO_TK_EMPTY, -45)                  \
    X(PRO_TK_BAD_DIM_ATTACHMENT, -46)     \
    X(PRO_TK_NOT_DISPLAYED, -47)          \
    X(PRO_TK_CANT_MODIFY, -48)            \
    X(PRO_TK_CHECKOUT_CONFLICT, -49)      \
    X(PRO_TK_VIEW_BAD_SHEET, -50)         \
    X(PRO_TK_VIEW_BAD_MODEL, -51)         \
    X(PRO_TK_VIEW_BAD_PARENT, -52)        \
    X(PRO_TK_VIEW_BAD_TYPE, -53)          \
    X(PRO_TK_VIEW_BAD_EXPLODE, -54)       \
    X(PRO_TK_UNATTACHED_FEATURES, -55)    \
    X(PRO_TK_REGENERATE_AGAIN, -56)       \
    X(PRO_TK_DRAWING_ERRORS, -57)         \
    X(PRO_TK_UNSUPPORTED, -58)            \
    X(PRO_TK_NO_PERMISSION, -59)          \
    X(PRO_TK_AUTHENTICATION_FAILED, -60)  \
    X(PRO_TK_OUTDATED, -61)               \
    X(PRO_TK_INCOMPLETE, -62)             \
    X(PRO_TK_CHECK_OMITTED, -63)          \
    X(PRO_TK_LIMIT_REACHED, -64)          \
    X(PRO_TK_OUT_OF_RANGE, -65)           \
    X(PRO_TK_CHECK_LAST_ERROR, -66)       \
    X(PRO_TK_APP_HOST_BARRED, -93)        \
    X(PRO_TK_APP_TOO_OLD, -94)            \
    X(PRO_TK_APP_BAD_LIBRARY_PATH, -95)   \
    X(PRO_TK_APP_BAD_ENCODING, -96)       \
    X(PRO_TK_APP_NO_LICENSE, -97)         \
    X(PRO_TK_APP_TOO_MANY_CALLBACKS, -98) \
    X(PRO_TK_APP_STARTUP_FAILED, -99)

#define PRO_TK_ERROR_ENUMERATOR(name, value) name = value,
typedef enum ProErrors { PRO_TK_ERROR_LIST(PRO_TK_ERROR_ENUMERATOR) } ProErrors;
#undef PRO_TK_ERROR_ENUMERATOR

typedef int ProError;

/* Truth values of the TOOLKIT. */
typedef enum ProBoolean { PRO_B_FALSE = 0, PRO_B_TRUE = 1 } ProBoolean;

/* Application data: an opaque pointer the host hands back to the callback
   it was registered with. */
typedef void* ProAppData;

/* The symbolic name of a status code ("PRO_TK_E_NOT_FOUND" for -4), or ""
   for a code the TOOLKIT does not define. Never null. */
PROTK_API const char* ProToolkitErrorName(int status);

#ifdef __cplusplus
}
#endif

#endif
