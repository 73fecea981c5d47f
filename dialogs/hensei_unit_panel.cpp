/*
 * Fills, animates and draws one unit's row in the composition dialog, leaving the changes
 * themselves to the dialog. Setup makes the row's controls children of the dialog and Detach takes
 * them out again. SetUnit stores the unit, the plan and the army index as borrowed pointers and
 * values, and Draw, UpdateHover and HandleInput work from them, so it has to run again whenever
 * what is shown changes. One counter times the faces, bond rings and commander mark: SetUnit may
 * reset it, UpdateHover advances it, and the drawing code only reads it.
 */
#include "dialogs/hensei_unit_panel.h"

#include <algorithm>
#include <cstdio>

#include "command/sortie_plan.h"
#include "data/game.h"
#include "dialogs/hensei_dlg.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/butai_values.h"
#include "rules/player.h"
#include "sound/officer_voice.h"
#include "stage/routes/map_routes.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/image_buttons.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kHenseiPanelDefaultText = 1734;
constexpr int kHenseiPanelNoLeaderText = 1535;
constexpr int kHenseiPanelNoSiegeText = 710;
constexpr int kHenseiPanelDaysText = 526;
constexpr int kHenseiPanelMarchLabel = 1488;
// Base of a run of texts: the troop type id is added to it, so type 3 reads text 17226.
constexpr int kHenseiPanelTroopNames = 17223;
constexpr int kHenseiPanelClassNames = 17343;
constexpr int kHenseiPanelColumn = 41;
constexpr int kHenseiPanelDismissKind = 171;
constexpr int kHenseiPanelBalloonLayer = 16;
constexpr int kHenseiPanelVoiceCue = 118;
constexpr int kHenseiPanelNoSiege = 0xFF;
// Compared with a strict greater-than, so 1000 spare soldiers is the least that enables the
// soldiers button.
constexpr int kHenseiPanelSpareFloor = 999;
// Measured in counter units. UpdateHover adds two per call, so the 14 steps take seven calls.
constexpr int kHenseiPanelSlideSteps = 14;
constexpr int kHenseiPanelSlide = 50;
// Counter delays of the leader and the two deputies. Draw adds 2 to each, so the faces start at 2,
// 4 and 6, one call apart.
constexpr std::array<int, 3> kHenseiPanelFaceDelay = {0, 2, 4};
constexpr int kHenseiPanelBondLimit = 100;
constexpr int kHenseiPanelBackX = 122;
constexpr int kHenseiPanelMarkX = 226;
constexpr int kHenseiPanelMarkY = 40;
// The three faces stand on the back: the leader's at medium size (the wide crop), the deputies'
// square beside it. Each panel draws its leader from a medium slot of its own.
constexpr std::array<SViewRect, 3> kHenseiPanelFaceRects{{{126, 4, 124, 60}, {250, 4, 60, 60}, {310, 4, 60, 60}}};
constexpr int kHenseiPanelLeaderSlot = 8;
// The ring sits on a deputy's face's lower right corner, the away mark (the officer button's
// first mark, at half size) on its upper left.
constexpr int kHenseiPanelRingInsetX = 34;
constexpr int kHenseiPanelRingInsetY = 32;
constexpr int kHenseiPanelAwayMark = 0;
constexpr float kHenseiPanelAwayScale = 0.5f;
// Left of the back the officers button over the leader's two marks; right of it the unit's two
// values, the four choice buttons and, below them, the march days and the dismiss button.
constexpr std::array<int, kHenseiButtonCount> kHenseiPanelButtonX = {0, 508, 604, 688, 788};
// Indexed in the same button order as the x positions, the handlers and the id layout, so they
// have to change together. The four choice buttons stand four pixels apart: 508 + 92 = 600, and
// the next begins at 604.
constexpr std::array<int, kHenseiButtonCount> kHenseiPanelButtonW = {118, 92, 80, 96, 86};

