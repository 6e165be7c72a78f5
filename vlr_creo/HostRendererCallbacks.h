// The table of renderer callbacks the add-in registers with the host.
#pragma once

#include "protk/ProAdvancedRenderer.h"

namespace vlr_creo {

using HostRendererCallbacks = ProARRendererCallbacks;

// A table holding the add-in's 21 callbacks, each in its slot.
HostRendererCallbacks hostRendererCallbacks();

}  // namespace vlr_creo
