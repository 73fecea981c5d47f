/*
 * Runs the modal dialog that re-equips the units of one army at a city: up to three kinds per unit
 * can be exchanged and days of provisions added. Init copies the units into working copies and
 * keeps pointers to the real records, and Open builds the controls. Choices, slider moves and
 * scrolling end in Recalc, which compares copies with records, works out cost and food, decides
 * whether OK is enabled and refills the visible rows. The real units stay untouched until
 * RunSaihenseiDialog passes the accepted lists to ReequipGunzeiButai. Init has to run before Open,
 * because Open reads the city, unit count and slider position it sets.
 */
#include "dialogs/saihensei_dlg.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "lists/army_choice_lists.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/butai_values.h"
#include "rules/city_troop_types.h"
#include "rules/gunzei_orders.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSaihenseiCaption = 73;
constexpr int kSaihenseiAnchorHeight = 584;
// Kind numbers run from 0 to 39. A stored byte of 40 or more reads as "no kind", which the code
// passes around as -1 and writes back as 0xFF.
constexpr int kSaihenseiNoKind = 40;
constexpr std::uint8_t kSaihenseiStoredNone = 0xFF;
// In the list for the second kind, record 39 stands for "none". RunKindChoice turns it into 0xFF
// before storing it, so it is not kept as a real kind.
constexpr int kSaihenseiSecondNoneRecord = 39;
constexpr int kSaihenseiStockMax = 1000000;
constexpr int kSaihenseiTroopCap = CButai::kTroopMax;
constexpr int kSaihenseiLeaderLimit = 1300;
constexpr int kSaihenseiCityCount = 60;

constexpr int kSaihenseiMsgCancel = 13636;
constexpr int kSaihenseiMsgFoodShort = 13638;
constexpr int kSaihenseiMsgGoldShort = 13639;
constexpr int kSaihenseiMsgCommand0 = 12571;
constexpr int kSaihenseiMsgCommands = 12570;

constexpr int kSaihenseiTextTitle = 1733;
constexpr int kSaihenseiTextSoldiers = 757;
constexpr int kSaihenseiTextGold = 758;
constexpr int kSaihenseiTextCommands = 1400;
constexpr int kSaihenseiTextFirstCommand = 759;
constexpr int kSaihenseiTextDays = 563;
constexpr int kSaihenseiTextDaysFormat = 668;
constexpr int kSaihenseiTextFood = 766;
constexpr int kSaihenseiTextTroops = 1151;
constexpr int kSaihenseiTextNoLeader = 1535;
constexpr int kSaihenseiTextBlank = 1734;
constexpr int kSaihenseiTextNoSecond = 710;
constexpr int kSaihenseiOkKind = 15;
constexpr int kSaihenseiCancelKind = 11;
constexpr int kSaihenseiNegativeSlot = 2;
constexpr int kSaihenseiValueSlot = 7;
constexpr int kSaihenseiTextAnchor = 4;
constexpr float kSaihenseiGlyph = 20.0f;
constexpr int kSaihenseiRowPlateSprite = 684;
constexpr int kSaihenseiKindIconKind = 171;
// The kind icon is as large as its sprite (393) is in the game's art, the city arrows as their
// boxes.
constexpr int kSaihenseiKindIconSize = 28;
constexpr int kSaihenseiCityArrowSize = 20;
constexpr int kSaihenseiPrevCityKind = 118;
constexpr int kSaihenseiNextCityKind = 119;
constexpr int kSaihenseiBalloonLayer = 16;
constexpr int kSaihenseiLeaderColumn = 41;
constexpr int kSaihenseiAptitudeColumn = 38;
constexpr int kSaihenseiClassNames = 17343;
constexpr std::size_t kSaihenseiMarkerChars = 39;
// The faces: the leader's medium portrait and the two deputies' small ones, each sliding in from
// 50 units to the right over the counter values from its start to 16.
constexpr std::array<SViewRect, 3> kSaihenseiFaceRects{{{126, 4, 124, 60}, {250, 4, 60, 60}, {310, 4, 60, 60}}};
constexpr std::array<int, 3> kSaihenseiFaceStart{2, 4, 6};
constexpr int kSaihenseiSlideEnd = 16;
constexpr float kSaihenseiSlide = 50.0f;
constexpr int kSaihenseiFaceSlotBase = 8;
// The bond marks between the leader and deputy 1 and 2, from counter 4 and 6.
constexpr std::array<SViewPoint, 2> kSaihenseiBondAt{{{284, 36}, {344, 36}}};
constexpr std::array<int, 2> kSaihenseiBondStart{4, 6};
// Counter value at which a bond mark reaches full size, whichever start value it has.
constexpr int kSaihenseiBondGrown = 14;

// Header positions are relative to x 146, which Open adds.
constexpr std::array<int, 7> kSaihenseiHeaderX{0, 398, 450, 502, 594, 656, 708};
constexpr std::array<int, 7> kSaihenseiHeaderW{394, 48, 48, 88, 58, 48, 48};
constexpr std::array<int, 7> kSaihenseiHeaderText{783, 919, 920, 572, 728, 573, 1063};

// Value buttons of a row: x, y, width, height relative to the row (anchors 13, 16-19).
constexpr std::array<SViewRect, CSaihenseiButaiPanel::kValueButtons> kSaihenseiValueRects{{
    {406, 6, 112, 28}, {622, 6, 92, 28}, {714, 6, 62, 28}, {776, 6, 52, 28}, {828, 6, 52, 28}}};

// Folds every byte from 40 to 255 into -1, so callers can compare two kinds without caring which
// "none" value is stored.
int SaihenseiKindOf(std::uint8_t value) { return value < kSaihenseiNoKind ? value : -1; }

