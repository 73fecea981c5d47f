/*
 * Reads force colours from their master rows and turns them into linear colours for drawing. The
 * two getters share one lookup in the game data, which limits the colour id, and one conversion,
 * so they differ only in the stored triple they pick.
 */
#include "data/force_color.h"

#include <algorithm>

#include "app/archive.h"
#include "data/field_transfer.h"
#include "data/game.h"

namespace {

UiColor LinearOf(const std::array<std::uint8_t, 3>& rgb, std::uint8_t alpha) {
    UiColor colour;
    MakeLinearColor(colour, rgb[0], rgb[1], rgb[2], alpha);
    return colour;
}

const CForceColor& ColorRecord(unsigned colorId) {
    // Ids past the table fall back to the last record, so 200 reads record 69 and the index stays
    // inside the array.
    return GetGameData().forceColors[std::min<unsigned>(colorId, CForceColor::kCount - 1)];
}

}  // namespace

RecordKind CForceColor::GetKind() const { return RecordKind::ForceColor; }

bool CForceColor::IsValid() const { return id < kCount; }

void CForceColor::Clear() {
    if (id >= kCount) id = kNoId8;
    baseColor.fill(0);
    color.fill(0);
}

bool CForceColor::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CForceColor::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    // Three bytes for each colour, which makes the six of kRowSize; the base colour comes first.
    TransferFields(archive, baseColor);
    TransferFields(archive, color);
    return SerializeExtra(archive) && !archive.Failed();
}

UiColor GetForceBaseColor(unsigned colorId, std::uint8_t alpha) { return LinearOf(ColorRecord(colorId).baseColor, alpha); }

UiColor GetForceColor(unsigned colorId, std::uint8_t alpha) { return LinearOf(ColorRecord(colorId).color, alpha); }
