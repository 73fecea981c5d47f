// What the city plate computes for its own parts each frame (the flags, the durability gauge,
// the labels and the soldier icon, the back rectangle and the width) and how it draws itself:
// the back plate or the pulsing highlight, the face of the player's officer and his mark. The
// panes are shown by Update after Refresh has run, so every test of a pane here sees the panes
// as the previous frame left them.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/bushou_kao.h"
#include "data/city_taikyuu.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/city_pane_values.h"
#include "screens/mapinfo/city_plate.h"
#include "screens/mapinfo/city_plate_panes.h"
#include "screens/mapinfo/city_plate_queries.h"
#include "screens/strategy_screen.h"
#include "screens/system_button_win.h"
#include "text/big5_text.h"
#include "text/columns/city_columns.h"
#include "text/text_getters.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/color_lightness.h"
#include "ui/sprites/painter_common.h"

namespace {

constexpr int kPlateDimColour = 41;
constexpr int kPlateLabelColour = 9;
constexpr std::uint8_t kPlateLabelAlpha = 255;
constexpr std::uint8_t kPlateLabelDimAlpha = 48;
constexpr std::uint8_t kPlateFlagDimAlpha = 128;
constexpr int kPlateSoldierColumn = 21;
constexpr int kPlatePlayerColumn = 58;
constexpr int kPlateHereMark = 897;
// Room for the mark of the player's officer. Label-based widths include it by default, and it is
// taken off again when the mark is not shown.
constexpr int kPlateHereRoom = 28;
// Corps slots 0 to 3 map to icons 60 to 63.
constexpr int kPlateFirstCorpsIcon = 60;
constexpr int kPlateCorpsIcons = 4;

// The first character of a text (one byte for a single-byte character, two for a double-byte
// one), or an empty text.
void CopyPlateFirstCharacter(char (&out)[4], const char* text) {
    out[0] = out[1] = out[2] = out[3] = '\0';
    if (text == nullptr || text[0] == '\0') return;
    const int bytes = FirstCharacterBytes(text);
    // At most three bytes are copied, so the fourth stays zero and ends the text.
    for (int i = 0; i < bytes && i < 3; ++i) out[i] = text[i];
}

// The label's text width, measured only when its text differs from the one measured last.
int PlateLabelWidth(const CCmnString& label, SCityPlateMeasure* last) {
    const char* text = label.GetText() != nullptr ? label.GetText() : "";
    // Text is the sole key, so the label's glyph size must stay as Setup left it or the stored
    // width goes stale. A text too long for the buffer differs from its shortened copy at the last
    // byte and is simply measured again each time.
    if (last->valid && std::strncmp(last->text.data(), text, last->text.size()) == 0) return last->width;
    STextSize size;
    label.MeasureText(&size);
    std::strncpy(last->text.data(), text, last->text.size() - 1);
    last->text.back() = '\0';
    // The fraction is dropped: a measured 83.7 becomes 83.
    last->width = static_cast<int>(size.width);
    last->valid = true;
    return last->width;
}

bool IsPlateCorpsPlanMode(int m) { return m >= 23 && m <= 25; }

// The player's officer is in this city (the city list's column 58 names him).
bool IsPlayerOfficerHere(const CCity* city) {
    // Starts at -1, so a column that writes no key counts as the officer being elsewhere.
    int key = -1;
    (void)GetCityColumnValue(kPlatePlayerColumn, city, &key, nullptr);
    return key >= 0 && key < CBushou::kCount;
}

SCityPlateDiplo PlateDiploFlags(const SPlateDiploValues& v) {
    return {v.present, v.D1AtLeast10(), v.D2AtLeast10(), v.D3AtLeast10()};
}

SPrimPoint PlatePoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }


}  // namespace

// ---------------------------------------------------------------------------------------------
// Refresh

void COnMapCityInfoWinBase::Refresh() {
    // Zoom and mode are read once, so all four steps work from the same values. RefreshLabels must
    // precede RefreshWidth, which builds the back rectangle from the label rectangles.
    const int z = GetCityPlateZoomLevel();
    const int m = GetCityPlateScreenMode();
    RefreshFlags(z, m);
    RefreshGauge(z);
    (void)RefreshLabels(z, m);
    RefreshWidth(z, m);
}