bool HenseiPanelOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

// Null for an id outside the officer table, so callers can pass the -1 of OfficerOf straight in.
// The pointer is into the game data and is not owned.
CBushou* HenseiPanelBushou(int id) {
    return HenseiPanelOfficer(id) ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

// The inverse of the id scheme given to Setup: each panel owns a block of kHenseiPanelIdStep ids,
// and the quotient is the panel. The test against the base has to come first, because integer
// division rounds toward zero and would turn an id just below the base into panel 0.
int HenseiPanelOfControl(int id) {
    if (id < kHenseiPanelIdBase) return -1;
    const int panel = (id - kHenseiPanelIdBase) / kHenseiPanelIdStep;
    return panel < kHenseiPanelCount ? panel : -1;
}

void CHenseiButton::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetHenseiButtonFace(&face, {static_cast<float>(at.x + 2), static_cast<float>(at.y)},
                        {static_cast<float>(width), static_cast<float>(height)}, GetVisualState());
    QueueControlPrims(&face);
    // The text after the face, on the same key, so it is drawn over it.
    label.Draw(IsEnabled() ? 9 : 8, kDrawKeyDefault, at.x + 6, at.y + 4, width - 10, 20);
}

// Runs before the first SetUnit. The children are registered by address, so the panel has to stay
// where it is in memory until Detach. Offsets 1 to 8 from idBase go to the values, texts and face
// areas, and the button and dismiss layouts supply the rest.
void CHenseiUnitPanel::Setup(CCmdHenseiDlgBase& dialog, int idBase, int panelIndex, int px, int py) {
    x = px;
    y = py;
    index = panelIndex;
    using Handler = void (CCmdHenseiDlgBase::*)();
    // In button order. The handlers take no argument, so one set serves all the panels, and the
    // dialog works out which panel was meant from the id of the pressed control.
    const Handler handlers[kHenseiButtonCount] = {
        &CCmdHenseiDlgBase::OnChooseUnitOfficers, &CCmdHenseiDlgBase::OnChooseUnitTroopType,
        &CCmdHenseiDlgBase::OnSetUnitSoldiers, &CCmdHenseiDlgBase::OnChooseUnitSiege,
        &CCmdHenseiDlgBase::OnChooseUnitShip};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CHenseiButton& b = buttons[i];
        b.SetId(idBase + kHenseiButtonLayout[i]);
        b.x = px + kHenseiPanelButtonX[i];
        b.y = py + 4;
        b.width = kHenseiPanelButtonW[i];
        b.height = 28;
        b.label.glyphSize = 18.0f;
        b.SetClickHandler(&dialog, handlers[i]);
        dialog.AddChild(&b, dialog.layer);
    }
    dismiss.Setup(idBase + kHenseiDismissLayout, kHenseiPanelDismissKind, px + 852, py + 34, 1.0f);
    dismiss.SetClickHandler(&dialog, &CCmdHenseiDlgBase::OnDismissUnit);
    dialog.AddChild(&dismiss, dialog.layer);
    const int strings[2] = {1, 2};
    CCmnString* values[2] = {&attack, &troopValue};
    for (int i = 0; i < 2; ++i) {
        values[i]->SetIdAndRect(idBase + strings[i], px + 380 + 64 * i, py + 10, 60, 16);
        values[i]->label.glyphSize = 16.0f;
        dialog.AddChild(values[i], dialog.layer);
    }
    marchDays.SetIdAndRect(idBase + 3, px + 604, py + 42, 200, 16);
    marchDays.SetItemTexts(GetSystemText(kHenseiPanelMarchLabel), "");
    dialog.AddChild(&marchDays, dialog.layer);
    column41.SetIdAndRect(idBase + 4, px, py + 40, 44, 16);
    aptitude.SetIdAndRect(idBase + 5, px + 48, py + 40, 70, 16);
    dialog.AddChild(&column41, dialog.layer);
    dialog.AddChild(&aptitude, dialog.layer);
    // The face areas carry no picture of their own here. They give Draw the place of each face,
    // the balloon its hover targets and HandleInput its click targets.
    for (std::size_t k = 0; k < faceAreas.size(); ++k) {
        CCmnControl& area = faceAreas[k];
        area.SetId(idBase + 6 + static_cast<int>(k));
        const SViewRect& r = kHenseiPanelFaceRects[k];
        area.x = px + r.x;
        area.y = py + r.y;
        area.width = r.width;
        area.height = r.height;
        dialog.AddChild(&area, dialog.layer);
    }
    balloon.panel.unit = nullptr;
    balloon.SetVisible(false);
    dialog.AddChild(&balloon, kHenseiPanelBalloonLayer);
}

