/*
 * Fills the balloon panels that describe a unit, a camp, a gate or a siege weapon on the battle
 * field. Attach builds a panel's controls once and leaves it hidden; Open and Close then just show
 * and hide it, and Detach takes the controls out again. SetTarget stores an index rather than a
 * pointer, and each Update looks the target up afresh and rewrites texts, icons and bars from the
 * battle state. The camp and object panels share the same durability bar, fed by SetThreeTierBar.
 */
#include "battle/screen/field_panels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/screen_settings.h"
#include "battle/ai/unit_contacts.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/screen/field_plates.h"
#include "battle/ai/unit_morale.h"
#include "battle/side_score.h"
#include "battle/siege_queries.h"
#include "battle/tactic_use.h"
#include "battle/unit_strength.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "rules/bonds.h"
#include "rules/butai_values.h"
#include "rules/player.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/frame_painters.h"

namespace {

// A bond mark's kinds: shown, and the kind that draws nothing.
constexpr int kPanelsBondShown = 0;
constexpr int kPanelsBondHidden = 6;

constexpr int kPanelsUnitLayer = 9;
constexpr int kPanelsObjectLayer = 7;
constexpr float kPanelsTextSize = 20.0f;
constexpr int kPanelsHouseCap = 5000;

// The rectangles of the unit panel's 27 texts and whether each stands right-aligned.
struct SPanelsTextPlace {
    SViewRect rect;
    bool right;
};
// The position in this table is the text's index. The label table and Update address texts by the
// same numbers, so a row inserted here shifts both.
constexpr std::array<SPanelsTextPlace, CBattleButaiBalloonInfoWin::kTexts> kPanelsUnitTexts = {{
    {{8, 8, 40, 20}, false},    {{98, 8, 80, 20}, false},    {{8, 32, 40, 20}, false},   {{98, 32, 80, 20}, false},
    {{98, 56, 80, 20}, false},  {{8, 80, 40, 20}, false},    {{108, 80, 30, 20}, true},  {{138, 80, 10, 20}, true},
    {{148, 80, 30, 20}, true},  {{8, 110, 40, 20}, false},   {{118, 110, 60, 20}, true}, {{8, 136, 40, 20}, false},
    {{48, 136, 40, 20}, true},  {{98, 136, 40, 20}, false},  {{138, 136, 40, 20}, true}, {{8, 160, 40, 20}, false},
    {{58, 160, 30, 20}, true},  {{98, 160, 40, 20}, false},  {{148, 160, 30, 20}, true}, {{8, 184, 40, 20}, false},
    {{58, 184, 120, 20}, true}, {{8, 214, 40, 20}, false},   {{98, 214, 80, 20}, true},  {{8, 238, 40, 20}, false},
    {{98, 238, 80, 20}, true},  {{8, 262, 40, 20}, false},   {{98, 262, 80, 20}, true},
}};
// The unit panel's labels: text index and system text.
constexpr std::array<std::array<int, 2>, 12> kPanelsUnitLabels = {{
    {0, 568}, {2, 569}, {5, 570}, {7, 1432}, {9, 574}, {11, 919}, {13, 920}, {15, 552}, {17, 537}, {19, 610}, {21, 572}, {23, 573},
}};

const char* PanelsText(int n) {
    const char* t = GetSystemText(n);
    return t != nullptr ? t : "";
}

// The officers of the unit's three slots who are present on the field (battle state 1).
std::array<int, 2> PanelsPresentOfficers(const CBattleButai& record) {
    // Found officers are packed to the front and unused places stay -1. If slots 0 and 2 are
    // present, the result holds their two ids in that order; the scan stops once two are found.
    std::array<int, 2> found{-1, -1};
    std::size_t n = 0;
    for (unsigned slot = 0; slot < 3 && n < found.size(); ++slot) {
        if (battle_butai_field::GetOfficerState(record, slot) != 1) continue;
        found[n++] = record.GetBushouId(slot);
    }
    return found;
}

// Camps 0 and 1 take the first house kind and the others the second, the same split Update uses
// for the camp's title. The result is the full length of the durability bar, at most 5000.
int PanelsHouseFull(int camp) {
    const CBattleHouseKind& kind = GetGameData().battleHouseKinds[camp <= 1 ? 0 : 1];
    return std::min(static_cast<int>(kind.value), kPanelsHouseCap);
}

// The text cut on a whole character to fit the bytes.
std::array<char, kPanelTextBytes> PanelsCut(const char* text, std::size_t bytes) {
    // Starts zeroed, and the copy may use at most size - 1 bytes, so the text stays terminated
    // however large the limit passed in.
    std::array<char, kPanelTextBytes> out{};
    (void)CopyBig5Text(out.data(), out.size(), text, std::min(bytes, out.size() - 1));
    return out;
}

void PanelsNumber(SPanelText& text, const char* format, int value, int style) {
    char line[kPanelTextBytes];
    (void)std::snprintf(line, sizeof(line), format, value);
    text.Set(line, style);
}

// The panel's back over its whole rectangle, beneath its other controls.
void PanelsPlaceBack(CCmnWindow& window, CCmnControl& back, int h) {
    back.x = 0;
    back.y = 0;
    back.width = kPanelWidth;
    back.height = h;
    window.AddChild(&back, window.layer);
}

void PanelsPlaceBar(CCmnWindow& window, CCmnBarWin& bar) {
    // Fits the gap in the durability row: the label ends at x 48, the bar runs from 54 to 134, and
    // the number's box starts at 138.
    bar.x = 54;
    bar.y = 39;
    bar.width = 80;
    bar.height = 12;
    window.AddChild(&bar, window.layer);
}

void PanelsPlace(CCmnWindow& window, CCmnControl& control, const SViewRect& rect) {
    control.x = rect.x;
    control.y = rect.y;
    control.width = rect.width;
    control.height = rect.height;
    control.SetVisible(true);
    window.AddChild(&control, window.layer);
}

void PanelsAddTexts(CCmnWindow& window, SPanelText* texts, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) window.AddChild(&texts[i].control, window.layer);
}
void PanelsRemoveTexts(CCmnWindow& window, SPanelText* texts, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) window.RemoveChild(&texts[i].control);
}

}  // namespace

