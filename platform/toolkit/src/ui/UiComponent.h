// One component of a headless dialog, of any kind: what every component has
// (kind, name, parent, the grid placement it was added with) and the state of
// its kind as named properties, so that the calls of every kind share one
// record and one lookup.
#pragma once

#include <array>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "ui/UiComponentKinds.h"

namespace protk::ui {

using UiValue = std::variant<bool, int, double, std::string, std::wstring, std::vector<std::string>>;

struct UiComponent {
    UiComponentKind kind = UiComponentKind::Dialog;
    std::string name;
    // The layout or dialog it was added to; empty for a dialog.
    std::string parent;
    // The grid-options record it was added with.
    std::array<int, 14> grid{};
    std::map<std::string, UiValue> properties;
};

}  // namespace protk::ui
