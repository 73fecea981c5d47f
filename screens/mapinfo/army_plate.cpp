/*
 * Fills and draws the plate over an army from the army reference it holds. Setup must run first,
 * since it ties the parts to the plate. After that SetRecord resolves an army, Refresh copies its
 * leader, force and troops from the reference into the parts, and Update settles the plate's size,
 * status text and mission mark. Draw then picks the back and state sprites and draws the parts. An
 * army id below 0 means a preview, whose status text comes from the open sortie plan instead of a
 * march state.
 */
#include "screens/mapinfo/army_plate.h"

#include <algorithm>

#include "command/sortie_plan.h"
#include "data/butai.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "rules/bushou_getters.h"
#include "rules/force_relations.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/routes/map_routes.h"
#include "text/data_format.h"
#include "text/text_tables.h"
#include "ui/sprites/sprite_setters.h"

namespace {

// The parts' ids and places on the plate.
constexpr int kArmyPlateFaceId = 1462;
constexpr int kArmyPlateNumberId = 1465;
// Places are measured from the plate's corner and may reach outside it. This box starts 14 left of
// the plate and is 62 wide, so it ends at 48, the plate's right edge.
constexpr SViewRect kArmyPlateTroopBox{-14, 33, 62, 16};
constexpr SViewRect kArmyPlateMissionMark{-6, -34, 40, 32};
constexpr SViewRect kArmyPlateFace{8, 8, 32, 32};
constexpr SViewRect kArmyPlateFlag{-18, 30, 20, 24};
constexpr SViewRect kArmyPlateNumber{0, 33, 372, 16};
// Runs from -21 to 69, so its middle is 24, half the plate's width of 48, and centred text sits
// over the middle of the plate.
constexpr SViewRect kArmyPlateStatus{-21, -5, 90, 20};
// The status text: 20-unit glyphs in slot 9 with the outline (slot 18), centred.
constexpr float kArmyPlateGlyph = 20.0f;
constexpr int kArmyPlateStatusColour = 9;
constexpr int kArmyPlateOutline = 18;
constexpr int kArmyPlateOutlineEffect = 2;
constexpr int kArmyPlateCentre = 4;
// System texts: the plain status, distance, gathering and the days after a number.
constexpr int kArmyPlatePlainText = 1731;
constexpr int kArmyPlateDistanceText = 1488;
constexpr int kArmyPlateGatheringText = 1455;
constexpr int kArmyPlateDaysText = 526;
// The plate backs: the player's, a hostile and any other army's; the mark of an army holding a
// town, drawn at (-23, -23).
constexpr int kArmyPlatePlayerBack = 960;
constexpr int kArmyPlateHostileBack = 961;
constexpr int kArmyPlateOtherBack = 962;
constexpr int kArmyPlateHoldMark = 701;
constexpr float kArmyPlateHoldMarkOffset = -23.0f;
constexpr float kArmyPlateBackSize = 48.0f;
// From this zoom level on the plate is small and drawn only in the screen modes 9-11.
constexpr int kArmyPlateFarZoom = 4;
constexpr int kArmyPlateFarModeFirst = 9;
constexpr int kArmyPlateFarModeLast = 11;
// The blink counter's step and period.
constexpr int kArmyPlateBlinkStep = 2;
// With a step of 2 the counter repeats after 30 updates.
constexpr int kArmyPlateBlinkPeriod = 60;
// Mission letters of kinds 31-35 aim at a force's ruler; his location kind 4 puts him in a unit.
constexpr int kArmyPlateMissionFirst = 31;
constexpr int kArmyPlateMissionLast = 35;
constexpr int kArmyPlateRulerInUnit = 4;
// The army kind byte of the armies whose status text is shown.
constexpr int kArmyPlateShownKind = 1;
constexpr int kArmyPlateStatusBytes = 64;
constexpr int kArmyPlateNoColour = 255;

// Keeps a pointer to the plate and copies its layer as it is now. The plate must therefore stay at
// the same address, and a later change of its layer does not reach the part.
void PlacePart(CCmnControl& part, CCmnView& plate, const SViewRect& r) {
    part.x = r.x;
    part.y = r.y;
    part.width = r.width;
    part.height = r.height;
    part.parent = &plate;
    part.layer = plate.layer;
}

int ArmyPlateZoom() { return GetStage().cameraCtrl.ZoomLevel(); }

// The game hour, counted from the scenario start.
int ArmyPlateHour() {
    const GameStateBlock& state = GetGameData().state;
    // Day 2 at hour 5 gives 2 * 24 + 5 = 53. The value serves as part of the route cache's key, so
    // it has to change with each passing hour.
    return static_cast<int>(state.dayCount) * 24 + state.hour;
}

// A null army gives null, and both callers test the result before they read the state.
const CGunzeiState* TopState(const CGunzei* army) { return army != nullptr ? army->states.Top() : nullptr; }

// The provisions days of the army's first unit; 0 without a unit.
int FirstUnitDays(const CGunzei& army) {
    // Slots without a valid unit id are skipped, so the first unit need not be in slot 0. The 0
    // for an army without units reads as out of provisions in UpdateStatusText.
    const CGame& game = GetGameData();
    for (std::size_t slot = 0; slot < army.butaiId.size(); ++slot) {
        const int unit = army.GetButaiId(static_cast<unsigned>(slot));
        if (unit >= 0 && unit < static_cast<int>(CButai::kCount)) return game.butais[static_cast<std::size_t>(unit)].counter;
    }
    return 0;
}

// "%s%d%s" of the two system texts round the number.
void FormatArmyPlateCount(CCmnString& text, int before, int number) {
    char buffer[kArmyPlateStatusBytes + 1] = {};
    (void)FormatDataText(buffer, sizeof buffer, "%s%d%s",
                         {GetSystemText(before), number, GetSystemText(kArmyPlateDaysText)});
    text.SetText(buffer);
}

}  // namespace