void COnMapCityInfoWinBase::RefreshFlags(int zoom, int mode) {
    const int c = cityRef.cityId;
    // In modes 23 to 25 and 33 the flags tell corps apart instead of forces: an icon for the corps
    // and the first character of its leader's name. Modes 23 to 25 take both from the plan being
    // edited, mode 33 from the current records.
    if (IsPlateCorpsPlanMode(mode) || mode == 33) {
        int icon = -1;
        const char* name = nullptr;
        if (mode != 33) {
            const CGundanHenseiPlan& plan = GetStrategyWinMgr().m_HenseiPlan;
            GundanCityEntry entry;
            // A city missing from the plan gets slot -1, and with it neither icon nor leader.
            const int slot = plan.FindCity(&entry, c) ? entry.plannedSlot : -1;
            // Slot 2 gives icon 62. A slot of 4 or more keeps icon -1, though its leader is still
            // looked up.
            if (slot >= 0 && slot < kPlateCorpsIcons) icon = kPlateFirstCorpsIcon + slot;
            const int leader = slot >= 0 ? plan.GetLeaderId(slot) : -1;
            if (leader >= 0 && leader < CBushou::kCount) name = GetBushouName(leader);
        } else {
            const int leader = GetCityGundanLeaderIdById(c);
            if (leader >= 0 && leader < CBushou::kCount) name = GetBushouName(leader);
            const CForce* force = FindForce(GetPlateCityForceId(c));
            const int corps = cityRef.city != nullptr ? ReadGundanId(cityRef.city->gundanId) : -1;
            if (force != nullptr && corps >= 0) {
                // The icon follows the corps' position in its force's list, not its id: the second
                // entry gives 61. A corps beyond the first four entries keeps -1.
                for (std::size_t i = 0; i < force->gundanList.Size() && i < kPlateCorpsIcons; ++i) {
                    if (force->gundanList.At(i) == corps) icon = kPlateFirstCorpsIcon + static_cast<int>(i);
                }
            }
        }
        char first[4];
        // A null name gives an empty text, so the flag then carries no character.
        CopyPlateFirstCharacter(first, name);
        cityFlag.SetFlag(icon, first);
        forceFlag.SetFlag(icon, first);
    } else {
        cityFlag.SetFlagFromCity(c);
        forceFlag.SetFlagFromCity(c);
    }
    placeFlag.colourId = -1;
    const bool far = zoom == kCityPlateWholeMapZoom;
    // Exactly one of the two flags shows: the small force flag on the whole map, the city flag at
    // nearer zooms. Both were filled above, so a change of zoom needs nothing more.
    forceFlag.SetVisible(far);
    cityFlag.SetVisible(!far);
    placeFlag.SetVisible(false);
    const bool dimmed = selectionLock != 0;
    const std::uint8_t alpha = dimmed ? kPlateFlagDimAlpha : kPlateLabelAlpha;
    // The cast gives both list entries the same pointer type, which the braced list needs to
    // deduce its element type.
    for (CIconFlagSeiryokuWin* flag : {static_cast<CIconFlagSeiryokuWin*>(&cityFlag), &forceFlag}) {
        flag->labelAlpha = alpha;
        flag->dimmed = dimmed ? 1 : 0;
    }
    placeFlag.alpha = alpha;
    placeFlag.dimmed = dimmed ? 1 : 0;
}

// Computes the fill and can hide the gauge, but does not show it; that is left to Update. Without
// a city record the last fill is kept.
void COnMapCityInfoWinBase::RefreshGauge(int zoom) {
    if (zoom == kCityPlateWholeMapZoom) {
        gauge.SetVisible(false);
        return;
    }
    const CCity* city = cityRef.city;
    if (city == nullptr) return;
    const int ceiling = GetCityTaikyuuLimit(city);
    // With a ceiling of 800 and parts of 600 and 720 the weakest is 600, and the gauge stands at
    // 0.75.
    const int weakest = GetCityWeakestTaikyuu(city, ceiling, GetCityTaikyuuCount(city));
    // A ceiling of 0 gives no ratio: the gauge keeps its value.
    float ratio = 0.0f;
    if (GetTaikyuuGaugeRatio(weakest, ceiling, &ratio)) gauge.fractions[0] = ratio;
}

