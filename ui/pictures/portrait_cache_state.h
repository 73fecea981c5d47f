// The portrait cache's object, shared by its loading and its drawing.
#pragma once

#include <array>
#include <atomic>

#include "app/archive_pack.h"
#include "ui/pictures/picture_request.h"
#include "ui/pictures/portrait_cache.h"

namespace vhgl {
class CDX9TexContext;
class CDX9Texture;
}  // namespace vhgl

struct SFaceSlot {
    std::atomic<int> face{-1};  // published with a release store once its upload is done
    int textureCount = 1;
    std::array<vhgl::CDX9Texture*, 3> textures{};
    std::array<vhgl::CDX9TexContext*, 3> contexts{};  // one per texture
};

struct CBushouFaceCache {
    bool created = false;
    SPictureRequest request{.slot = kFaceSlotCount};
    std::array<SFaceSlot, kFaceSlotCount> slots;
    std::array<SFaceSlot, kExtraFaceSlotCount> extra;
    std::array<CArchivePack, 4> packs;  // entries 6-9
    vhgl::CDX9TexContext* smallPack = nullptr;
    std::array<SFaceMotion, kFaceMotionRows> motion{};
    int motionCounter = 0;
    bool slotDrawn = false;
    // A face given up in a slot that another caller kept drawing (-1 none).
    int blockedFace = -1;
    int blockedSlot = -1;
    int blockedSince = 0;
    int polls = 0;
};

[[nodiscard]] CBushouFaceCache& FaceCache();