// Kind 0 is the main troop type, 1 the second and any other number the third. SaihenseiSetKind
// uses the same numbering, and the two must stay in step.
int SaihenseiKind(const CButai& unit, int kind) {
    switch (kind) {
    case 0: return SaihenseiKindOf(unit.heikaId);
    case 1: return SaihenseiKindOf(unit.heikaId2);
    default: return SaihenseiKindOf(unit.kindId3);
    }
}

void SaihenseiSetKind(CButai& unit, int kind, int value) {
    // Values outside 0 to 39, including -1 and 0xFF itself, are stored as 0xFF and read back as
    // -1.
    const std::uint8_t stored = value >= 0 && value < kSaihenseiNoKind ? static_cast<std::uint8_t>(value) : kSaihenseiStoredNone;
    switch (kind) {
    case 0: unit.heikaId = stored; break;
    case 1: unit.heikaId2 = stored; break;
    default: unit.kindId3 = stored; break;
    }
}

int SaihenseiTroops(const CButai& unit) { return std::min<int>(unit.troops, kSaihenseiTroopCap); }

// A unit counts as led when its first officer id is within 0 to 1299 and has a record. Rows
// without a leader show no values and accept no clicks.
bool SaihenseiHasLeader(const CButai& unit) {
    const int leader = unit.GetBushouId(0);
    return leader >= 0 && leader < kSaihenseiLeaderLimit && FindBushou(leader) != nullptr;
}

// Limits gold and food to 0 to 1000000, so a negative stock counts as empty in the cost checks.
int SaihenseiStock(int value) { return std::clamp(value, 0, kSaihenseiStockMax); }

void SaihenseiPlace(CCmnControl& control, int id, const SViewRect& rect, CCmnView* parent) {
    control.id = id;
    control.x = rect.x;
    control.y = rect.y;
    control.width = rect.width;
    control.height = rect.height;
    control.parent = parent;
}

void SaihenseiStyle(CTextLabel& label) {
    label.glyphSize = kSaihenseiGlyph;
    label.anchor = kSaihenseiTextAnchor;
}

// An image button drawn into a square box of its own rather than at its face's size.
void SaihenseiFitButton(CImageButton& button, int side) {
    // The scale has to be worked out before the width is overwritten. A button 40 wide fitted to
    // side 20 gets scale 0.5; one with no width keeps its scale, which avoids a division by zero.
    if (button.width > 0) button.scale = static_cast<float>(side) / static_cast<float>(button.width);
    button.width = side;
    button.height = side;
}

std::vector<int> SaihenseiTypeIds(const std::vector<const CHeika*>& list) {
    std::vector<int> ids;
    const CGame& game = GetGameData();
    // The id is the record's index in game.heikas, found by pointer subtraction, so the list must
    // hold pointers into that array.
    for (const CHeika* heika : list) ids.push_back(static_cast<int>(heika - game.heikas.data()));
    return ids;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The unit rows

void CSaihenseiButaiPanel::Setup(CCmdSaihenseiDlgBase* dialog, int rowIndex, int base) {
    owner = dialog;
    row = rowIndex;
    baseId = base;
    // Rows are 70 apart, at y 124, 194, 264 and so on. Draw repeats this formula for the plate and
    // faces, so both must change together.
    const int rowY = 124 + 70 * rowIndex;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SViewRect r = kSaihenseiValueRects[i];
        // Offsets of the five value buttons from the row's base id. They skip 14 and 15, which
        // belong to the two number fields below.
        constexpr std::array<int, kValueButtons> kAnchors{13, 16, 17, 18, 19};
        SaihenseiPlace(values[i], base + kAnchors[i], SViewRect{24 + r.x, rowY + r.y, r.width, r.height}, dialog);
        SaihenseiStyle(values[i].label);
        values[i].SetEnabled(false);
    }
    // Buttons 1, 3 and 4 open the choice for kind 0, 1 and 2. Buttons 0 and 2 show the name and
    // the troop count and get no handler.
    values[1].SetClickHandler(this, &CSaihenseiButaiPanel::ChooseHeika);
    values[3].SetClickHandler(this, &CSaihenseiButaiPanel::ChooseKind2);
    values[4].SetClickHandler(this, &CSaihenseiButaiPanel::ChooseKind3);
    SaihenseiPlace(numbers[0], base + 14, SViewRect{24 + 524, rowY + 10, 40, 20}, dialog);
    SaihenseiPlace(numbers[1], base + 15, SViewRect{24 + 576, rowY + 10, 40, 20}, dialog);
    for (CParamString& n : numbers) n.value.glyphSize = kSaihenseiGlyph;
    SaihenseiPlace(markers[0], base + 21, SViewRect{24 + 516, rowY + 36, 108, 24}, dialog);
    SaihenseiPlace(markers[1], base + 22, SViewRect{24 + 624, rowY + 36, 88, 24}, dialog);
    for (CCmnString& m : markers) m.label.glyphSize = kSaihenseiGlyph;
    // These areas lie where the faces come to rest, and PlaceBalloon hands them to the balloon.
    // Their ids are base + 3, + 5 and + 7.
    for (std::size_t k = 0; k < faceAreas.size(); ++k) {
        const SViewRect r = kSaihenseiFaceRects[k];
        SaihenseiPlace(faceAreas[k], base + 3 + 2 * static_cast<int>(k), SViewRect{24 + r.x, rowY + r.y, r.width, r.height},
                       dialog);
    }
    kindIcon.Setup(base + 12, kSaihenseiKindIconKind, 24 + 378, rowY + 6, 1.0f);
    SaihenseiFitButton(kindIcon, kSaihenseiKindIconSize);
    kindIcon.parent = dialog;
    kindIcon.SetEnabled(false);
    kindIcon.SetVisible(false);
    balloon.panel.unit = nullptr;
    balloon.SetVisible(false);
}