// Lays out name, icon and soldiers from left to right along a running right edge. A hidden part
// adds nothing to it, so the next one moves up. The returned edge is where the soldiers begin;
// their own width is not in it.
float COnMapCityInfoWinBase::RefreshLabels(int zoom, int mode) {
    const CCity* city = cityRef.city;
    const bool dimmed = selectionLock != 0;
    const CSystemButtonWinBase& buttons = GetStrategyWinMgr().m_SystemButtonWin;
    const bool soldierToggle = buttons.switch276 != 0;
    const bool selectionFlag = buttons.forcedDisplay != 0;
    const bool diplomacyShown = IsPaneVisible(ECityPlatePane::kDiplomacy);
    const bool far = zoom == kCityPlateWholeMapZoom;
    // In the modes limited to capitals, a city that cannot be picked loses its name, icon and
    // soldiers alike.
    const bool notTarget = IsCapitalOnlyMode(mode) && !IsDiplomacyTarget();
    const int force = GetPlateCityForceId(cityRef.cityId);
    const int labelColour = dimmed ? kPlateDimColour : kPlateLabelColour;
    const std::uint8_t labelAlpha = dimmed ? kPlateLabelDimAlpha : kPlateLabelAlpha;

    // The name.
    nameLabel.label.prim.alpha = labelAlpha;
    // At region zoom the name gives way once either soldier switch is on, except in the diplomacy
    // modes. The plate then shows the soldiers in its place.
    const bool nameHidden = far || notTarget ||
                            (zoom == kCityPlateRegionZoom && !IsDiplomacyMode(mode) && (soldierToggle || selectionFlag)) ||
                            diplomacyShown;
    float right = 30.0f;
    // The hidden label is shrunk to zero width at x 30, the same value the running edge starts
    // with, so the soldiers begin there.
    if (nameHidden) {
        nameLabel.SetText("");
        nameLabel.x = 30;
        nameLabel.y = 18;
        nameLabel.width = 0;
        nameLabel.height = 20;
        nameLabel.SetVisible(false);
    } else {
        nameLabel.SetVisible(true);
        // Mode 18 names the force in place of the city, except on a dimmed plate. If no force
        // record is found, the label keeps its text.
        if (mode == 18 && !dimmed) {
            if (const CForce* f = FindForce(force)) nameLabel.SetText(f->GetName());
        } else {
            nameLabel.SetText(city != nullptr ? city->GetName() : "");
        }
        nameLabel.label.colourSlot = labelColour;
        nameLabel.x = kCityPlateLayout[kCityPlateLayoutName].x;
        nameLabel.y = kCityPlateLayout[kCityPlateLayoutName].y;
        nameLabel.height = kCityPlateLayout[kCityPlateLayoutName].height;
        // Measured after the text is set, because the running edge and everything right of it
        // depend on this width.
        nameLabel.width = PlateLabelWidth(nameLabel, &nameMeasure_);
        right = static_cast<float>(nameLabel.x + nameLabel.width);
    }

    // The soldier icon.
    soldierIcon.dimmed = dimmed ? 1 : 0;
    // Stricter than the soldier label's test below: outside the diplomacy modes the icon is
    // already dropped at region zoom, where the number can still show, and a city without a force
    // has no icon.
    const bool iconHidden = far || notTarget || force < 0 || (zoom >= kCityPlateRegionZoom && !IsDiplomacyMode(mode)) ||
                            (!soldierToggle && !selectionFlag) || diplomacyShown;
    if (iconHidden) {
        soldierIcon.SetVisible(false);
    } else {
        soldierIcon.SetVisible(true);
        // A gap of 4 and the icon's width of 20 make up the 24 added below. A name ending at 112
        // puts the icon at 116 and the soldiers at 136.
        soldierIcon.x = static_cast<int>(right) + 4;
        soldierIcon.y = 16;
        right += 24.0f;
    }

    // The soldiers.
    soldierLabel.label.prim.alpha = labelAlpha;
    const bool soldiersHidden = far || notTarget || (!soldierToggle && !selectionFlag) || diplomacyShown;
    const int r = static_cast<int>(right);
    // Even when hidden, the label is placed at the running edge with zero width, because
    // LabelBasedWidth measures from it whether it shows or not.
    if (soldiersHidden) {
        soldierLabel.SetText("");
        soldierLabel.x = r;
        soldierLabel.y = 18;
        soldierLabel.width = 0;
        soldierLabel.height = 20;
        soldierLabel.SetVisible(false);
    } else {
        soldierLabel.SetVisible(true);
        // The label stays visible with an empty text, so RefreshWidth still takes its rectangle as
        // the source.
        if (city == nullptr || city->gundanId >= CGundan::kCount) {
            soldierLabel.SetText("");
        } else {
            int key = 0;
            const char* column = GetCityColumnValue(kPlateSoldierColumn, city, &key, nullptr);
            const int soldiers = GetCitySoldiersForPlate(city);
            // The column's ready text is used while both counts agree. They differ when the sortie
            // dialog has handed out soldiers: with 5000 in the column and 1200 given to armies,
            // the label reads 3800.
            if (soldiers == key) {
                soldierLabel.SetText(column);
            } else {
                char text[16];
                std::snprintf(text, sizeof text, "%d", soldiers);
                soldierLabel.SetText(text);
            }
        }
        soldierLabel.label.colourSlot = labelColour;
        soldierLabel.x = r;
        soldierLabel.y = 18;
        soldierLabel.width = PlateLabelWidth(soldierLabel, &soldierMeasure_);
        soldierLabel.height = 20;
    }
    return right;
}