// Splits one fraction over three stacked bars that empty in turn, index 0 first. 0.9 gives about
// {0.7, 1, 1}, 0.5 gives {0, 0.5, 1}, and 0.2 gives {0, 0, 0.6}.
void SetThreeTierBar(float fraction, float values[3]) {
    float v[3];
    if (fraction > 2.0f / 3.0f) {
        v[0] = (fraction - 2.0f / 3.0f) * 3.0f;
        v[1] = 1.0f;
        v[2] = 1.0f;
    } else if (fraction > 1.0f / 3.0f) {
        v[0] = 0.0f;
        v[1] = (fraction - 1.0f / 3.0f) * 3.0f;
        v[2] = 1.0f;
    } else {
        v[0] = 0.0f;
        v[1] = 0.0f;
        v[2] = fraction * 3.0f;
    }
    // A tier outside 0 to 1 is not written and keeps its earlier value. A fraction of 1.2 makes
    // the first tier 1.6, so values[0] stays as it was while the other two become 1.
    for (int i = 0; i < 3; ++i)
        if (v[i] >= 0.0f && v[i] <= 1.0f) values[i] = v[i];
}

// The text is searched for "%s" as plain data and never used as a format itself, so other percent
// signs in it come through unchanged. "A%sB" with "0.50" gives "A0.50B"; without a "%s" the value
// is appended. The result is cut on a whole character to fit out.
void InsertPanelValue(char* out, std::size_t size, const char* text, const char* value) {
    const char* at = std::strstr(text, "%s");
    char joined[2 * kPanelTextBytes + 16];
    if (at == nullptr) {
        (void)std::snprintf(joined, sizeof(joined), "%.31s%s", text, value);
    } else {
        const int head = static_cast<int>(at - text);
        (void)std::snprintf(joined, sizeof(joined), "%.*s%s%.31s", head < kPanelTextBytes ? head : kPanelTextBytes - 1, text, value, at + 2);
    }
    (void)CopyBig5Text(out, size, joined, size - 1);
}

