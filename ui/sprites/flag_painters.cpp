/*
 * Sets up caller-owned prims for force flags, map icons and army markers. City, officer, force and
 * army ids are resolved to a force id and a colour id, then pass through DrawNamedFlag and
 * DrawForceFlag to PaintFlag; the map city flag enters PaintFlag directly with its own shape. The
 * colour getters accept ids that name no force, so an unresolved owner still gets a flag. Without
 * a station table the painters hide their prims instead.
 */
#include "ui/sprites/flag_painters.h"

#include <cstring>

#include "app/ui_colors.h"
#include "data/force_color.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/force_names.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "ui/sprites/painter_sprites.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kForceColourCount = 70;

// Tested before the casts to unsigned in the colour getters, where -1 would become a huge index.
bool IsForceColour(int colorId) { return colorId >= 0 && colorId < kForceColourCount; }

// The flag sprite and its colour, then the label laid out in its box from the first character.
struct SFlagShape {
    RSC_SPRITE_ID sprite;
    float labelX;
    float labelY;
    float glyph;
};

void PaintFlag(SForceFlagPrims* prims, const SFlagShape& shape, const SPrimPoint& position, int colorId,
               const char* label, std::uint8_t labelAlpha) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->flag, &prims->label);
    // An earlier call may have hidden the prim, so it is shown again here.
    prims->flag.SetHidden(false);
    SetPrimSprite(g_RscStationTable, &prims->flag, shape.sprite, position);
    prims->flag.colour = GetFlagColour(colorId, 255);
    // A null label leaves the flag showing alone.
    if (label == nullptr) return HidePrims(&prims->label);
    // The zero fill supplies the terminator, since at most two bytes are copied.
    char first[4] = {};
    std::memcpy(first, label, static_cast<std::size_t>(FirstCharacterBytes(label)));
    if (CTextLayout* layout = GetTextLayout(); layout != nullptr) {
        // For sprite 252 at (100, 50) the label's top-centre anchor lands at (110, 53).
        layout->Init(position.x + shape.labelX, position.y + shape.labelY, shape.glyph, shape.glyph, 9, 18);
        layout->anchor = kAnchorTopCentre;
        (void)layout->Draw(&prims->label, first, 0.0f);
    }
    prims->label.SetHidden(false);
    prims->label.alpha = labelAlpha;
    SetFontColour(&prims->label, GetFlagLabelColour(colorId, labelAlpha));
}

// Fills the 4-byte name buffer from the force and draws its flag with label alpha 255.
void DrawNamedFlag(SForceFlagPrims* prims, const SPrimPoint& position, int colorId, int forceId) {
    char name[4] = {};
    GetForceNameById(name, sizeof name, forceId);
    DrawForceFlag(prims, position, colorId, name, 255);
}

}  // namespace

std::uint32_t GetFlagColour(int colorId, std::uint8_t alpha) {
    if (!IsForceColour(colorId)) return WithAlpha(0xFFFFFFu, alpha);
    return PrimColourOf(GetForceColor(static_cast<unsigned>(colorId), alpha));
}

std::uint32_t GetFlagLabelColour(int colorId, std::uint8_t alpha) {
    if (!IsForceColour(colorId)) return WithAlpha(0u, alpha);
    return PrimColourOf(GetForceBaseColor(static_cast<unsigned>(colorId), alpha));
}

int FirstCharacterBytes(const char* text) {
    if (text == nullptr || text[0] == '\0') return 0;
    // A lead byte right before the terminator counts as one byte, so copying this many bytes never
    // runs past the end of the text.
    if (IsBig5LeadByte(static_cast<unsigned char>(text[0])) && text[1] != '\0') return 2;
    return 1;
}

void DrawForceFlag(SForceFlagPrims* prims, const SPrimPoint& position, const int& colorId, const char* label,
                   std::uint8_t labelAlpha) {
    PaintFlag(prims, {252, 10.0f, 3.0f, 16.0f}, position, colorId, label, labelAlpha);
}