void COnMapCityInfoWinBase::RefreshWidth(int zoom, int mode) {
    // The soldiers come first because they stand furthest right; the name serves when they are
    // hidden. With neither visible the rectangle is all zeros.
    const CCmnString* source = soldierLabel.IsVisible() ? &soldierLabel : nameLabel.IsVisible() ? &nameLabel : nullptr;
    backRect = source != nullptr ? std::array<std::int32_t, 4>{source->x, source->y, source->width, source->height}
                                 : std::array<std::int32_t, 4>{};
    const bool diplomacyShown = IsPaneVisible(ECityPlatePane::kDiplomacy);
    const bool roomForMark = IsPlayerOfficerHere(cityRef.city) && !IsCapitalOnlyMode(mode) && !diplomacyShown;
    if (!roomForMark) backRect[2] -= kPlateHereRoom;
    // With the soldiers at x 136 and 50 wide, the plate is 46 + 136 + 50 = 232 wide when the
    // officer's mark shows and 204 when it does not.
    width = 46 + backRect[0] + backRect[2];

    const int force = GetPlateCityForceId(cityRef.cityId);
    const SPlateDiploValues values = GetPlayerDiploValues(force);
    // A command pane's width replaces the label-based one at the nearer zooms. A result of 0 or
    // less leaves the label width standing.
    if (zoom < kCityPlateWholeMapZoom) {
        const int paneWidth = CityPlatePaneWidth(VisiblePane(), PlateDiploFlags(values));
        if (paneWidth > 0) width = paneWidth;
    }
    // Comes last, so the diplomacy pane's width wins over both the labels and a command pane.
    if (diplomacyShown) {
        SCityPlateDiploPane pane;
        const int player = GetPlateViewerForceId();
        // The viewer's own force is treated like having no player force: intimacy stays 0 and no
        // ruler lookup is made.
        pane.playerForce = player >= 0 && player != force;
        pane.intimacy = pane.playerForce ? GetForceRulerIntimacy(player, force) : 0;
        pane.d3AtLeast10 = values.D3AtLeast10();
        pane.firstMarkerShown = panes->diplomacy.firstMarker.visible != 0;
        pane.secondMarkerShown = panes->diplomacy.secondMarker.visible != 0;
        width = CityPlateDiplomacyWidth(pane);
    }
}

// ---------------------------------------------------------------------------------------------
// Draw

int COnMapCityInfoWinBase::LabelBasedWidth(int extra, int allowance) const {
    // Works with the soldiers hidden too, since their label then sits empty at the running edge.
    // At x 136 and width 50 with 24 extra, the result is 182 without the mark (allowance 28) and
    // 210 with it.
    return soldierLabel.x + soldierLabel.width + extra - allowance;
}

void COnMapCityInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int z = GetCityPlateZoomLevel();
    const int m = GetCityPlateScreenMode();
    const bool diplomacyShown = IsPaneVisible(ECityPlatePane::kDiplomacy);
    // The same three conditions as roomForMark in RefreshWidth. Change them together, or the mark
    // and the room kept for it no longer agree.
    const bool playerHere = IsPlayerOfficerHere(cityRef.city) && !IsCapitalOnlyMode(m) && !diplomacyShown;
    const int allowance = playerHere ? 0 : kPlateHereRoom;

    // The helpers below return early in several cases and fill at most one of these prims. Without
    // this, last frame's back or highlight would stay on screen.
    HidePrims(&platePrims.back, &platePrims.highlight, &platePrims.farHighlight, &platePrims.unused);
    platePrims.back.colour = WithAlpha(platePrims.back.colour, 255);
    platePrims.highlight.colour = WithAlpha(platePrims.highlight.colour, 255);
    platePrims.farHighlight.colour = WithAlpha(platePrims.farHighlight.colour, 255);
    // The highlight replaces the back instead of lying over it. On the whole map an unhovered
    // plate has no back at all.
    if (IsHovered()) {
        DrawHighlight(at.x, at.y, z, m, allowance);
    } else if (z != kCityPlateWholeMapZoom) {
        DrawBack(at.x, at.y, z, m, allowance);
    }
    DrawFace(at.x, at.y, z);
    // The tests run left to right, so the sprite is painted after the mark is known to be wanted
    // and the table is present. If any of them fails, the mark is hidden. It stands 2 to the right
    // of the back rectangle's end.
    if (playerHere && z < kCityPlateWholeMapZoom && g_RscStationTable != nullptr &&
        PaintSprite(&platePrims.hereMark, kPlateHereMark, PlatePoint(at.x + backRect[0] + backRect[2] + 2, at.y + 16))) {
        // Both branches write the colour, so the grey of a dimmed frame does not carry over.
        if (selectionLock != 0) {
            UiColor grey;
            MakeLinearColor(grey, 255, 255, 255, 128);
            ScaleColorLightness(grey, 60.0f);
            platePrims.hereMark.colour = PrimColourOf(grey);
        } else {
            platePrims.hereMark.colour = 0xFFFFFFFFu;
        }
    } else {
        HidePrims(&platePrims.hereMark);
    }
    // Queued ahead of the children's Draw calls, which puts the plate's back before the flags,
    // labels and panes in the order.
    QueueControlPrims(&platePrims);

    for (CCmnControl* child : std::initializer_list<CCmnControl*>{&cityFlag, &forceFlag, &placeFlag, &soldierIcon,
                                                                  &requestMarker, &objectiveMarker, &missionMarker,
                                                                  &gauge, &nameLabel, &soldierLabel}) {
        child->Draw();
    }
    // Stops one short of the count because the diplomacy pane has its own call after the loop. It
    // can be visible together with a command pane and is drawn after it.
    for (int i = 1; i < kCityPlatePaneCount; ++i) {
        if (CCmnControl* pane = Pane(static_cast<ECityPlatePane>(i))) pane->Draw();
    }
    if (CCmnControl* pane = Pane(ECityPlatePane::kDiplomacy)) pane->Draw();
}

void COnMapCityInfoWinBase::DrawHighlight(int px, int py, int zoom, int mode, int allowance) {
    const int force = GetPlateCityForceId(cityRef.cityId);
    // Three cases get the small pulsing mark instead of the wide plate: the whole map, a city
    // without a force whose name is hidden at region zoom or beyond, and, in the capital-only
    // modes, a city that is no target or is dimmed.
    const bool far = zoom == kCityPlateWholeMapZoom ||
                     (force < 0 && zoom >= kCityPlateRegionZoom && !nameLabel.IsVisible()) ||
                     (IsCapitalOnlyMode(mode) && (!IsDiplomacyTarget() || selectionLock != 0));
    if (far) {
        SetOnMapInfoMark(&platePrims.farHighlight, PlatePoint(px - 2, py + 12), pulse);
        return;
    }
    const SPlateDiploValues values = GetPlayerDiploValues(force);
    int w = 0;
    int counter = pulse;
    if (IsCapitalOnlyMode(mode)) {
        // Mode 22 sizes the highlight by the labels; the other capital-only modes take a width
        // from their mode and the diplomacy flags.
        w = mode == 22 ? LabelBasedWidth(62, allowance) : CityPlateModeBackWidth(mode, true, PlateDiploFlags(values));
    } else if (IsPaneVisible(ECityPlatePane::kDiplomacy)) {
        SCityPlateDiploBack b;
        const int player = GetPlateViewerForceId();
        b.playerForce = player >= 0;
        b.intimacy = b.playerForce ? GetForceRulerIntimacy(player, force) : 0;
        b.d3AtLeast10 = values.D3AtLeast10();
        b.anyAgreement = values.d1 != 0 || values.d2 != 0;
        b.coalitionMark = IsForceCoalitionMarked(force);
        w = CityPlateDiplomacyBackWidth(276, b);
        // The diplomacy plate passes -1 in place of the pulse counter.
        counter = -1;
    } else {
        w = LabelBasedWidth(62, allowance);
    }
    // Starts 30 further left than the back in DrawBack (-16 against +14). The label-based width is
    // 38 larger (62 against 24), so the highlight reaches 8 further to the right.
    SetOnMapInfoPlate(&platePrims.highlight, PlatePoint(px - 16, py + 12), static_cast<float>(w), counter);
}