// Mirrors Setup: a control added there needs its removal here, or the dialog would keep a child
// that belongs to a panel no longer in use.
void CHenseiUnitPanel::Detach(CCmnWindow& dialog) {
    for (CHenseiButton& b : buttons) dialog.RemoveChild(&b);
    dialog.RemoveChild(&dismiss);
    dialog.RemoveChild(&attack);
    dialog.RemoveChild(&troopValue);
    dialog.RemoveChild(&marchDays);
    dialog.RemoveChild(&column41);
    dialog.RemoveChild(&aptitude);
    for (CCmnControl& area : faceAreas) dialog.RemoveChild(&area);
    dialog.RemoveChild(&balloon);
}

// Gives -1 for no unit, a slot outside 0 to 2, or an empty or out-of-range officer id, so callers
// need to test only one value.
int CHenseiUnitPanel::OfficerOf(int k) const {
    if (unit == nullptr || k < 0 || k > 2) return -1;
    const int id = unit->bushouId[static_cast<std::size_t>(k)];
    return HenseiPanelOfficer(id) ? id : -1;
}

// Away means that the officer's current city is not the base city of the army. Without an officer,
// a plan or an army the answer is false.
bool CHenseiUnitPanel::IsOfficerAway(int k) const {
    const CBushou* officer = HenseiPanelBushou(OfficerOf(k));
    if (officer == nullptr || candidate == nullptr) return false;
    const CCmdShutsujinArmy* army = candidate->GetArmy(armyIndex);
    return army != nullptr && GetBushouCurrentCityId(officer) != army->baseCity;
}

