// SPDX-License-Identifier: MIT
#pragma once
// One row of a form's layout description: where a control sits and how it looks.
#include <optional>
#include <string>

#include "controls/base/colors.h"

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Design {
    std::string text{};
    std::optional<TColor> font{};
    std::optional<TColor> color{};
    std::optional<int> tabOrder{};
    std::optional<bool> tabStop{};
};
