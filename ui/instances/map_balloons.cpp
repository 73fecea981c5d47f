/*
 * Looks up a balloon slot's row and stamps it onto a window; both paths share one range check, so
 * a slot outside the table gives the empty row or leaves the window as it was.
 */
#include "ui/instances/map_balloons.h"

#include <cstddef>

#include "ui/toolkit/window.h"

namespace {

constexpr SMapBalloonRow kMapBalloonNoRow{};

bool IsMapBalloonSlot(int slot) { return slot >= 0 && slot < kMapBalloonCount; }

}  // namespace

const SMapBalloonRow& GetMapBalloonRow(int slot) {
    return IsMapBalloonSlot(slot) ? kMapBalloonRows[static_cast<std::size_t>(slot)] : kMapBalloonNoRow;
}

void ApplyMapBalloonRow(CCmnWindow& window, int slot) {
    if (!IsMapBalloonSlot(slot)) return;
    const SMapBalloonRow& row = kMapBalloonRows[static_cast<std::size_t>(slot)];
    window.SetIdAndRect(row.id, SViewRect{0, 0, row.width, row.height});
    window.layer = row.layer;
}