// When the unit has a leader, plan must not be null, since the spare soldiers are read from it. A
// unit without a leader counts as empty: it keeps only the officers button, and that only while
// editable.
void CHenseiUnitPanel::SetUnit(CButai* shown, bool editable, bool leaderCommands, CCmdShutsujinParam* plan, int army,
                               bool restart) {
    // Stored before anything else because OfficerOf and IsOfficerAway, called further down, read
    // these members and not the arguments.
    unit = shown;
    candidate = plan;
    armyIndex = army;
    leaderIsCommander = leaderCommands;
    // Without restart the counter runs on, so a refresh after a change of soldiers or weapon does
    // not replay the faces sliding in.
    if (restart) counter = 0;
    const bool valid = unit != nullptr && HenseiPanelOfficer(unit->bushouId[0]);
    dismiss.SetEnabled(editable && valid);
    dismiss.SetVisible(unit != nullptr);
    reasons.fill(0);
    for (CHenseiButton& b : buttons) {
        b.SetText(GetSystemText(kHenseiPanelDefaultText));
        b.SetEnabled(editable && valid);
    }
    // Starts at 1 because the officers button is the way to give an empty unit its leader, so it
    // needs no such reason.
    for (std::size_t i = 1; i < buttons.size(); ++i)
        if (!valid) reasons[i] = kHenseiReasonNoUnit;

    // Officers: the unit's name, or none without a leader.
    buttons[kOfficers].SetText(valid ? unit->GetName() : GetSystemText(kHenseiPanelNoLeaderText));
    // An empty unit can be opened only to fill it, while a led one can also be opened when the
    // plan is not editable. The troop type, siege and ship buttons likewise stay enabled for a led
    // unit, but soldiers and dismiss need editable.
    buttons[kOfficers].SetEnabled(unit != nullptr && (editable || valid));
    if (valid) {
        if (const char* name = GetGameText(kHenseiPanelTroopNames + unit->heikaId); name != nullptr)
            buttons[kTroopType].SetText(name);
        buttons[kTroopType].SetEnabled(true);
        std::snprintf(texts_[0].data(), texts_[0].size(), "%5d", std::min<int>(unit->troops, CButai::kTroopMax));
        buttons[kSoldiers].SetText(texts_[0].data());
        buttons[kSiege].SetText(unit->heikaId2 == kHenseiPanelNoSiege ? GetSystemText(kHenseiPanelNoSiegeText)
                                                                      : GetHeikaName(unit->heikaId2));
        buttons[kSiege].SetEnabled(true);
        // A ship id outside the troop table leaves the default text set in the loop above.
        if (unit->kindId3 < CHeika::kCount) buttons[kShip].SetText(GetHeikaName(unit->kindId3));
        buttons[kShip].SetEnabled(true);
        const int spare = GetHenseiUnitSpare(*plan, army, *unit);
        // The reason depends on the spare soldiers alone, so with 999 it is set even when the plan
        // is not editable, and with 1000 it is cleared.
        buttons[kSoldiers].SetEnabled(editable && spare > kHenseiPanelSpareFloor);
        reasons[kSoldiers] = spare > kHenseiPanelSpareFloor ? 0 : kHenseiReasonNoSoldiers;
    }

    // Cleared before the early return, so an empty unit does not go on showing the values of the
    // one before it.
    attack.SetText("");
    troopValue.SetText("");
    marchDays.SetItemText(1, "");
    column41.SetText("");
    aptitude.SetText("");
    if (!valid) return;
    std::snprintf(texts_[1].data(), texts_[1].size(), "%d", GetButaiAttackPower(unit, 0));
    attack.SetText(texts_[1].data());
    std::snprintf(texts_[2].data(), texts_[2].size(), "%d", GetButaiHeikaValue(unit, 0));
    troopValue.SetText(texts_[2].data());
    // The unit waits for its farthest officer, so the longest route counts, not the sum: with one
    // officer at home and two at lengths 3 and 5 it shows 5. With nobody away it shows 0.
    int longest = 0;
    for (int k = 0; k < 3; ++k) {
        if (!IsOfficerAway(k)) continue;
        const CBushou* officer = HenseiPanelBushou(OfficerOf(k));
        const int armyId = GetBushouGunzeiId(officer);
        // GetArmy cannot be null here, because IsOfficerAway has already answered false for a
        // missing army.
        const int base = plan->GetArmy(army)->baseCity;
        // An officer who belongs to an army is measured from that army, any other from the current
        // city.
        const int length = armyId >= 0 ? GetRouteLengthFromArmyToCity(armyId, base)
                                       : GetRouteLengthBetweenCities(GetBushouCurrentCityId(officer), base);
        longest = std::max(longest, length);
    }
    const char* days = GetSystemText(kHenseiPanelDaysText);
    std::snprintf(texts_[3].data(), texts_[3].size(), "%d%s", longest, days != nullptr ? days : "");
    marchDays.SetItemText(1, texts_[3].data());
    const CBushou* leader = HenseiPanelBushou(unit->bushouId[0]);
    int key = 0;
    const char* col = GetBushouColumnValue(kHenseiPanelColumn, leader, &key, nullptr, GetPlayerBushouId());
    (void)CopyBig5Text(texts_[4].data(), texts_[4].size(), col != nullptr ? col : "", 40);
    column41.SetText(texts_[4].data());
    const int troopClass = GetHeikaClass(unit->heikaId);
    // The class picks both the label and the officer column: class 1 takes text 17344 and column
    // 39. Any other class leaves the aptitude empty.
    if (troopClass >= 0 && troopClass <= 2) {
        const char* cls = GetGameText(kHenseiPanelClassNames + troopClass);
        const char* value = GetBushouColumnValue(38 + troopClass, leader, &key, nullptr, GetPlayerBushouId());
        std::snprintf(texts_[5].data(), texts_[5].size(), "%s%s", cls != nullptr ? cls : "", value != nullptr ? value : "");
        aptitude.SetText(texts_[5].data());
    }
}

