// The dimming filter (provisional; see filter.h).
#include "ui/filter.h"

#include <algorithm>
#include <string>

#include "app/call_log.h"

namespace {
constexpr int kTopLayer = 18;
constexpr int kMaxDim = 255;
}  // namespace

CFilter::~CFilter() { Hide(); }

void CFilter::Show(int dim, int layer) {
    dim_ = std::clamp(dim, 0, kMaxDim);
    layer_ = layer >= 0 && layer <= kTopLayer ? layer : kTopLayer;
    shown_ = true;
    // The corrected values are noted, so Show(300, 25) gives "FilterShow 255 18".
    RecordCall("FilterShow " + std::to_string(dim_) + " " + std::to_string(layer_));
}

void CFilter::Hide() {
    // The destructor calls this too; the check keeps a filter already hidden or never shown from
    // noting FilterHide.
    if (!shown_) return;
    shown_ = false;
    RecordCall("FilterHide");
}