// The controls are members of the panel and are registered by address. Whatever is added here
// needs a matching removal in Close.
void CSaihenseiButaiPanel::AttachControls(CCmdSaihenseiDlgBase* dialog) {
    for (CHenseiButton& b : values) dialog->AddChild(&b, kWindowLayerCount);
    for (CParamString& n : numbers) dialog->AddChild(&n, kWindowLayerCount);
    for (CCmnString& m : markers) dialog->AddChild(&m, kWindowLayerCount);
    for (CCmnControl& area : faceAreas) dialog->AddChild(&area, kWindowLayerCount);
    dialog->AddChild(&kindIcon, kWindowLayerCount);
    dialog->AddChild(&balloon, kSaihenseiBalloonLayer);
}

void CSaihenseiButaiPanel::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CHenseiButton& b : values) layers.RemoveView(&b);
    for (CParamString& n : numbers) layers.RemoveView(&n);
    for (CCmnString& m : markers) layers.RemoveView(&m);
    for (CCmnControl& area : faceAreas) layers.RemoveView(&area);
    layers.RemoveView(&kindIcon);
    layers.RemoveView(&balloon);
}

// Points the row at a working copy, or at nothing, and refills its controls. The pointer is kept,
// so later changes to the copy are seen by Draw and the balloon, while the texts need another call
// to follow.
void CSaihenseiButaiPanel::SetButai(const CButai* unit) {
    copy = unit;
    // Everything is blanked and disabled first, because the row may have shown another unit before
    // scrolling and the early return below leaves the controls in this state.
    for (CHenseiButton& b : values) {
        b.SetEnabled(false);
        b.SetText(GetSystemText(kSaihenseiTextBlank));
    }
    for (CParamString& n : numbers) {
        n.SetEnabled(false);
        n.SetText(GetSystemText(kSaihenseiTextBlank));
    }
    for (CCmnString& m : markers) m.SetText("");
    // The icon follows the presence of a unit, not of a leader, so a leaderless copy still shows
    // it.
    kindIcon.SetVisible(unit != nullptr);
    const bool led = unit != nullptr && SaihenseiHasLeader(*unit);
    values[0].SetText(led ? unit->GetName() : GetSystemText(kSaihenseiTextNoLeader));
    if (!led) return;
    const int type = SaihenseiKind(*unit, 0);
    values[1].SetText(type >= 0 ? GetHeikaName(type) : GetSystemText(kSaihenseiTextBlank));
    values[1].SetEnabled(true);
    char text[16];
    std::snprintf(text, sizeof text, "%5d", SaihenseiTroops(*unit));
    values[2].SetText(text);
    const int second = SaihenseiKind(*unit, 1);
    values[3].SetText(second >= 0 ? GetHeikaName(second) : GetSystemText(kSaihenseiTextNoSecond));
    values[3].SetEnabled(true);
    const int third = SaihenseiKind(*unit, 2);
    // Without a third kind the blank text set above remains, but the button is still enabled so
    // that one can be chosen.
    if (third >= 0) values[4].SetText(GetHeikaName(third));
    values[4].SetEnabled(true);
    std::snprintf(text, sizeof text, "%d", GetButaiAttackPower(unit, 0));
    numbers[0].SetText(text);
    std::snprintf(text, sizeof text, "%d", GetButaiHeikaValue(unit, 0));
    numbers[1].SetText(text);
    for (CParamString& n : numbers) n.SetEnabled(true);
    // The leader's column 41, and his aptitude for the troop type's class.
    const CBushou* leader = FindBushou(unit->GetBushouId(0));
    int key = 0;
    const char* column = GetBushouColumnValue(kSaihenseiLeaderColumn, leader, &key, nullptr, GetPlayerBushouId());
    (void)CopyBig5Text(markerTexts[0].data(), markerTexts[0].size(), column != nullptr ? column : "", kSaihenseiMarkerChars);
    markers[0].SetText(markerTexts[0].data());
    // Classes 0 to 2 select both the name text and the leader's column by offset: class 1 gives
    // text 17344 and column 39. With no main type or another class the second marker stays empty.
    const int troopClass = type >= 0 ? GetHeikaClass(type) : -1;
    if (troopClass >= 0 && troopClass <= 2) {
        const char* name = GetGameText(kSaihenseiClassNames + troopClass);
        const char* value = GetBushouColumnValue(kSaihenseiAptitudeColumn + troopClass, leader, &key, nullptr, GetPlayerBushouId());
        // Either text may be null and then counts as empty, since building a string from a null
        // pointer is undefined.
        std::string joined = std::string(name != nullptr ? name : "") + (value != nullptr ? value : "");
        (void)CopyBig5Text(markerTexts[1].data(), markerTexts[1].size(), joined.c_str(), kSaihenseiMarkerChars);
        markers[1].SetText(markerTexts[1].data());
    }
}

// Gives the officer in place k, where 0 is the leader and 1 and 2 the deputies, or -1. Without a
// valid leader the deputies are reported as missing too, so Draw can pass the result of
// OfficerOf(0) on once it has checked it.
int CSaihenseiButaiPanel::OfficerOf(int k) const {
    if (copy == nullptr || k < 0 || k > 2 || !SaihenseiHasLeader(*copy)) return -1;
    const int officer = copy->GetBushouId(static_cast<unsigned>(k));
    return officer >= 0 && officer < kSaihenseiLeaderLimit && FindBushou(officer) != nullptr ? officer : -1;
}

void CSaihenseiButaiPanel::PlaceBalloon() {
    balloon.PlaceOverFace(copy, faceAreas, {OfficerOf(0), OfficerOf(1), OfficerOf(2)}, row);
    // Update calls this once per pass for each row, so this is also the animation clock: from 0,
    // eight passes bring the counter to 16, where the faces stop. RefreshRows sets it back to 0 to
    // replay the slide.
    frameCounter += 2;
}