void DrawCityForceFlag(SForceFlagPrims* prims, const SPrimPoint& position, int cityId) {
    DrawNamedFlag(prims, position, GetCityForceColorById(cityId), GetCityForceIdById(cityId));
}

void DrawBushouForceFlag(SForceFlagPrims* prims, const SPrimPoint& position, int officerId) {
    // A negative id reaches the getters as a very large one: -1 becomes 4294967295.
    const auto id = static_cast<std::uint32_t>(officerId);
    DrawNamedFlag(prims, position, GetBushouForceColorById(id), GetBushouForceIdById(id));
}

namespace {

// The force record's colour id; no force for a force id outside 0-59 or a colour id of 70 or more.
int ForceColourId(int forceId) {
    // Guards the array access below; the -1 makes the colour getters fall back to no force.
    if (forceId < 0 || forceId >= CForce::kCount) return -1;
    const int stored = GetGameData().forces[static_cast<std::size_t>(forceId)].colorId;
    return stored < kForceColourCount ? stored : -1;
}

}  // namespace

void DrawForceFlagById(int forceId, SForceFlagPrims* prims, const SPrimPoint& position) {
    DrawNamedFlag(prims, position, ForceColourId(forceId), forceId);
}

void DrawGunzeiForceFlag(SForceFlagPrims* prims, const SPrimPoint& position, int armyId) {
    // Stays -1 for an army id out of range, which ForceColourId also answers with -1, so the flag
    // comes out white.
    int forceId = -1;
    if (armyId >= 0 && armyId < CGunzei::kCount) {
        forceId = GetGunzeiForceId(&GetGameData().gunzeis[static_cast<std::size_t>(armyId)]);
    }
    DrawNamedFlag(prims, position, ForceColourId(forceId), forceId);
}

void DrawMapCityFlag(SForceFlagPrims* prims, const SPrimPoint& position, const int& colorId, const char* label,
                     std::uint8_t labelAlpha) {
    PaintFlag(prims, {1651, 14.0f, 3.0f, 20.0f}, position, colorId, label, labelAlpha);
}

void DrawMapTownFlag(CPrimSprt* prim, const SPrimPoint& position, const int& colorId) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    prim->SetHidden(false);
    SetPrimSprite(g_RscStationTable, prim, 1652, position);
    prim->colour = GetFlagColour(colorId, 255);
}

void DrawArmyMapMarker(SArmyMarkerPrims* prims, const SPrimPoint& centre, bool large, bool warning, int colorId,
                       int counter) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->base, &prims->overlay);
    // Triangle wave from 0 up to 30 and back to 0 at 60. Scaled by 8.5, counters 10 and 50 both
    // give 85 and the peak gives 255. Outside 0-60 p turns negative, which the unsigned cast
    // cannot hold.
    const int p = counter <= 30 ? counter : 60 - counter;
    const auto pulse = static_cast<std::uint32_t>(static_cast<float>(p) * 8.5f);
    // Centres a sprite by its own size, so base and overlay line up even if their sizes differ.
    const auto place = [&](CPrimSprt* prim, RSC_SPRITE_ID id) {
        const SPrimPoint size = GetSpriteSize(id);
        prim->SetHidden(false);
        SetPrimSprite(g_RscStationTable, prim, id, {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f});
    };
    place(&prims->base, large ? kArmyMarkerLargeBaseSprite : kArmyMarkerBaseSprite);
    // Read after place, so the alpha left by the sprite setup is carried into the new colour.
    const std::uint32_t alpha = prims->base.colour >> 24;
    const std::uint32_t rest = warning ? 255u - pulse : 255u;
    // The low byte, red, stays at 255 while the two above it fall with the pulse: 170 at counter
    // 10, 0 at 30. Without a warning all three stay at 255.
    prims->base.colour = 255u | rest << 8 | rest << 16 | alpha << 24;
    place(&prims->overlay, large ? kArmyMarkerLargeOverlaySprite : kArmyMarkerOverlaySprite);
    prims->overlay.colour = GetFlagColour(colorId, 255);
}