COnMapGunzeiInfoWinBase::COnMapGunzeiInfoWinBase() {
    width = kArmyPlateWidth;
    height = kArmyPlateHeight;
}

bool COnMapGunzeiInfoWinBase::Setup() {
    // Each game's plate starts unlit and its highlight blinks from its start, whatever an earlier
    // game left (the pointer over it there, a blink half done).
    blinkCounter = 0;
    SetHovered(false);
    SetPressed(false);
    SetIdAndRect(-1, SViewRect{0, 0, kArmyPlateWidth, kArmyPlateHeight});
    // Must be set before the parts are placed, because PlacePart hands this layer on to them.
    layer = kOnMapPlateLayer;
    SetEnabled(true);
    SetActive(false);
    SetVisible(false);
    PlacePart(troopBox, *this, kArmyPlateTroopBox);
    PlacePart(missionMark, *this, kArmyPlateMissionMark);
    PlacePart(facePlate, *this, kArmyPlateFace);
    facePlate.id = kArmyPlateFaceId;
    // No face and, below, no flag colour until Refresh finds a leader.
    facePlate.faceId = -1;
    UiColor white;
    MakeLinearColor(white, 255, 255, 255, 255);
    facePlate.tint = PrimColourOf(white);
    PlacePart(flagIcon, *this, kArmyPlateFlag);
    flagIcon.colourId = -1;
    PlacePart(troopNumber, *this, kArmyPlateNumber);
    troopNumber.id = kArmyPlateNumberId;
    troopNumber.SetNumber(0);
    statusText.SetIdAndRect(-1, kArmyPlateStatus.x, kArmyPlateStatus.y, kArmyPlateStatus.width,
                            kArmyPlateStatus.height);
    PlacePart(statusText, *this, kArmyPlateStatus);
    statusText.SetEnabled(true);
    statusText.label.glyphSize = kArmyPlateGlyph;
    statusText.label.colourSlot = kArmyPlateStatusColour;
    statusText.label.effectColourSlot = kArmyPlateOutline;
    statusText.label.effect = kArmyPlateOutlineEffect;
    statusText.label.anchor = kArmyPlateCentre;
    statusText.SetText(GetSystemText(kArmyPlatePlainText));
    statusText.SetVisible(false);
    return true;
}

// Changes the reference alone; the face, flag and number keep the former army's values until
// Refresh copies the new ones.
void COnMapGunzeiInfoWinBase::SetRecord(int armyId) {
    ref.armyId = armyId;
    ref.Update();
}

const void* COnMapGunzeiInfoWinBase::GetRecord() const { return ref.record; }

STargetRef COnMapGunzeiInfoWinBase::GetMapTarget() const {
    STargetRef target;
    target.SetGunzei(ref.record);
    return target;
}

const char* COnMapGunzeiInfoWinBase::PlateName() const { return ref.record != nullptr ? ref.record->GetName() : nullptr; }

// Gives what Refresh last stored: a force's colour, 255 when the force or its colour is out of
// range, or -1 when nothing has been filled in since Setup.
int COnMapGunzeiInfoWinBase::PlateColour() const { return flagIcon.colourId; }