void CSaihenseiButaiPanel::Draw(int dialogX, int dialogY) {
    const float rowX = static_cast<float>(dialogX + 24);
    const float rowY = static_cast<float>(dialogY + 124 + 70 * row);
    SetPrimSpriteRect(g_RscStationTable, &plate, kSaihenseiRowPlateSprite, {rowX + 122.0f, rowY}, {252.0f, 68.0f});
    QueueControlPrims(&plate);
    // An empty or leaderless row keeps its plate but gets no faces or marks.
    if (OfficerOf(0) < 0) return;
    for (std::size_t k = 0; k < faces.size(); ++k) {
        const int officer = OfficerOf(static_cast<int>(k));
        const int face = officer >= 0 ? GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 0) : -1;
        // Each face waits for its own start value, so the leader appears first and the deputies
        // follow.
        if (face < 0 || frameCounter < kSaihenseiFaceStart[k]) continue;
        // The share of the slide done gives both offset and opacity. For the first deputy (start
        // 4) at counter 10, run is 6 and span 12, so the share is 0.5: the face is drawn 25 units
        // to the right with alpha 127.
        const int run = std::min(frameCounter, kSaihenseiSlideEnd) - kSaihenseiFaceStart[k];
        const int span = kSaihenseiSlideEnd - kSaihenseiFaceStart[k];
        const float share = span > 0 ? static_cast<float>(run) / static_cast<float>(span) : 1.0f;
        const SViewRect r = kSaihenseiFaceRects[k];
        const SPrimPoint at{rowX + static_cast<float>(r.x) + kSaihenseiSlide * (1.0f - share), rowY + static_cast<float>(r.y)};
        const SPrimPoint size{static_cast<float>(r.width), static_cast<float>(r.height)};
        // The leader's medium portrait uses slot 8 plus the row number, which gives every row a
        // slot of its own.
        const bool drawn = k == 0 ? DrawBushouFaceMedium(&faces[k], face, &at, &size, kSaihenseiFaceSlotBase + row)
                                  : DrawBushouFace(&faces[k], face, at, size);
        // A face that could not be drawn is not queued, so its sprite from an earlier pass is not
        // shown in its place.
        if (!drawn) continue;
        faces[k].colour = WithAlpha(faces[k].colour, static_cast<std::uint32_t>(255.0f * share));
        QueueControlPrims(&faces[k]);
    }
    for (std::size_t b = 0; b < bonds.size(); ++b) {
        // Mark 0 belongs to deputy 1 and mark 1 to deputy 2, hence the + 1.
        const int deputy = OfficerOf(static_cast<int>(b) + 1);
        if (deputy < 0 || frameCounter <= kSaihenseiBondStart[b] - 1) continue;
        // The value is looked up for leader and deputy, and 100 or more means no mark for the
        // pair.
        if (GetBushouKizunaIdById(static_cast<std::uint32_t>(OfficerOf(0)), static_cast<std::uint32_t>(deputy)) >= 100) continue;
        // The added 2 makes the mark start at a visible size. For the first one (start 4), counter
        // 4 gives 2 / 12 and counter 14 gives 12 / 12, after which the size is held at 1.
        const float grown = std::min(1.0f, static_cast<float>(frameCounter - kSaihenseiBondStart[b] + 2) /
                                               static_cast<float>(kSaihenseiBondGrown - kSaihenseiBondStart[b] + 2));
        const SViewPoint p = kSaihenseiBondAt[b];
        SetSelectRingSprite(&bonds[b], {rowX + static_cast<float>(p.x), rowY + static_cast<float>(p.y)}, grown, grown);
        QueueControlPrims(&bonds[b]);
    }
}

// Returns a hint for the two cells without a click handler, or -1 so that Update goes on to ask
// the next row.
int CSaihenseiButaiPanel::GetGuideMessage(int hoveredId) const {
    if (hoveredId == values[0].id || hoveredId == values[2].id) return kSaihenseiMsgCommands;
    return -1;
}

void CSaihenseiButaiPanel::ChooseHeika() {
    // scrollPos + row turns the row on screen into an index into the working copies. The other two
    // handlers do the same.
    if (owner != nullptr) owner->RunKindChoice(owner->scrollPos + row, 0);
}
void CSaihenseiButaiPanel::ChooseKind2() {
    if (owner != nullptr) owner->RunKindChoice(owner->scrollPos + row, 1);
}
void CSaihenseiButaiPanel::ChooseKind3() {
    if (owner != nullptr) owner->RunKindChoice(owner->scrollPos + row, 2);
}

// ---------------------------------------------------------------------------------------------
// The working copies and their rules

CCmdSaihenseiDlgBase::CCmdSaihenseiDlgBase() {
    layer = kCmdDlgLayer;
    hideMainLayers = 1;
    for (CButai& c : copies) c.Clear();
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kSaihenseiCaption;
        manager->SetCaptionText("");
    }
}

