/*
 * Answers picture requests from two tables of flags, one for faces and one for item pictures,
 * which start out all false. A request checks the prim, the id range and the flag before it
 * touches the prim, then a shared helper fills in the box and the UVs. The returned bool tells the
 * caller whether the prim was filled.
 */
#include "ui/provisional_portraits.h"

#include <array>
#include <cstddef>

namespace {

std::array<bool, kPortraitCount> g_portraits{};
std::array<bool, kItemPictureCount> g_pictures{};

void PutPicture(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, float extent) {
    // The hidden flag is not changed here, so showing the prim is left to the caller.
    prim->texture = nullptr;
    prim->uvLeft = 0.0f;
    prim->uvTop = 0.0f;
    prim->uvRight = extent;
    prim->uvBottom = extent;
    prim->SetBox(position, size);
}

}  // namespace

bool DrawBushouFace(CPrimSprt* prim, int faceId, const SPrimPoint& position, const SPrimPoint& size) {
    if (prim == nullptr || faceId < 0 || faceId >= kPortraitCount || !g_portraits[static_cast<std::size_t>(faceId)]) {
        return false;
    }
    PutPicture(prim, position, size, 0.75f);
    return true;
}

bool DrawBushouFaceSmall(CPrimSprt* prim, int faceId, const SPrimPoint& position, const SPrimPoint& size, int /*slot*/,
                         bool /*mirrored*/) {
    // Slot and mirroring have no effect, and the small face goes by the same flag as the large
    // one.
    return DrawBushouFace(prim, faceId, position, size);
}

bool DrawItemPicture(CPrimSprt* prim, int pictureId, const SPrimPoint& position, const SPrimPoint* size,
                     int /*variant*/) {
    if (prim == nullptr || pictureId < 0 || pictureId >= kItemPictureCount ||
        !g_pictures[static_cast<std::size_t>(pictureId)]) {
        return false;
    }
    PutPicture(prim, position, size != nullptr ? *size : SPrimPoint{240.0f, 240.0f}, 0.9375f);
    return true;
}

void MarkPortraitCached(int faceId, bool cached) {
    if (faceId >= 0 && faceId < kPortraitCount) g_portraits[static_cast<std::size_t>(faceId)] = cached;
}

void MarkItemPictureCached(int pictureId, bool cached) {
    if (pictureId >= 0 && pictureId < kItemPictureCount) g_pictures[static_cast<std::size_t>(pictureId)] = cached;
}

void ClearPictureCacheMarks() {
    g_portraits.fill(false);
    g_pictures.fill(false);
}