void COnMapGunzeiInfoWinBase::Refresh() {
    // Done ahead of the test below, so the target follows the reference even while the plate is
    // hidden or has no leader.
    target = GetMapTarget();
    if (!IsVisible() || ref.leaderId < 0) return;
    facePlate.SetFace(GetBushouKaoIdById(static_cast<std::uint32_t>(ref.leaderId), 0));
    const CForce* force = ref.forceId >= 0 && ref.forceId < static_cast<int>(CForce::kCount)
                              ? &GetGameData().forces[static_cast<std::size_t>(ref.forceId)]
                              : nullptr;
    // Both the force id and its colour are range-checked; a failure of either gives 255 rather
    // than an index outside the colour table.
    flagIcon.colourId = force != nullptr && force->colorId < CForceColor::kCount ? force->colorId : kArmyPlateNoColour;
    // Caps the shown figure only: 1200000 troops appear as 999999 while the reference keeps the
    // real count.
    troopNumber.SetNumber(std::min(ref.troops, kArmyPlateMaxTroops));
    troopNumber.colour = selectionLock != 0 ? CGunzeiHeiryokuNumWin::kGrey : 0;
}

void COnMapGunzeiInfoWinBase::Open() {
    Refresh();
    CStrategyInfoWindow::Open();
}

// Takes one of three paths: a preview reads the sortie plan, an army in the recovery state shows
// its distance and fills the face's gauge, and any other army gets the plain text and the
// provisions warning.
void COnMapGunzeiInfoWinBase::UpdateStatusText() {
    // A negative id counts as no army even if the reference still holds a record.
    const CGunzei* army = ref.armyId >= 0 ? ref.record : nullptr;
    if (army == nullptr) {
        // A preview of an army the open sortie plan would form: its plan slot decides.
        statusText.SetVisible(false);
        const CCmdShutsujinParam* sortie = GetCurrentSortie();
        if (sortie == nullptr || ref.leaderId < 0) return;
        for (const CCmdShutsujinArmy& plan : sortie->armies) {
            if (plan.commander != ref.leaderId) continue;
            // A march length wins over a gathering length. Lengths 3 and 2 show the distance text
            // with 3, lengths 0 and 2 show the gathering text with 2, and two lengths below 1
            // leave the text hidden.
            if (plan.marchLength >= 1) {
                FormatArmyPlateCount(statusText, kArmyPlateDistanceText, plan.marchLength);
                statusText.SetVisible(true);
            } else if (plan.gatherLength >= 1) {
                FormatArmyPlateCount(statusText, kArmyPlateGatheringText, plan.gatherLength);
                statusText.SetVisible(true);
            }
            // The first plan with this commander settles the text; later ones are not looked at.
            return;
        }
        return;
    }
    const CGunzeiState* state = TopState(army);
    if (state != nullptr && state->stateIndex == kStateRecoverOfficers) {
        // Kept at 1 or more because it divides the route length below. A length of 3 with a param
        // of 12 sets the gauge to 0.25.
        const int n = state->param >= 2 ? state->param : 1;
        if (state->target.Kind() == TargetKind::Army) {
            const int node = GunzeiCurrentNode(*army);
            const int hour = ArmyPlateHour();
            // This runs on each update of a visible plate, so the route is measured again only
            // when the key differs. The army id belongs to the key because the same plate can be
            // given another army.
            if (routeCache.army != ref.armyId || routeCache.hour != hour || routeCache.node != node) {
                routeCache = {ref.armyId, hour, node, GetRouteLengthToArmyTarget(ref.armyId)};
            }
            const int h = routeCache.length;
            facePlate.SetRatio(static_cast<float>(h) / static_cast<float>(n));
            FormatArmyPlateCount(statusText, kArmyPlateDistanceText, h);
        }
        return;
    }
    // Sets the wording only. For a formed army Draw decides whether the text is shown.
    statusText.SetText(GetSystemText(kArmyPlatePlainText));
    const bool hungry = FirstUnitDays(*army) == 0;
    // The current warning state is checked first, so SetWarning is called only when the state has
    // to change.
    if (hungry && !facePlate.IsWarning()) facePlate.SetWarning(true);
    if (!hungry && facePlate.IsWarning()) facePlate.SetWarning(false);
}