void CCmdSaihenseiDlgBase::Init(int army, int city) {
    // An army number outside 0 to 999, a missing record or a city outside 0 to 59 leaves the
    // dialog without units, and nothing below is set.
    const CGunzei* record = army >= 0 && army < 1000 ? FindGunzei(army) : nullptr;
    if (record == nullptr || city < 0 || city >= kSaihenseiCityCount) return;
    gunzeiId = army;
    cityId = city;
    unitCount = 0;
    totalTroops = 0;
    for (unsigned slot = 0; slot < kCopies; ++slot) {
        CButai* unit = FindButai(record->GetButaiId(slot));
        // Empty slots are skipped and the units packed from index 0. Later loops rely on copies
        // and sources having no gaps before unitCount.
        if (unit == nullptr) continue;
        const std::size_t j = static_cast<std::size_t>(unitCount);
        copies[j] = *unit;
        // The copy is renumbered to its index here, so its id no longer names the real unit.
        // GetResult takes that id from sources instead.
        copies[j].id = static_cast<std::uint16_t>(j);
        sources[j] = unit;
        totalTroops += SaihenseiTroops(*unit);
        ++unitCount;
    }
    if (unitCount == 0) return;
    // The first unit's counter stands for the whole army, limited to kMaxDays.
    currentDays = std::min<int>(sources[0]->counter, kMaxDays);
    // Rounds up to a whole step. If kDayStep were 10, 23 days would give steps 2 and a target of
    // 30, while exactly 30 days stay at 30 and add nothing.
    const int steps = (currentDays - 1) / kDayStep;
    targetDays = (steps + 1) * kDayStep;
    // Above 150 days the slider cannot show the offered step: it starts at its last mark.
    sliderPos = std::min(steps, kLastSliderPos);
}

// Turns a slider mark into a day target, where mark 0 means one kDayStep. Costs are not updated
// here; Update calls Recalc when the target has changed.
void CCmdSaihenseiDlgBase::ApplySliderPos(int position) {
    position = std::clamp(position, 0, kLastSliderPos);
    // Stored before the early returns, so that Update does not take the same slider move for a new
    // one on its next pass.
    sliderPos = position;
    int newTarget = (position + 1) * kDayStep;
    if (unitCount == 0) return;
    // No step takes provisions away: the apply would cut the days and hand food back.
    newTarget = std::max(newTarget, currentDays);
    if (newTarget == targetDays) return;
    targetDays = newTarget;
    // When the first mark costs more food than the city has, the target drops to the days the
    // stock can pay for. With 1500 food, 200 needed per day and 4 days in hand, it becomes 1500 /
    // 200 + 4 = 11.
    if (newTarget == kDayStep && currentDays < kDayStep) {
        const CCity* city = FindCity(cityId);
        const int food = city != nullptr ? SaihenseiStock(city->hyourou) : 0;
        if (GetReequipFoodCost(totalTroops, kDayStep - currentDays, cityId) > food) {
            const int perDay = GetReequipFoodCost(totalTroops, 1, cityId);
            // A daily need of 0 would divide by zero, so the target is then left at the full step.
            if (perDay > 0) targetDays = food / perDay + currentDays;
        }
    }
}

// Rebuilds everything derived from the copies and the day target. The row argument picks the row
// whose faces slide in again: a row number for one, kRows for all, -1 for none.
void CCmdSaihenseiDlgBase::Recalc(int row) {
    modified = false;
    cost = 0;
    const CCity* city = FindCity(cityId);
    for (int j = 0; j < unitCount; ++j) {
        const CButai& c = copies[static_cast<std::size_t>(j)];
        const CButai* o = sources[static_cast<std::size_t>(j)];
        if (o == nullptr) continue;
        // Part hundreds count as full ones: 1 to 100 troops give 1, 101 give 2, and 0 give 0.
        const int hundreds = (SaihenseiTroops(c) + 99) / 100;
        for (int kind = 0; kind < 3; ++kind) {
            const int now = SaihenseiKind(c, kind);
            const int was = SaihenseiKind(*o, kind);
            if (now == was) continue;
            modified = true;
            // The main type is paid per hundred troops, the other two once per unit. With 950
            // troops, a change from a type costing 30 to one costing 50 comes to 10 * 50 - 10 * 30
            // = 200.
            const int factor = kind == 0 ? hundreds : 1;
            if (now >= 0) cost += GetHeikaCostById(now, cityId) * factor;
            // The old kind is credited at its full price, so a cheaper choice can make the total
            // negative and the gold shown rise above the stock.
            if (was >= 0) cost -= GetHeikaCostById(was, cityId) * factor;
        }
    }
    const int added = targetDays - currentDays;
    foodNeed = GetReequipFoodCost(totalTroops, added, cityId);
    // A city that cannot be found counts as having no food and no gold.
    const int food = city != nullptr ? SaihenseiStock(city->hyourou) : 0;
    const int gold = city != nullptr ? SaihenseiStock(city->kin) : 0;
    // Food is checked first, so when both are short the hint names the food.
    if (foodNeed > food) state = ESaihenseiState::kFoodShort;
    else if (cost > gold) state = ESaihenseiState::kGoldShort;
    else state = ESaihenseiState::kReady;
    // Added days count as a change too. Init may already offer more days than the army has, so
    // this can be true before the player has touched anything, and Cancel then asks for
    // confirmation.
    if (!modified) modified = targetDays != currentDays;
    okButton.SetEnabled(state == ESaihenseiState::kReady);
    cancelButton.SetEnabled(true);
    // An empty reason tells Update to show no hint for OK, so the old text has to go before the
    // state is tested.
    okReason[0] = '\0';
    if (state != ESaihenseiState::kReady) {
        CMessageManager& messages = GetMessageManager();
        // Arguments left over from another message are dropped before the city is set, and both
        // steps come before the message text is fetched.
        messages.ClearArgs();
        messages.SetCityArg(cityId, 0);
        const int message = state == ESaihenseiState::kFoodShort ? kSaihenseiMsgFoodShort : kSaihenseiMsgGoldShort;
        (void)CopyBig5Text(okReason.data(), okReason.size(), GetMessage(static_cast<std::uint32_t>(message)), kReasonBytes);
    }
    shownSoldiers = city != nullptr ? std::clamp(city->heiJinkou, 0, 100000) : 0;
    // Stock left after paying. It goes below zero when the city cannot afford the choice, and
    // ShowCityValues then uses the negative colour.
    shownGold = gold - cost;
    shownFood = food - foodNeed;
    ShowCityValues();

    int count = 0;
    while (count < static_cast<int>(kCopies) && sources[static_cast<std::size_t>(count)] != nullptr) ++count;
    scrollRange = count;
    // Pulls the list back if it would end above the last row. With no more units than rows the
    // position becomes 0.
    if (count < scrollPos + kRows) scrollPos = std::max(count - kRows, 0);
    RefreshRows(row);

    // Stays false when no copy has a valid city, and copies whose city is 60 or more are ignored.
    allSameCity = false;
    int named = -1;
    for (const CButai& c : copies) {
        if (c.cityId >= kSaihenseiCityCount) continue;
        if (named < 0) {
            named = c.cityId;
            allSameCity = true;
        } else if (named != c.cityId) {
            allSameCity = false;
            break;
        }
    }
    // The commands for all units take their choices from the first copy's city, so they are
    // offered when the copies agree on one city.
    for (const int id : {kSaihenseiAllHeikaId, kSaihenseiAllKind2Id, kSaihenseiAllKind3Id})
        commands[static_cast<std::size_t>(id - kSaihenseiFirstCommandId)].SetEnabled(allSameCity);
}