// Puts the panel 202 px in from the right edge, so a 1024 px wide screen gives x 822.
SViewPoint GetFieldPanelAnchor() { return {GetScreenWidth() - 202, 72}; }

// A null text shows as empty. Longer text is cut on a whole character, with one byte left for the
// terminator.
void SPanelText::Set(const char* text, int style) {
    (void)CopyBig5Text(buffer.data(), buffer.size(), text != nullptr ? text : "", buffer.size() - 1);
    control.SetText(buffer.data());
    control.label.colourSlot = style;
}

// ---------------------------------------------------------------------------------------------
// What the four panels share

void CBattlePanelWin::AttachAs(int panelLayer, int h) {
    // Comes first in every Attach, because the helpers that add children read window.layer.
    layer = panelLayer;
    // Kept apart from height so that Relayout can restore the panel's size.
    height_ = h;
    SetIdAndRect(-1, SViewRect{0, 0, kPanelWidth, h});
    // Calls the base Open by name: the panel's own Open would also show it. The window stays open
    // in this sense until Detach calls the base Close, while the panel's Open and Close change
    // just its visibility.
    CCmnWindow::Open();
    SetActive(false);
}

void CBattlePanelWin::PlaceText(SPanelText& text, int textId, const SViewRect& rect, bool right) {
    text.control.SetIdAndRect(textId, rect.x, rect.y, rect.width, rect.height);
    text.control.label.glyphSize = kPanelsTextSize;
    text.control.label.anchor = right ? kAnchorTopRight : 0;
    // A starting colour only; each later Set replaces it with the style it is given.
    text.control.label.colourSlot = kPanelStyleValue;
}

void CBattlePanelWin::Open() {
    // Placed anew at every opening, so a screen width changed while the panel was hidden is taken
    // into account.
    Relayout();
    SetVisible(true);
}

void CBattlePanelWin::Relayout() {
    const SViewPoint at = GetFieldPanelAnchor();
    x = at.x;
    y = at.y;
    width = kPanelWidth;
    height = height_;
}

// ---------------------------------------------------------------------------------------------
// The unit panel

void CBattleButaiBalloonInfoWin::Attach() {
    AttachAs(kPanelsUnitLayer, 290);
    PanelsPlaceBack(*this, background, 290);
    for (std::size_t i = 0; i < bonds.size(); ++i) {
        // PanelsPlace makes the mark visible as a control, so its kind alone keeps it from being
        // drawn until Update finds a bond.
        bonds[i].kind = kPanelsBondHidden;
        // Each 32 px mark is centred on a 20 px name row: the first covers y 26 to 58 around the
        // text at 32 to 52, the second sits 24 px lower.
        PanelsPlace(*this, bonds[i], SViewRect{67, 26 + 24 * static_cast<int>(i), 32, 32});
    }
    troopIcon.troopKind = -1;
    PanelsPlace(*this, troopIcon, SViewRect{78, 216, 16, 16});
    moraleGauge.SetValues(0.0f, 0.0f, 1.0f);
    moraleGauge.overflow = 0;
    // Morale above the full gauge bursts over the gauge's left end.
    moraleGauge.burstOffset = {-12.0f, -8.0f};
    moraleGauge.burstSize = {24.0f, 24.0f};
    PanelsPlace(*this, moraleGauge, SViewRect{58, 99, 120, 8});
    PanelsPlace(*this, separator, SViewRect{2, 208, 182, 4});
    for (int i = 0; i < kTexts; ++i) {
        const SPanelsTextPlace& place = kPanelsUnitTexts[static_cast<std::size_t>(i)];
        // Text ids run on from the index: text 0 gets 1431, text 26 gets 1457.
        PlaceText(texts[static_cast<std::size_t>(i)], 1431 + i, place.rect, place.right);
    }
    // Text 7 stands between the numbers 6 and 8 and takes the value colour like them; the other
    // labels take the label colour.
    for (const std::array<int, 2>& label : kPanelsUnitLabels)
        texts[static_cast<std::size_t>(label[0])].Set(PanelsText(label[1]), label[0] == 7 ? kPanelStyleValue : kPanelStyleLabel);
    // The caption of the number in text 26. It is not in the label table, so it is set on its own.
    texts[25].Set(PanelsText(564), kPanelStyleLabel);
    PanelsAddTexts(*this, texts.data(), texts.size());
    target = -1;
    tactic = -1;
    SetVisible(false);
}