void CHenseiUnitPanel::UpdateHover() {
    const CWindowLayerSet& layers = GetWindowLayers();
    balloon.PlaceOverFace(unit, faceAreas, {OfficerOf(0), OfficerOf(1), OfficerOf(2)}, index);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (layers.hovered == &buttons[i] && reasons[i] != 0) ShowHenseiReason(reasons[i]);
    // The clock of the animation. Starting from 0, the leader's face begins at 2 and is complete
    // at 16, and the deputies are complete at 18 and 20.
    counter += 2;
}

bool CHenseiUnitPanel::ShowsBondRing(int k) const {
    if (k < 1 || k > 2) return false;
    const int leader = OfficerOf(0);
    const int deputy = OfficerOf(k);
    // The counter moves in even steps, so the test passes first at 4 and 6, the same values at
    // which the deputies' faces begin. The ids are checked for -1 before the casts to unsigned
    // below.
    if (leader < 0 || deputy < 0 || counter <= kHenseiPanelFaceDelay[static_cast<std::size_t>(k)]) return false;
    const int bond = GetBushouKizunaIdById(static_cast<std::uint32_t>(leader), static_cast<std::uint32_t>(deputy));
    // Only bond ids 0 to 99 earn a ring; a negative id or one from 100 up shows none.
    return bond >= 0 && bond < kHenseiPanelBondLimit;
}

// Panel 0 uses slot 8 and panel 3 slot 11. The clamp keeps a wrong index within the panels' own
// slots.
int CHenseiUnitPanel::LeaderFaceSlot() const { return kHenseiPanelLeaderSlot + std::clamp(index, 0, kHenseiPanelCount - 1); }

bool CHenseiUnitPanel::ShowsCommanderMark() const { return unit != nullptr && leaderIsCommander && counter > 1; }

// Shrinks from double to normal size while CommanderMarkAlpha rises from 0 to 1: at counter 2 the
// scale is 2.0, at 9 it would be 1.5, and from 16 on it stays 1.0.
float CHenseiUnitPanel::CommanderMarkScale() const {
    const int step = std::clamp(counter - 2, 0, kHenseiPanelSlideSteps);
    return 1.0f + static_cast<float>(kHenseiPanelSlideSteps - step) / kHenseiPanelSlideSteps;
}

float CHenseiUnitPanel::CommanderMarkAlpha() const {
    return static_cast<float>(std::clamp(counter - 2, 0, kHenseiPanelSlideSteps)) / kHenseiPanelSlideSteps;
}