void CCmdSaihenseiDlgBase::RefreshRows(int row) {
    for (int r = 0; r < kRows; ++r) {
        const int j = scrollPos + r;
        CSaihenseiButaiPanel& panel = rows[static_cast<std::size_t>(r)];
        // Positions past the last copy clear the row.
        panel.SetButai(j < static_cast<int>(kCopies) ? &copies[static_cast<std::size_t>(j)] : nullptr);
        if (r == row || row == kRows) panel.frameCounter = 0;
    }
}

void CCmdSaihenseiDlgBase::ShowCityValues() {
    char text[32];
    const auto value = [&text](CKoumokuParamString& field, int v, bool signColour) {
        std::snprintf(text, sizeof text, "%d", v);
        field.value.SetText(text);
        // The colour is set on every call, because a value can go below zero and come back.
        field.value.colourSlot = signColour && v < 0 ? kSaihenseiNegativeSlot : kSaihenseiValueSlot;
    };
    value(soldiersField, shownSoldiers, true);
    value(goldField, shownGold, true);
    value(foodField, shownFood, true);
    value(troopsField, totalTroops, false);
    (void)FormatDataText(text, sizeof text, GetSystemText(kSaihenseiTextDaysFormat), {targetDays});
    daysValue.SetText(text);
}

void CCmdSaihenseiDlgBase::GetResult(std::vector<int>* list1, std::vector<int>* list2, std::vector<int>* list3,
                                     int* addedDays, std::vector<int>* units) const {
    // Appends one entry per slot to each list, not just per unit, so the same index means the same
    // unit in all of them. Missing kinds and empty slots give -1. The lists are not cleared first,
    // and null pointers are skipped.
    for (std::size_t j = 0; j < kCopies; ++j) {
        const CButai& c = copies[j];
        if (list1 != nullptr) list1->push_back(SaihenseiKind(c, 0));
        if (list2 != nullptr) list2->push_back(SaihenseiKind(c, 1));
        if (list3 != nullptr) list3->push_back(SaihenseiKind(c, 2));
        if (units != nullptr) units->push_back(sources[j] != nullptr ? static_cast<int>(sources[j]->id) : -1);
    }
    if (addedDays != nullptr) *addedDays = targetDays - currentDays;
}

void CCmdSaihenseiDlgBase::ChooseKind(std::size_t copy, int kind, int value) {
    if (copy >= static_cast<std::size_t>(unitCount)) return;
    SaihenseiSetKind(copies[copy], kind, value);
    // Turns the copy index back into a row on screen. A copy scrolled out of view gives -1, so no
    // row replays its slide.
    const int r = static_cast<int>(copy) - scrollPos;
    Recalc(r >= 0 && r < kRows ? r : -1);
}

void CCmdSaihenseiDlgBase::ChooseKindForAll(int kind, int value) {
    for (int j = 0; j < unitCount; ++j) SaihenseiSetKind(copies[static_cast<std::size_t>(j)], kind, value);
    Recalc(kRows);
}

std::vector<int> CCmdSaihenseiDlgBase::ListKinds(std::size_t copy, int kind) const {
    // The unit's own city decides what can be chosen. The dialog's city steps in when the copy has
    // no valid one.
    const int city = copy < kCopies && copies[copy].cityId < kSaihenseiCityCount ? copies[copy].cityId : cityId;
    std::vector<const CHeika*> list;
    switch (kind) {
    case 0: (void)ListCityHeikaById(city, &list); break;
    case 1: (void)ListCityHeikiById(city, &list); break;
    default: (void)ListCityKansenById(city, &list); break;
    }
    std::vector<int> ids = SaihenseiTypeIds(list);
    // Adds the "none" entry, which gives the player a way to remove the second kind.
    if (kind == 1) ids.push_back(kSaihenseiSecondNoneRecord);
    return ids;
}

void CCmdSaihenseiDlgBase::RunKindChoice(int copyIndex, int kind) {
    // A negative index means all units. The first copy then supplies the city and the unit for the
    // list.
    const bool all = copyIndex < 0;
    if (!all && copyIndex >= unitCount) return;
    const std::size_t copy = all ? 0 : static_cast<std::size_t>(copyIndex);
    const EHeikaListKind listKind = kind == 0 ? EHeikaListKind::kMain : kind == 1 ? EHeikaListKind::kSecond : EHeikaListKind::kThird;
    const int answer = RunHeikaChoiceList(listKind, ListKinds(copy, kind), &copies[copy]);
    // This answer matters when the second kind is set for all units, where it clears it
    // everywhere. In the other cases nothing changes.
    if (answer == kHeikaListNoneMarked) {
        if (all && kind == 1) ChooseKindForAll(kind, kSaihenseiStoredNone);
        return;
    }
    // Answers outside 0 to 39 change nothing, and the costs are not recalculated.
    if (answer < 0 || answer >= kSaihenseiNoKind) return;
    const int value = kind == 1 && answer == kSaihenseiSecondNoneRecord ? kSaihenseiStoredNone : answer;
    if (all) ChooseKindForAll(kind, value);
    else ChooseKind(copy, kind, value);
}

