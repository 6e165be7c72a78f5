// Whether the limit on open files (ulimit -n) leaves a run the descriptors
// it needs. The add-in opens its log, its ribbon and message files and the
// files it saves through descriptors of its own; where none is left it can
// neither start nor say why, so the run is refused up front.
#pragma once

#include <optional>
#include <string>

namespace vlr_host {

// What a run opens at most besides the descriptors it starts with: 5 in a
// batch that exports glTF and saves a screenshot (the session's pipe and
// log watch, the export's two temporaries and their folder) and one more
// once the add-in keeps its log open. No more: a run that fits keeps
// running as it did.
inline constexpr int kDescriptorsNeeded = 6;

// The reason, naming the limit, when fewer than kDescriptorsNeeded
// descriptors are left; nothing otherwise.
std::optional<std::string> descriptorShortage();

}  // namespace vlr_host