void CHenseiUnitPanel::Draw() {
    if (unit == nullptr) return;
    const SViewRect origin = faceAreas[0].GetAbsoluteRect();
    // Works back from the leader's face area to the panel's origin in absolute coordinates. The
    // back at (122, 0) thus lands four pixels left of and four above that face, which stands at
    // (126, 4).
    const auto at = [&origin](int dx, int dy) {
        return SPrimPoint{static_cast<float>(origin.x - kHenseiPanelFaceRects[0].x + dx),
                          static_cast<float>(origin.y - kHenseiPanelFaceRects[0].y + dy)};
    };
    SetHenseiPanelBackSprite(&back, at(kHenseiPanelBackX, 0));
    QueueControlPrims(&back);
    for (std::size_t k = 0; k < faces.size(); ++k) {
        CPrimSprt& prim = faces[k];
        // The primitives outlive the frame, so each is hidden first and shown again only once its
        // picture has been set. Every early continue below then leaves it hidden.
        prim.SetHidden(true);
        const CBushou* officer = HenseiPanelBushou(OfficerOf(static_cast<int>(k)));
        if (officer == nullptr) continue;
        const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(OfficerOf(static_cast<int>(k))), 0);
        const int start = kHenseiPanelFaceDelay[k] + 2;
        // The counter test also keeps step from going negative, as min bounds it only from above.
        if (face < 0 || face >= 1400 || counter < start) continue;
        // Slides in from the right and fades in over its first steps.
        const int step = std::min(counter - start, kHenseiPanelSlideSteps);
        const float slide = static_cast<float>(kHenseiPanelSlide * (kHenseiPanelSlideSteps - step)) / kHenseiPanelSlideSteps;
        const SViewRect area = faceAreas[k].GetAbsoluteRect();
        const SPrimPoint position{static_cast<float>(area.x) + slide, static_cast<float>(area.y)};
        const SPrimPoint size{static_cast<float>(area.width), static_cast<float>(area.height)};
        const bool drawn = k == 0 ? DrawBushouFaceMedium(&prim, face, &position, &size, LeaderFaceSlot())
                                  : DrawBushouFace(&prim, face, position, size);
        if (!drawn) continue;
        // The alpha goes into the top byte over white. At step 7 it is 255 * 7 / 14 = 127, with
        // the face still 25 pixels to the right of its place.
        const auto alpha = static_cast<std::uint32_t>(255 * step / kHenseiPanelSlideSteps);
        prim.colour = 0x00FFFFFFu | alpha << 24;
        prim.SetHidden(false);
        QueueControlPrims(&prim);
    }
    if (ShowsCommanderMark()) {
        SetCommanderMarkSprite(&commanderMark, at(kHenseiPanelMarkX, kHenseiPanelMarkY), CommanderMarkScale(),
                               CommanderMarkAlpha());
        QueueControlPrims(&commanderMark);
    }
    for (std::size_t d = 0; d < bondMarks.size(); ++d) {
        if (!ShowsBondRing(static_cast<int>(d) + 1)) continue;
        const SViewRect area = faceAreas[d + 1].GetAbsoluteRect();
        SetSelectRingSprite(&bondMarks[d], {static_cast<float>(area.x + kHenseiPanelRingInsetX),
                                            static_cast<float>(area.y + kHenseiPanelRingInsetY)}, 1.0f, 1.0f);
        QueueControlPrims(&bondMarks[d]);
    }
    // Unlike the faces and rings, the away marks do not wait for the counter.
    for (std::size_t k = 0; k < awayMarks.size(); ++k) {
        if (!IsOfficerAway(static_cast<int>(k))) continue;
        const SViewRect area = faceAreas[k].GetAbsoluteRect();
        SetBushouButtonMark(&awayMarks[k], {static_cast<float>(area.x + 2), static_cast<float>(area.y + 2)},
                            kHenseiPanelAwayMark, kHenseiPanelAwayScale, 1.0f);
        QueueControlPrims(&awayMarks[k]);
    }
}

void CHenseiUnitPanel::HandleInput() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseLeft) || candidate == nullptr) return;
    if (!HenseiPanelOfficer(candidate->decider)) return;
    const CWindowLayerSet& layers = GetWindowLayers();
    for (std::size_t k = 0; k < faceAreas.size(); ++k) {
        const int officer = OfficerOf(static_cast<int>(k));
        // Asking for the hovered control, not for the mouse position, means that a face covered by
        // another control does not answer the click.
        if (layers.hovered != &faceAreas[k] || officer < 0) continue;
        int message = -1;
        (void)PlayOfficerVoiceIds(kHenseiPanelVoiceCue, officer, candidate->decider, &message);
    }
}