// Undoes Attach in reverse order, taking the children out before the base window closes.
void CBattleButaiBalloonInfoWin::Detach() {
    PanelsRemoveTexts(*this, texts.data(), texts.size());
    RemoveChild(&separator);
    RemoveChild(&moraleGauge);
    RemoveChild(&troopIcon);
    for (CBattleKizunaIcon& bond : bonds) RemoveChild(&bond);
    RemoveChild(&background);
    CCmnWindow::Close();
}

void CBattleButaiBalloonInfoWin::Close() {
    SetVisible(false);
    // With the target cleared, a later Open needs a new SetTarget before Update can fill the
    // panel. The camp and object panels keep theirs.
    target = -1;
    tactic = -1;
}

void CBattleButaiBalloonInfoWin::SetTarget(const CBattleButai* record) {
    if (record == nullptr) {
        target = -1;
        tactic = -1;
        return;
    }
    const int index = battle_butai_field::GetIndex(*record);
    // An index outside the unit range becomes -1, the same value as no target.
    target = index >= 0 && index < kWarUnitCount ? index : -1;
    tactic = -1;
    if (const CWarUnit* unit = FindWarUnitByIndex(target)) {
        TacticList list{};
        // The first listed tactic is picked once, when the target is set. Update shows this stored
        // id and does not choose again.
        if (ListUnitTactics(list, unit)) tactic = list[0].tactic;
    }
}