// ---------------------------------------------------------------------------------------------
// The screen

void CCmdSaihenseiDlgBase::Open() {
    // The anchor height of 584 is a separate figure from kSaihenseiHeight, which sets the real
    // size of the window.
    const SAnchor at = GetDialogAnchor(kSaihenseiWidth, kSaihenseiAnchorHeight);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kSaihenseiWidth, kSaihenseiHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;

    SaihenseiPlace(bars[0], 511, SViewRect{16, 51, 906, 4}, this);
    SaihenseiPlace(bars[1], 512, SViewRect{16, 479, 906, 4}, this);
    title.SetIdAndRect(505, 24, 16, 112, 28);
    title.SetText(GetSystemText(kSaihenseiTextTitle));
    for (std::size_t k = 0; k < cityArrows.size(); ++k) {
        CImageButton& arrow = cityArrows[k];
        arrow.Setup(k == 0 ? 506 : 508, k == 0 ? kSaihenseiPrevCityKind : kSaihenseiNextCityKind, k == 0 ? 146 : 226, 20, 1.0f);
        arrow.parent = this;
        SaihenseiFitButton(arrow, kSaihenseiCityArrowSize);
        arrow.SetEnabled(false);
        AddChild(&arrow, kWindowLayerCount);
    }
    cityName.SetIdAndRect(507, 176, 20, 40, 20);
    cityName.SetText(cityId >= 0 ? GetCityName(cityId) : "");
    cityName.value.glyphSize = kSaihenseiGlyph;
    soldiersField.SetIdAndRect(509, 280, 20, 200, 20);
    soldiersField.caption.SetText(GetSystemText(kSaihenseiTextSoldiers));
    goldField.SetIdAndRect(510, 500, 20, 160, 20);
    goldField.caption.SetText(GetSystemText(kSaihenseiTextGold));
    commandLabel.SetIdAndRect(513, 24, 60, 112, 28);
    commandLabel.SetText(GetSystemText(kSaihenseiTextCommands));
    for (std::size_t k = 0; k < commands.size(); ++k) {
        CStringButton& b = commands[k];
        SaihenseiPlace(b, kSaihenseiFirstCommandId + static_cast<int>(k),
                       SViewRect{146 + 106 * static_cast<int>(k), 60, 100, 28}, this);
        SaihenseiStyle(b.label);
        b.SetText(GetSystemText(kSaihenseiTextFirstCommand + static_cast<int>(k)));
    }
    // The setters for all units are bound to commands 2, 5 and 6 by position, so reordering the
    // buttons means changing these indices.
    commands[2].SetClickHandler(this, &CCmdSaihenseiDlgBase::SetAllHeika);
    commands[5].SetClickHandler(this, &CCmdSaihenseiDlgBase::SetAllKind2);
    commands[6].SetClickHandler(this, &CCmdSaihenseiDlgBase::SetAllKind3);
    for (std::size_t k = 0; k < header.size(); ++k) {
        header[k].SetIdAndRect(549 + static_cast<int>(k), 146 + kSaihenseiHeaderX[k], 92, kSaihenseiHeaderW[k], 28);
        header[k].SetText(GetSystemText(kSaihenseiHeaderText[k]));
    }
    for (int r = 0; r < kRows; ++r)
        rows[static_cast<std::size_t>(r)].Setup(this, r, kSaihenseiRowBaseId + kSaihenseiRowIdStep * r);
    daysLabel.SetIdAndRect(528, 24, 488, 112, 28);
    daysLabel.SetText(GetSystemText(kSaihenseiTextDays));
    SaihenseiPlace(slider, kSaihenseiSliderId, SViewRect{139, 486, 160, 32}, this);
    slider.maximum = kLastSliderPos;
    // Starting the slider at sliderPos keeps Update from seeing a move on its first pass and
    // replacing the target that Init worked out.
    slider.value = sliderPos;
    slider.SetEnabled(unitCount > 0);
    daysValue.SetIdAndRect(530, 302, 492, 50, 20);
    daysValue.value.glyphSize = kSaihenseiGlyph;
    foodField.SetIdAndRect(531, 362, 492, 160, 20);
    foodField.caption.SetText(GetSystemText(kSaihenseiTextFood));
    troopsField.SetIdAndRect(532, 542, 492, 140, 20);
    troopsField.caption.SetText(GetSystemText(kSaihenseiTextTroops));
    for (CKoumokuParamString* f : {&soldiersField, &goldField, &foodField, &troopsField}) {
        f->caption.glyphSize = kSaihenseiGlyph;
        f->value.glyphSize = kSaihenseiGlyph;
        f->value.anchor = 7;
    }
    okButton.Setup(kSaihenseiOkId, kSaihenseiOkKind, 341, 540, 1.0f);
    cancelButton.Setup(kSaihenseiCancelId, kSaihenseiCancelKind, 473, 540, 1.0f);
    cancelButton.SetPressSound(-1);
    cancelButton.SetClickSound(-1);

    for (CCmnControl* c : std::initializer_list<CCmnControl*>{&title, &cityName, &soldiersField, &goldField,
                                                              &commandLabel, &daysLabel, &slider, &daysValue,
                                                              &foodField, &troopsField, &okButton, &cancelButton})
        AddChild(c, kWindowLayerCount);
    for (CStringButton& b : commands) AddChild(&b, kWindowLayerCount);
    for (CKoumokuString& h : header) AddChild(&h, kWindowLayerCount);
    // The rows need their Setup above first, since it gives the controls their ids and rectangles.
    for (CSaihenseiButaiPanel& row : rows) row.AttachControls(this);
    // Set up with an empty range, because the number of units is counted by Recalc; SetRange fills
    // it in afterwards. The bar joins by AddToFrame, so Close takes it out with RemoveFromFrame
    // rather than through the layers.
    scrollBar.Setup(kSaihenseiScrollId, this, 906, 124, 16, 348, 0, kRows, 0);
    scrollBar.layer = layer;
    scrollBar.parent = this;
    scrollBar.AddToFrame();
    // Fills all texts, rows and button states, so it has to follow the creation of the controls.
    Recalc(kRows);
    scrollBar.SetRange(static_cast<std::uint32_t>(scrollRange), kRows, static_cast<std::uint32_t>(scrollPos));
}

