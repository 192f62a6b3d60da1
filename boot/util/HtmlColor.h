#pragma once
// Colour texts as content writes them: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal,
// any letter case) or one of the usual colour names ("red", "lightblue", "grey", ...).
#include <string_view>

#include "engine/core/Math.h"

class HtmlColor {
public:
    // False (and `out` untouched) when the text is not a colour.
    static bool TryParse(std::string_view text, engine::Color& out);
};