void CBattleButaiBalloonInfoWin::Update() {
    const CWarUnit* unit = FindWarUnitByIndex(target);
    // Leaves without touching the controls, so the panel goes on holding the values of its last
    // full update.
    if (unit == nullptr || unit->record == nullptr || IsWarUnitWithoutTroops(unit)) return;
    const CBattleButai& record = *unit->record;
    const CButai* butai = unit->GetButai();
    // 1. Bond marks of the present officers.
    const std::array<int, 2> officers = PanelsPresentOfficers(record);
    const int player = GetPlayerBushouId();
    for (std::size_t i = 0; i < 2; ++i) {
        const int o = officers[i];
        // The lookup takes unsigned ids, so an empty slot's -1 must be ruled out first or it would
        // turn into a huge number.
        bondShown[i] = o >= 0 && o < 1300 && player >= 0 &&
                               GetBushouKizunaIdById(static_cast<std::uint32_t>(o), static_cast<std::uint32_t>(player)) >= 0
                           ? 1
                           : 0;
    }
    // 2, 3. Troop kind and morale.
    troopKind = GetWarUnitTroopKind(unit);
    ownSide = IsPlayerSideUnit(unit) ? 1 : 0;
    // The gauge values are kept in members as well as handed to the controls below.
    const SFieldPlateGauge g = MakeFieldPlateGauge(record.GetThirdCount(), GetWarUnitMoraleWithStatuses(unit), ScoreWarUnit(unit));
    gaugeBase = g.base;
    gaugeEffective = g.effective;
    gaugeFull = g.full;
    gaugeOver = g.over;
    for (std::size_t i = 0; i < bonds.size(); ++i) bonds[i].kind = bondShown[i] != 0 ? kPanelsBondShown : kPanelsBondHidden;
    troopIcon.troopKind = troopKind;
    moraleGauge.SetValues(gaugeBase, gaugeEffective, gaugeFull);
    moraleGauge.overflow = gaugeOver;
    // 4. Texts.
    const int leader = record.GetBushouId(0);
    texts[1].Set(leader >= 0 && leader < 1300 ? GetBushouName(leader) : "", kPanelStyleValue);
    for (std::size_t i = 0; i < 2; ++i) {
        const int o = officers[i];
        texts[3 + i].Set(o >= 0 && o < 1300 ? GetBushouName(o) : "", kPanelStyleValue);
    }
    // Shown in hundreds, rounded up, so a unit with 1 man left still reads 1 and only 0 reads 0.
    // 12345 gives 124, and the cap of 20000 gives 200.
    PanelsNumber(texts[6], "%d", (std::min(record.GetThirdCount(), 20000) + 99) / 100, kPanelStyleValue);
    // The same rounding with a cap of 10000, so this number tops out at 100.
    PanelsNumber(texts[8], "%d", (std::min(ScoreWarUnit(unit), 10000) + 99) / 100, kPanelStyleValue);
    PanelsNumber(texts[10], "%u", butai != nullptr ? record.GetWounded() : 0, kPanelStyleValue);
    struct SPair {
        std::size_t text;
        int battle;
        int base;
    };
    const bool stage27 = IsBattleStageKind27();
    // Pairs each text with the value in battle and the unit's own base value. The list is built
    // before the loop tests butai, hence the null check in every base entry.
    const std::array<SPair, 4> pairs = {{
        {12, GetWarUnitAttack(&record), butai != nullptr ? GetButaiAttackPower(butai, stage27 ? 1 : 0) : 0},
        {14, GetWarUnitTroopValue(&record), butai != nullptr ? GetButaiHeikaValue(butai, 0) : 0},
        {16, GetWarUnitAbility1(&record), butai != nullptr ? GetButaiAbility1(butai) : 0},
        {18, GetWarUnitAbility2(&record), butai != nullptr ? GetButaiAbility2(butai) : 0},
    }};
    for (const SPair& p : pairs) {
        if (butai == nullptr) {
            texts[p.text].Set("0", kPanelStyleValue);
            continue;
        }
        // The battle value is the one printed; the base value only helps to choose the colour.
        PanelsNumber(texts[p.text], "%u", p.battle, GetPanelValueStyle(p.battle, p.base));
    }
    texts[20].Set(tactic >= 0 && tactic < 300 ? GetTacticsName(tactic) : "", kPanelStyleValue);
    texts[22].Set(troopKind >= 0 && troopKind < 40 ? GetHeikaName(troopKind) : "", kPanelStyleValue);
    const int second = record.GetKindId2();
    texts[24].Set(second >= 0 && second < 40 ? GetHeikaName(second) : "", kPanelStyleValue);
    // Holds the counter, clamped to 0 to 180, followed by system text 599 cut to 20 bytes. A
    // counter of 200 reads as 180.
    char line[2 * kPanelTextBytes + 16];
    (void)std::snprintf(line, sizeof(line), "%d%s", butai != nullptr ? std::clamp(static_cast<int>(butai->counter), 0, 180) : 0,
                        PanelsCut(PanelsText(599), 20).data());
    texts[26].Set(line, kPanelStyleValue);
}

// ---------------------------------------------------------------------------------------------
// The camp panel

void CBattleJinBalloonInfoWin::Attach() {
    AttachAs(kPanelsUnitLayer, 84);
    PanelsPlaceBack(*this, background, 84);
    icon.x = 6;
    icon.y = 6;
    icon.width = 24;
    icon.height = 24;
    AddChild(&icon, layer);
    PlaceText(texts[0], -1, {32, 8, 40, 20}, false);
    PlaceText(texts[1], -1, {8, 32, 40, 20}, false);
    PlaceText(texts[2], -1, {138, 32, 40, 20}, true);
    PlaceText(texts[3], -1, {8, 56, 80, 20}, false);
    PlaceText(texts[4], -1, {90, 56, 88, 20}, true);
    PanelsPlaceBar(*this, bar);
    PanelsAddTexts(*this, texts.data(), texts.size());
    target = -1;
    SetVisible(false);
}