void COnMapCityInfoWinBase::DrawBack(int px, int py, int zoom, int mode, int allowance) {
    const int force = GetPlateCityForceId(cityRef.cityId);
    const bool dimmed = selectionLock != 0;
    const SPlateDiploValues values = GetPlayerDiploValues(force);
    int w = 0;
    if (IsCapitalOnlyMode(mode)) {
        // In these modes a back marks a city that can be picked, so non-targets and dimmed plates
        // get none.
        if (!IsDiplomacyTarget() || dimmed) return;
        w = mode == 22 ? LabelBasedWidth(24, allowance) : CityPlateModeBackWidth(mode, false, PlateDiploFlags(values));
    } else {
        if (force < 0 && zoom >= kCityPlateRegionZoom && !nameLabel.IsVisible()) return;
        // Tested before the dimmed case, so a plate with the diplomacy pane keeps its back while
        // dimmed; a plain label plate loses it.
        if (IsPaneVisible(ECityPlatePane::kDiplomacy)) {
            SCityPlateDiploBack b;
            const int player = GetPlateViewerForceId();
            b.playerForce = player >= 0;
            b.intimacy = b.playerForce ? GetForceRulerIntimacy(player, force) : 0;
            b.d3AtLeast10 = values.D3AtLeast10();
            b.anyAgreement = values.d1 != 0 || values.d2 != 0;
            b.coalitionMark = IsForceCoalitionMarked(force);
            w = CityPlateDiplomacyBackWidth(238, b);
        } else {
            if (dimmed) return;
            w = LabelBasedWidth(24, allowance);
        }
    }
    SetCityInfoPlate(&platePrims.back, PlatePoint(px + 14, py + 16), static_cast<float>(w));
}

void COnMapCityInfoWinBase::DrawFace(int px, int py, int zoom) {
    const CBushou* officer = GetPlayerBushou();
    // The cityId >= 0 test keeps an unresolved plate from matching an officer who is in no city,
    // should both read as -1.
    const bool here = officer != nullptr && cityRef.cityId >= 0 && ReadCityId(officer->presentCityId) == cityRef.cityId;
    if (!here) {
        // The prims persist between frames, so the frame and all four parts of the face are hidden
        // once the officer is elsewhere.
        HidePrims(&platePrims.faceFrame, &platePrims.face.mask, &platePrims.face.portrait, &platePrims.face.tint,
                  &platePrims.face.gauge);
        return;
    }
    // On the whole map the face and its frame move 6 to the right together.
    const int shift = zoom == kCityPlateWholeMapZoom ? 6 : 0;
    const SViewRect frame = kCityPlateLayout[kCityPlateLayoutFaceFrame];
    const SViewRect face = kCityPlateLayout[kCityPlateLayoutFace];
    SetInfoFrame(&platePrims.faceFrame, PlatePoint(px + frame.x + shift, py + frame.y),
                 PlatePoint(frame.width, frame.height));
    SFacePlateArgs args;
    args.size = PlatePoint(face.width, face.height);
    args.faceId = GetBushouKaoId(officer, 1);
    BushouBehaviorProgress progress;
    if (GetBushouBehaviorProgress(officer, &progress) && progress.behaviorId >= 0 && progress.behaviorId < 1000) {
        // The gauge runs down as the officer's work advances: 3 elapsed of 12 gives 0.75. A total
        // of 0 is divided as 1. Without a behaviour id from 0 to 999 the fill keeps its default.
        args.fill = 1.0f - static_cast<float>(progress.elapsed) / static_cast<float>(std::max(progress.total, 1));
    }
    DrawBushouFacePlate(&platePrims.face, args, PlatePoint(px + face.x + shift, py + face.y));
}
