#pragma once

// A `viewBox` and the transform that fits it into a viewport as `preserveAspectRatio` says.

#include <optional>
#include <string_view>

#include "Quillmark/core/svg/affine_transform.hpp"

namespace quillmark::core {

struct SvgViewBox {
    double x = 0, y = 0, width = 0, height = 0;

    // Four numbers; nothing when they do not read or the size is not positive.
    static std::optional<SvgViewBox> parse(std::string_view text);

    // Maps the box into the viewport (x, y, width, height); `preserveAspectRatio` as written
    // (empty for the default, xMidYMid meet).
    AffineTransform fit(std::string_view preserveAspectRatio, double viewportX, double viewportY,
                        double viewportWidth, double viewportHeight) const;
};

}  // namespace quillmark::core
