#include "ui/instances/meikan_layout.h"

#include <array>

#include "dialogs/hscroll_layouts.h"

namespace {

// The window itself, then the picture view's plate and the large portrait on it.
constexpr std::array<SLayoutRectF, 3> kMeikanDetailRects{{{0, 0, 1000, 542}, {283, -110, 436, 616}, {289, -104, 424, 604}}};

}  // namespace

SViewRect GetMeikanLayoutRectI(int index) {
    if (index < 0 || index >= static_cast<int>(kMeikanDetailRects.size())) return SViewRect{0, 0, 0, 0};
    return TruncateLayoutRect(kMeikanDetailRects[static_cast<std::size_t>(index)]);
}

SViewRect GetMeikanFixedRectI() { return SViewRect{399, 96, 500, 20}; }
