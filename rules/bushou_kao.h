// An officer's portrait. A header of its own because the officer record itself asks for it when
// a registered officer is written to a save, and the records stand below the rules library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/edit_data.h"
#include "data/game.h"

// The portrait id, -1 for none. Officers 994 and 995 show the faces of officers 432 and 374.
// An officer below 1000 shows the face chosen in the officer editor when there is one; else his
// face set's portrait of variant 0 or 1, any other variant choosing by place (0 while he is in
// a unit, else 1).
[[nodiscard]] inline int GetBushouKaoId(const CBushou* officer, int variant) {
    constexpr int kEditedFaceCount = 1000;
    constexpr std::uint8_t kInUnit = 4;
    if (officer == nullptr) return -1;
    CGame& game = GetGameData();
    if (officer->id == 994) officer = &game.bushous[432];
    if (officer->id == 995) officer = &game.bushous[374];
    if (officer->id < kEditedFaceCount) {
        const CBushouCustom* custom = GetEditData().GetBushouCustom(officer->id);
        const int face = custom == nullptr ? -1 : custom->GetFaceId();
        if (face >= 0 && face < CKaoSet::kPortraitCount) return face;
    }
    if (static_cast<std::uint16_t>(officer->faceSetId) >= CKaoSet::kCount) return -1;
    if (static_cast<unsigned>(variant) > 1) variant = officer->locationKind == kInUnit ? 0 : 1;
    return game.kaoSets[static_cast<std::size_t>(officer->faceSetId)].GetPortraitId(variant);
}