void CCmdSaihenseiDlgBase::Close() {
    // Covers a dialog that was not opened or is already closed: there are no controls to take out,
    // so the base class alone is closed.
    if (!open_) {
        CCmdDlgBase::Close();
        return;
    }
    open_ = false;
    scrollBar.RemoveFromFrame();
    CWindowLayerSet& layers = GetWindowLayers();
    for (CSaihenseiButaiPanel& row : rows) row.Close();
    for (CImageButton& arrow : cityArrows) layers.RemoveView(&arrow);
    for (CStringButton& b : commands) layers.RemoveView(&b);
    for (CKoumokuString& h : header) layers.RemoveView(&h);
    for (CCmnControl* c : std::initializer_list<CCmnControl*>{&title, &cityName, &soldiersField, &goldField,
                                                              &commandLabel, &daysLabel, &slider, &daysValue,
                                                              &foodField, &troopsField, &okButton, &cancelButton})
        layers.RemoveView(c);
    CCmdDlgBase::Close();
}

void CCmdSaihenseiDlgBase::Update() {
    if (slider.value != sliderPos) {
        const int before = targetDays;
        ApplySliderPos(slider.value);
        // Rows do not replay their slide for a change of days, hence -1. Scrolling below puts
        // other units into the rows, so there all of them start again.
        if (targetDays != before) Recalc(-1);
    }
    if (static_cast<int>(scrollBar.position) != scrollPos) {
        scrollPos = static_cast<int>(scrollBar.position);
        Recalc(kRows);
    }
    for (CSaihenseiButaiPanel& row : rows) row.PlaceBalloon();
    const int hovered = GetWindowLayers().GetHoveredControlId();
    int message = -1;
    // The reason why OK is disabled takes precedence over the other hints and ends the search.
    if (okReason[0] != '\0' && hovered == kSaihenseiOkId) {
        SetFrameHintText(okReason.data());
        return;
    }
    if (hovered == kSaihenseiFirstCommandId) message = kSaihenseiMsgCommand0;
    else if (hovered == 515 || hovered == 517 || hovered == 518) message = kSaihenseiMsgCommands;
    for (const CSaihenseiButaiPanel& row : rows)
        if (message < 0) message = row.GetGuideMessage(hovered);
    if (message >= 0) SetFrameHintText(GetMessage(static_cast<std::uint32_t>(message)));
}

void CCmdSaihenseiDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseRight)) return;
    if (!cancelButton.IsVisible() || !cancelButton.IsEnabled()) return;
    // A right click works as Cancel but with click sound 2, which Open had set to -1. Pressing the
    // button, rather than ending the loop here, keeps the confirmation in RunLoop in play.
    cancelButton.SetClickSound(2);
    GetWindowLayers().PressControl(&cancelButton);
}

void CCmdSaihenseiDlgBase::Draw() {
    if (!IsVisible()) return;
    // Bars and rows are placed from the window's absolute position, so they move with it.
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kSaihenseiWidth), static_cast<float>(kSaihenseiHeight)}, true);
    QueueControlPrims(&back);
    for (CPrtLineWWin& bar : bars) {
        SetPanelFrame(&bar.line, {static_cast<float>(at.x + bar.x), static_cast<float>(at.y + bar.y)},
                      static_cast<float>(bar.width));
        QueueControlPrims(&bar.line);
    }
    for (CSaihenseiButaiPanel& row : rows) row.Draw(at.x, at.y);
}

// Returns true for OK. Cancel and a nonzero result from RunFrame both return false, which makes
// the caller drop the choices.
bool CCmdSaihenseiDlgBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* captured = layers.activated;
        const int id = captured != nullptr ? captured->GetId() : -1;
        if (id == kSaihenseiOkId) return true;
        if (id == kSaihenseiCancelId) {
            if (!modified) return false;
            // The press has to be cleared before asking. After a "no" the loop goes on, and a
            // Cancel still recorded here would bring the question up again.
            layers.activated = nullptr;
            if (RunYesNoBox(GetMessage(kSaihenseiMsgCancel), false)) return false;
        }
        if (RunFrame() != 0) return false;
    }
}

bool RunSaihenseiDialog(int army, int city) {
    RecordCall("Saihensei " + std::to_string(army) + " " + std::to_string(city));
    CCmnAnimeWindowWithFilter<CCmdSaihenseiDlgBase> dialog;
    dialog.Init(army, city);
    dialog.Open();
    const bool ok = dialog.RunModal();
    std::vector<int> list1;
    std::vector<int> list2;
    std::vector<int> list3;
    std::vector<int> units;
    int added = 0;
    // The lists are filled from the working copies and then outlive the dialog's closing. On
    // Cancel they stay empty and nothing is applied.
    if (ok) dialog.GetResult(&list1, &list2, &list3, &added, &units);
    dialog.Close();
    // Applied after the dialog is closed. An accepted dialog is passed on even when no kind or day
    // was changed.
    if (ok) ReequipGunzeiButai(army, city, units, list1, list2, list3, added);
    return ok;
}