void CBattleJinBalloonInfoWin::Detach() {
    PanelsRemoveTexts(*this, texts.data(), texts.size());
    RemoveChild(&bar);
    RemoveChild(&icon);
    RemoveChild(&background);
    CCmnWindow::Close();
}

void CBattleJinBalloonInfoWin::Close() { SetVisible(false); }

void CBattleJinBalloonInfoWin::SetTarget(int camp, const std::array<float, 4>& at) {
    // Only negative camps are folded to -1 here; the upper bound is checked in Update.
    target = camp >= 0 ? camp : -1;
    position = at;
}

void CBattleJinBalloonInfoWin::Update() {
    if (target < 0 || target >= kBattleCamps) return;
    const int state = GetCampState(target);
    texts[0].Set(PanelsText(target <= 1 ? 727 : 726), kPanelStyleLabel);
    texts[1].Set(PanelsText(833), kPanelStyleLabel);
    // In state 3 a fixed text takes the place of the durability number, though the bar below is
    // still computed from the durability.
    if (state == 3) {
        texts[2].Set(PanelsText(723), kPanelStyleValue);
    } else {
        PanelsNumber(texts[2], "%d", GetCampDurability(target), kPanelStyleValue);
    }
    texts[3].Set(PanelsText(725), kPanelStyleLabel);
    // The bonus is kept in hundredths: 150 prints as "1.50", which then goes into system text 724
    // at its "%s".
    char bonus[16];
    (void)std::snprintf(bonus, sizeof(bonus), "%.02f", static_cast<double>(GetCampGarrisonBonus(target)) * 0.01);
    char line[kPanelTextBytes];
    InsertPanelValue(line, sizeof(line), PanelsText(724), bonus);
    texts[4].Set(line, kPanelStyleValue);
    // The icon by who holds the camp.
    const CWarUnit* player = FindPlayerWarUnit();
    if (state == 1 || state == 2) {
        const int holder = state - 1;
        // States 1 and 2 stand for sides 0 and 1, hence the minus one. State 2 with a player on
        // side 1 gives holder 1 and icon 0, the player's own. With no player unit, state 1 gives
        // icon 1 and state 2 gives icon 0.
        iconKind = player != nullptr ? (holder == player->side ? 0 : 1) : (state == 1 ? 1 : 0);
        mainCamp = target <= 1 ? 1 : 0;
    } else {
        // Any other state gets the neutral icon 2, without the main camp flag even for camps 0 and
        // 1.
        iconKind = 2;
        mainCamp = 0;
    }
    icon.kind = iconKind;
    icon.flag = mainCamp;
    const int full = PanelsHouseFull(target);
    // The test on full avoids a division by zero and shows an empty bar instead. 1250 of 5000 is
    // 0.25, which fills just the last tier, to 0.75.
    SetThreeTierBar(full > 0 ? static_cast<float>(GetCampDurability(target)) / static_cast<float>(full) : 0.0f, bar.fractions);
}

// ---------------------------------------------------------------------------------------------
// The gate and siege-weapon panels

void CBattleObjectPanelWin::AttachObject(int titleWidth) {
    // No background child is added here: Draw paints the frame and the icon itself. The title's
    // width is the one measure that the caller chooses.
    AttachAs(kPanelsObjectLayer, 60);
    PlaceText(texts[0], -1, {32, 8, titleWidth, 20}, false);
    PlaceText(texts[1], -1, {8, 32, 40, 20}, false);
    PlaceText(texts[2], -1, {138, 32, 40, 20}, true);
    PanelsPlaceBar(*this, bar);
    PanelsAddTexts(*this, texts.data(), texts.size());
    target = -1;
    SetVisible(false);
}

