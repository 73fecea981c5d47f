// The map markers of the balloon manager: the cursor, hover and selection markers and the
// road-node plates (see balloon_manager.h).
#include "stage/overlay/balloon_manager.h"

void CBalloonManager::UpdateMarkerEffect(bool) {}
void CBalloonManager::UpdateHoverMarker(const STargetRef&) {}
void CBalloonManager::UpdateSelectionMarker(const STargetRef&) {}
void CBalloonManager::RefreshMarkers() {}
void CBalloonManager::ResetSelection(bool keep) {
    selected.Clear();
    if (keep) selected = current;
}
void CBalloonManager::ClearSelection() { selected.Clear(); }
void CBalloonManager::DrawNodeMarkers() {}
void CBalloonManager::ReleaseMarker(CEffectSlot*& marker) { marker = nullptr; }

float GetTargetMarkerScale(const STargetRef&) { return 0.5f; }

vhgl::S_VECTOR4& MapCursorPoint() {
    static vhgl::S_VECTOR4 point{0.0f, 0.0f, 0.0f, 1.0f};
    return point;
}
