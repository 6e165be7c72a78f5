// A file chooser answers a chosen path longer than its buffer the way it
// answers a cancel; only the chooser's extended error tells them apart. The
// user did choose a file and would otherwise see nothing happen.
#pragma once

#include "win32/commdlg.h"

namespace vlr_creo {

// Called after the chooser answered 0: logs a chosen path that did not fit
// the request's buffer, with its length and the limit. Nothing for a cancel.
void logChosenPathTooLong(const OPENFILENAMEW& request) noexcept;

}  // namespace vlr_creo