// Can only switch the mark on. Update hides it just before the call, so every early return here
// leaves it hidden.
void COnMapGunzeiInfoWinBase::UpdateMissionMark() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || ref.record == nullptr) return;
    const int letterId = player->GetNinmujouId();
    if (letterId < 0) return;
    const CGame& game = GetGameData();
    const CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
    if (letter.letterKind < kArmyPlateMissionFirst || letter.letterKind > kArmyPlateMissionLast) return;
    // Follows a chain from the letter's first target word to a force, its ruler, the unit he is in
    // and that unit's army. The mark appears when the chain ends at this plate's army.
    const int forceId = letter.GetTargetWord(0);
    if (forceId < 0 || forceId >= static_cast<int>(CForce::kCount)) return;
    const int rulerId = game.forces[static_cast<std::size_t>(forceId)].rulerId;
    if (rulerId >= static_cast<int>(CBushou::kCount)) return;
    const CBushou& ruler = game.bushous[static_cast<std::size_t>(rulerId)];
    if (ruler.GetLocationKind() != kArmyPlateRulerInUnit) return;
    // Read as a unit id only after the location test above has shown that the ruler is in a unit.
    const int unit = ruler.gunzeiOrButaiId;
    if (unit < 0 || unit >= static_cast<int>(CButai::kCount)) return;
    if (game.butais[static_cast<std::size_t>(unit)].gunzeiId == ref.armyId) missionMark.SetVisible(true);
}

void COnMapGunzeiInfoWinBase::Update() {
    // Goes 0, 2, up to 58 and back to 0. It stands before the visibility test, so the counter
    // keeps running on a hidden plate.
    blinkCounter = (blinkCounter + kArmyPlateBlinkStep) % kArmyPlateBlinkPeriod;
    if (!IsVisible()) return;
    missionMark.SetVisible(false);
    // A lock hides the plate and keeps its size. The rest of this update still runs; the next one
    // stops at the visibility test.
    if (selectionLock != 0) {
        SetVisible(false);
    } else if (ArmyPlateZoom() < kArmyPlateFarZoom) {
        width = kArmyPlateWidth;
        height = kArmyPlateHeight;
    } else {
        width = kArmyPlateFarSize;
        height = kArmyPlateFarSize;
    }
    UpdateStatusText();
    UpdateMissionMark();
    troopBox.Update();
    facePlate.Update();
    flagIcon.Update();
    troopNumber.Update();
    statusText.Update();
}

void COnMapGunzeiInfoWinBase::Draw() {
    if (!IsVisible() || ending != 0) return;
    if (ArmyPlateZoom() >= kArmyPlateFarZoom) {
        const int mode = GetStrategyWinMgr().m_ScreenMode;
        if (mode < kArmyPlateFarModeFirst || mode > kArmyPlateFarModeLast) return;
    }
    troopBox.Draw();
    missionMark.Draw();
    const SPrimPoint at = ControlOrigin(*this);
    int backSprite = kArmyPlateOtherBack;
    if (ref.playerControlled != 0) {
        backSprite = kArmyPlatePlayerBack;
    } else {
        // Hostility is asked only for armies the player does not control, so his own plate keeps
        // its back whatever the forces' relations are.
        const int playerForce = GetPlayerForceId();
        if (AreForcesHostile(playerForce, ref.forceId, false, true)) backSprite = kArmyPlateHostileBack;
    }
    SetPrimSpriteRect(g_RscStationTable, &back, backSprite, at, {kArmyPlateBackSize, kArmyPlateBackSize});
    spare.SetHidden(true);
    // A preview has no state, so the hold mark below is hidden for it.
    const CGunzeiState* state = TopState(ref.armyId >= 0 ? ref.record : nullptr);
    if (state != nullptr && state->stateIndex == kStateHoldTown) {
        // With the plate at (100, 100) the mark is drawn at (77, 77).
        SetPrimSprite(g_RscStationTable, &stateMark, kArmyPlateHoldMark,
                      {at.x + kArmyPlateHoldMarkOffset, at.y + kArmyPlateHoldMarkOffset});
    } else {
        stateMark.SetHidden(true);
    }
    QueueControlPrims(&back);
    QueueControlPrims(&stateMark);
    // Overrides the visibility for formed armies only; a preview keeps what UpdateStatusText
    // chose.
    if (ref.record != nullptr && ref.armyId >= 0) statusText.SetVisible(ref.record->marchCodeA == kArmyPlateShownKind);
    facePlate.Draw();
    flagIcon.Draw();
    troopNumber.Draw();
    statusText.Draw();
}

void COnMapGunzeiInfoWinBase::DrawPass() {
    troopBox.DrawPass();
    facePlate.DrawPass();
    flagIcon.DrawPass();
    troopNumber.DrawPass();
    statusText.DrawPass();
    // The mark takes part in this pass through its ordinary Draw, unlike the other parts.
    missionMark.Draw();
}
