/*
 * Picks a portrait in order of preference: the face from the officer editor, then the officer's
 * face set, then -1.
 */
#include "data/bushou_kao.h"

#include <cstddef>
#include <cstdint>

#include "data/edit_data.h"
#include "data/game.h"

int GetBushouKaoId(const CBushou* officer, int variant) {
    constexpr int kEditedFaceCount = 1000;
    constexpr std::uint8_t kInUnit = 4;
    if (officer == nullptr) return -1;
    CGame& game = GetGameData();
    // The swap comes first, so the edit, the face set and the place used below are all those of
    // the officer swapped in.
    if (officer->id == 994) officer = &game.bushous[432];
    if (officer->id == 995) officer = &game.bushous[374];
    if (officer->id < kEditedFaceCount) {
        const CBushouCustom* custom = GetEditData().GetBushouCustom(officer->id);
        const int face = custom == nullptr ? -1 : custom->GetFaceId();
        if (face >= 0 && face < CKaoSet::kPortraitCount) return face;
    }
    if (static_cast<std::uint16_t>(officer->faceSetId) >= CKaoSet::kCount) return -1;
    // The unsigned cast brings negative variants here too, so -1 lets the place decide.
    if (static_cast<unsigned>(variant) > 1) variant = officer->locationKind == kInUnit ? 0 : 1;
    return game.kaoSets[static_cast<std::size_t>(officer->faceSetId)].GetPortraitId(variant);
}