void CBattleObjectPanelWin::Detach() {
    PanelsRemoveTexts(*this, texts.data(), texts.size());
    RemoveChild(&bar);
    CCmnWindow::Close();
}

void CBattleObjectPanelWin::Close() { SetVisible(false); }

void CBattleObjectPanelWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetBalloonFrame(&frame, at, {static_cast<float>(kPanelWidth), static_cast<float>(height)});
    const int sprite = IconSprite();
    const SPrimPoint place = IconPlace();
    // An IconSprite below 0 means there is no icon to show; it is hidden just as after a failed
    // paint.
    if (sprite < 0 || !PaintSprite(&icon, static_cast<RSC_SPRITE_ID>(sprite), {at.x + place.x, at.y + place.y})) icon.SetHidden(true);
    // The frame is queued ahead of the icon that stands on it.
    QueueControlPrims(&frame);
    QueueControlPrims(&icon);
}

int CBattleGateBalloonInfoWin::IconSprite() const {
    const CWarUnit* player = FindPlayerWarUnit();
    // With no player unit found, the icon is the same as for a player on side 1.
    return player != nullptr && player->side == 0 ? 1729 : 1730;
}

int CBattleHeikiBalloonInfoWin::IconSprite() const {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr || target < 0 || target >= 25 || !weapons->IsPlaced(target)) return -1;
    const int level = weapons->GetGrade(target);
    // Turns the grade into an icon step from 0 to 2: grades 0 and 1 give 0, grade 2 gives 1, grade
    // 3 and above give 2.
    return GetBattleHeikiIconSprite(weapons->GetKind(target), level == 0 ? 0 : std::min(level, 3) - 1);
}

void CBattleGateBalloonInfoWin::Update() {
    if (target < 0 || target > 3) return;
    texts[0].Set(PanelsText(1532), kPanelStyleLabel);
    texts[1].Set(PanelsText(833), kPanelStyleLabel);
    // A negative durability is raised to 0, which keeps both the number and the bar from going
    // below empty.
    const int durability = std::max(GetGatePartDurability(target), 0);
    PanelsNumber(texts[2], "%d", durability, kPanelStyleValue);
    const int full = GetGatePartMaxDurability(target);
    SetThreeTierBar(full > 0 ? static_cast<float>(durability) / static_cast<float>(full) : 0.0f, bar.fractions);
}

void CBattleHeikiBalloonInfoWin::Update() {
    if (target < 0 || target >= 25) return;
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    // Without a manager the panel still fills in: the kind is -1 and gives an empty name, and the
    // durability of 0 gives an empty bar.
    const int kind = weapons != nullptr ? weapons->GetKind(target) : -1;
    const int level = weapons != nullptr ? weapons->GetGrade(target) : 0;
    // The name and system text 698 are cut to 16 and 10 bytes before joining, so at most 26 bytes
    // stand ahead of the level number. The cut copies are temporaries that live until snprintf
    // returns, so their data must not be kept beyond that call.
    char title[3 * kPanelTextBytes];
    (void)std::snprintf(title, sizeof(title), "%s%s%u", PanelsCut(kind >= 0 && kind < 40 ? GetHeikaName(kind) : "", 16).data(),
                        PanelsCut(PanelsText(698), 10).data(), static_cast<unsigned>(GetHeikiPanelLevel(level)));
    texts[0].Set(title, kPanelStyleLabel);
    texts[1].Set(PanelsText(833), kPanelStyleLabel);
    const int durability = weapons != nullptr ? weapons->GetDurability(target) : 0;
    PanelsNumber(texts[2], "%d", durability, kPanelStyleValue);
    const int full = weapons != nullptr ? weapons->GetMaxDurability(target) : 0;
    SetThreeTierBar(full > 0 ? static_cast<float>(durability) / static_cast<float>(full) : 0.0f, bar.fractions);
}
