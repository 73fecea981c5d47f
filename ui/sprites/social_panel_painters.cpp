/*
 * Fills the retained prims of the relationship screen's panels and of the cut-in backdrop from the
 * game's records. The panel painters take a prim struct and a corner position, look up the
 * officers they need and write sprites, texts and colours at fixed offsets from that corner. Prims
 * keep their state from one call to the next, so a branch with nothing to draw has to hide its
 * prims, or an earlier officer's data would stay on screen. Without a station table a painter
 * hides its prims and returns. Strings go through Text and Number, and sprites with a given size
 * through PanelOver.
 */
#include "ui/sprites/social_panel_painters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/kizuna.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/record_ids.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr float kPanelPi = std::numbers::pi_v<float>;
// These are slot numbers handed to the text layout, not packed colours; kGrey below is a packed
// ARGB value written straight to a prim.
constexpr int kLabel = 6;
constexpr int kValue = 7;
constexpr int kOff = 12;
constexpr int kCapped = 1;
constexpr int kEdge = 18;
constexpr std::uint32_t kGrey = 0xFF7F7F7Fu;

// The prim is shown before the sprite is set, because SetPrimSpriteRect hides it again when the id
// has no station. In the other order a failed lookup would leave a visible prim with its old
// sprite.
void PanelOver(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& position, const SPrimPoint& size) {
    prim->SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, prim, id, position, size);
}

// Clears the record as well as hiding the prim, so that code reading text and colour does not find
// the last string of a row that is no longer shown. A colour of -1 means no slot.
void HideText(SSocialText* t) {
    t->prim.SetHidden(true);
    t->text.clear();
    t->colour = -1;
}

// A 20 x 20 text with outline slot 18; kept on the record even while no font is
// loaded.
void Text(SSocialText* t, const char* text, float x, float y, int colour, int anchor = kAnchorTopLeft) {
    // A null string is recorded as an empty one, so t->text can be read at any time.
    t->text = text != nullptr ? text : "";
    t->colour = colour;
    t->prim.SetHidden(false);
    CTextLayout* layout = GetTextLayout();
    // Without a layout the record and the hidden flag are already updated, but no glyphs are laid
    // out on the prim.
    if (layout == nullptr) return;
    layout->Init(x, y, 20.0f, 20.0f, colour, kEdge);
    layout->anchor = anchor;
    (void)layout->Draw(&t->prim, t->text.c_str(), 0.0f);
}

void Number(SSocialText* t, int value, float x, float y, int colour, int anchor) {
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // hold any int.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    Text(t, text, x, y, colour, anchor);
}

void HideFlag(SForceFlagPrims* flag) { HidePrims(&flag->flag, &flag->label); }

// The flag of the officer's corps' force. False when the corps has no force:
// the painter stops.
bool CorpsFlag(SForceFlagPrims* flag, const CBushou* officer, const SPrimPoint& at) {
    const CGundan* corps = FindGundan(officer->GetGundanId());
    // An officer without a corps still counts as paintable: the flag is hidden and true lets the
    // caller go on. Only a corps whose force id is out of range makes the caller stop.
    if (corps == nullptr) {
        HideFlag(flag);
        return true;
    }
    DrawForceFlagById(corps->forceId, flag, at);
    return corps->forceId < CForce::kCount;
}

// Returns null when the officer's city id finds no city; both callers then hide the city text.
const char* CityName(const CBushou* officer) {
    const CCity* city = FindCity(officer->GetCityId());
    return city != nullptr ? city->GetName() : nullptr;
}

}  // namespace

// --- header ---

namespace {

void HideHeader(SSocialHeaderPrims* p) {
    p->back.SetHidden(true);
    HideFlag(&p->flag);
    HideText(&p->name);
    HideText(&p->city);
    HideText(&p->totalLabel);
    HideText(&p->total);
}

}  // namespace

void DrawSocialHeader(SSocialHeaderPrims* p, int officerId, const SPrimPoint& at) {
    // The range test comes before the lookup, so an id such as -1 never reaches FindBushou and
    // ends in the same hidden state as a missing officer.
    const CBushou* officer = officerId >= 0 && officerId < CBushou::kCount ? FindBushou(officerId) : nullptr;
    if (NoStationTable() || officer == nullptr) return HideHeader(p);
    (void)PaintSprite(&p->back, 1953, {at.x, at.y + 22.0f});
    // On a corps without a force the back stays painted and the flag stays as CorpsFlag left it;
    // just the four texts are hidden, since they may still hold the previous officer.
    if (!CorpsFlag(&p->flag, officer, {at.x + 55.0f, at.y + 23.0f})) {
        HideText(&p->name);
        HideText(&p->city);
        HideText(&p->totalLabel);
        HideText(&p->total);
        return;
    }
    Text(&p->name, officer->GetFullName(), at.x + 79.0f, at.y + 25.0f, kValue);
    if (const char* city = CityName(officer)) {
        Text(&p->city, city, at.x + 169.0f, at.y + 25.0f, kValue);
    } else {
        HideText(&p->city);
    }
    Text(&p->totalLabel, GetSystemText(699), at.x + 79.0f, at.y + 50.0f, kLabel);
    // Anchored at its right end, so a longer total grows to the left and stays inside the panel.
    Number(&p->total, officer->GetIntimacyTotal(), at.x + 209.0f, at.y + 50.0f, kValue, kAnchorTopRight);
}

// --- balloon ---

bool IsSocialIntimacyAtCap(int intimacy, int bondId) {
    // The cap depends on the bond, and 100 counts as capped whatever the bond is. An intimacy of
    // 85 is at the cap without a bond but not with one; 92 is at the cap with a bond of grade 0
    // but not with one of grade 1.
    if (intimacy >= 100) return true;
    if (bondId < 0 || bondId >= CKizuna::kCount) return intimacy >= 80;
    const CKizuna& bond = GetGameData().kizunas[static_cast<std::size_t>(bondId)];
    return bond.bondGrade == 0 && intimacy >= 90;
}

// Also the path DrawSocialBalloon takes when there is no station table or no officer to show; the
// texts' records are emptied along with the prims.
void HideSocialBalloon(SSocialBalloonPrims* p) {
    HidePrims(&p->back.glass, &p->back.frame, &p->skillPlate, &p->separator);
    HideFlag(&p->flag);
    for (CPrimSprt& m : p->timerMarks) m.SetHidden(true);
    for (SSocialText& t : p->texts) HideText(&t);
}

namespace {

// One of the two intimacy rows, both naming the focused officer: the reader's
// intimacy toward the other of the pair.
void IntimacyRow(SSocialBalloonPrims* p, int label, int value, int format, const CBushou* focus, bool sameOrNone,
                 const CBushou* reader, int otherId, int bondId, const SPrimPoint& at, float y) {
    SSocialText* l = &p->texts[label];
    SSocialText* v = &p->texts[value];
    // This test must stay ahead of any use of reader: the second row passes the focused officer as
    // reader too, so both are null together when nobody is in focus.
    if (focus == nullptr) {
        Text(l, GetSystemText(710), at.x + 128.0f, at.y + y, kLabel, kAnchorTopRight);
        Text(v, GetSystemText(704), at.x + 188.0f, at.y + y, kValue, kAnchorTopRight);
        return;
    }
    // The officer's name is only ever an argument: a name can hold no conversion
    // of its own.
    char text[128];
    (void)FormatDataText(text, sizeof text, GetSystemText(format), {focus->GetFullName()});
    // With the shown officer as the focus there is no pair to read. The label still names the
    // officer, but the value is the fixed text 704 and GetIntimacy is not called.
    if (sameOrNone) {
        Text(l, text, at.x + 128.0f, at.y + y, kLabel, kAnchorTopRight);
        Text(v, GetSystemText(704), at.x + 188.0f, at.y + y, kValue, kAnchorTopRight);
        return;
    }
    const int intimacy = reader->GetIntimacy(otherId);
    // Label and value switch to the capped slot together, so the whole row changes colour.
    const bool capped = IsSocialIntimacyAtCap(intimacy, bondId);
    Text(l, text, at.x + 128.0f, at.y + y, capped ? kCapped : kLabel, kAnchorTopRight);
    Number(v, intimacy, at.x + 188.0f, at.y + y, capped ? kCapped : kValue, kAnchorTopRight);
}

}  // namespace

// The shown officer decides whether anything is drawn. The focus and the viewer are optional: an
// id out of range resolves to null and the rows that depend on it fall back to fixed texts.
void DrawSocialBalloon(SSocialBalloonPrims* p, int shownId, int focusId, int viewerId, const SPrimPoint& at) {
    const CBushou* s = shownId >= 0 && shownId < CBushou::kCount ? FindBushou(shownId) : nullptr;
    if (NoStationTable() || s == nullptr) return HideSocialBalloon(p);
    const CBushou* f = focusId >= 0 && focusId < CBushou::kCount ? FindBushou(focusId) : nullptr;
    SetCommonWinBack(&p->back, at, {196.0f, 398.0f}, false);
    // As in the header, a corps without a force ends the painting early. The window back and the
    // flag are left alone, and everything below them is hidden so that no row of an earlier
    // officer remains.
    if (!CorpsFlag(&p->flag, s, {at.x + 8.0f, at.y + 6.0f})) {
        HidePrims(&p->skillPlate, &p->separator);
        for (CPrimSprt& m : p->timerMarks) m.SetHidden(true);
        for (SSocialText& t : p->texts) HideText(&t);
        return;
    }
    SSocialText* t = p->texts;
    const auto label = [&](int i, int text, float dx, float y) {
        Text(&t[i], GetSystemText(text), at.x + dx, at.y + y, kLabel);
    };
    const auto ability = [&](int i, int n, float dx, float y) {
        // The shown ability is held to 1-100 whatever the getter returns: 0 reads as 1 and 130 as
        // 100. The officer's record is not changed.
        Number(&t[i], std::clamp(s->GetAbility(n), 1, 100), at.x + dx, at.y + y, kValue, kAnchorTopRight);
    };

    Text(&t[kBalloonName], s->GetFullName(), at.x + 32.0f, at.y + 8.0f, kValue);
    if (const char* city = CityName(s)) {
        Text(&t[kBalloonCity], city, at.x + 128.0f, at.y + 8.0f, kValue);
    } else {
        HideText(&t[kBalloonCity]);
    }
    label(kBalloonAbilityLabel0, 551, 8.0f, 32.0f);
    label(kBalloonAbilityLabel1, 552, 110.0f, 32.0f);
    ability(kBalloonAbility0, 0, 86.0f, 32.0f);
    ability(kBalloonAbility1, 1, 188.0f, 32.0f);
    label(kBalloonAbilityLabel2, 537, 8.0f, 56.0f);
    label(kBalloonAbilityLabel3, 553, 110.0f, 56.0f);
    ability(kBalloonAbility2, 2, 86.0f, 56.0f);
    ability(kBalloonAbility3, 3, 188.0f, 56.0f);
    label(kBalloonRelationsTitle, 700, 8.0f, 84.0f);
    label(kBalloonTotalLabel, 699, 8.0f, 134.0f);
    Number(&t[kBalloonTotal], s->GetIntimacyTotal(), at.x + 188.0f, at.y + 134.0f, kValue, kAnchorTopRight);

    label(kBalloonSkillLabel, 873, 8.0f, 158.0f);
    const int skill = s->profileCodeD;
    // Codes from 30 up mean no skill: the plate takes icon variant 6 and the name is recorded as
    // an empty string in the off colour, so GetSkillName is only asked for codes below 30.
    const bool hasSkill = skill < 30;
    // The plate is as wide as twice its distance to the skill name's centre.
    SetNumberedIconSprite(&p->skillPlate, {at.x + 128.0f, at.y + 156.0f}, 60.0f, hasSkill ? 1 : 6, 1.0f, 1.0f);
    Text(&t[kBalloonSkill], hasSkill ? GetSkillName(skill) : "", at.x + 158.0f, at.y + 158.0f, hasSkill ? kValue : kOff,
         kAnchorTopCentre);

    SetPanelFrame(&p->separator, {at.x + 4.0f, at.y + 182.0f}, 188.0f);
    label(kBalloonKnownLabel, 899, 8.0f, 188.0f);
    const CBushou* v = viewerId >= 0 && viewerId < CBushou::kCount ? FindBushou(viewerId) : nullptr;
    // Since s is not null here, a missing viewer cannot match the first test, and the second
    // checks v before using it. Viewing oneself gives text 704, a known officer 1235, and an
    // unknown one or a missing viewer 1234.
    const int known = v == s ? 704 : v != nullptr && v->KnowsBushou(shownId) ? 1235 : 1234;
    Text(&t[kBalloonKnown], GetSystemText(known), at.x + 148.0f, at.y + 188.0f, kValue, kAnchorTopRight);

    label(kBalloonTimersLabel, 706, 8.0f, 216.0f);
    // One index picks the flag, sprite 1932 + i, text 882 + i and the mark's place, so the order
    // A, D, C, B must be kept; sorting the calls would light the wrong marks.
    const bool timers[4] = {IsPlayerTimerActiveA(s), IsPlayerTimerActiveD(s), IsPlayerTimerActiveC(s),
                            IsPlayerTimerActiveB(s)};
    static constexpr float kMarkX[4] = {52.0f, 120.0f, 52.0f, 120.0f};
    static constexpr float kMarkY[4] = {214.0f, 214.0f, 238.0f, 238.0f};
    for (int i = 0; i < 4; ++i) {
        (void)PaintSprite(&p->timerMarks[i], timers[i] ? 1932 + i : 1936, {at.x + kMarkX[i], at.y + kMarkY[i]});
        Text(&t[kBalloonTimer0 + i], GetSystemText(882 + i), at.x + kMarkX[i] + 34.0f, at.y + kMarkY[i] + 2.0f,
             timers[i] ? kValue : kOff, kAnchorTopCentre);
    }

    label(kBalloonFocusTitle, 701, 8.0f, 270.0f);
    const bool sameOrNone = f == nullptr || f == s;
    // With no focus the id stays -1, which fails the range test further down, so both bond rows
    // show text 704.
    const int bondId = f != nullptr ? GetBushouKizunaId(s, f) : -1;
    // Intimacy is read in one direction per row: first what the shown officer holds toward the
    // focus, then what the focus holds toward the shown officer. Both are judged against the same
    // bond's cap.
    IntimacyRow(p, kBalloonTowardLabel, kBalloonToward, 702, f, sameOrNone, s, focusId, bondId, at, 294.0f);
    IntimacyRow(p, kBalloonFromLabel, kBalloonFrom, 703, f, sameOrNone, f, shownId, bondId, at, 318.0f);

    label(kBalloonBondLabel, 705, 8.0f, 346.0f);
    label(kBalloonBondKindLabel, 698, 128.0f, 370.0f);
    const bool bond = bondId >= 0 && bondId < CKizuna::kCount;
    if (bond) {
        const CKizuna& k = GetGameData().kizunas[static_cast<std::size_t>(bondId)];
        Text(&t[kBalloonBond], k.GetName(), at.x + 188.0f, at.y + 346.0f, kValue, kAnchorTopRight);
        // Grades are stored from 0 and shown from 1, so grade 0 reads as 1.
        Number(&t[kBalloonBondKind], k.bondGrade + 1, at.x + 188.0f, at.y + 370.0f, kValue, kAnchorTopRight);
    } else {
        Text(&t[kBalloonBond], GetSystemText(704), at.x + 188.0f, at.y + 346.0f, kValue, kAnchorTopRight);
        Text(&t[kBalloonBondKind], GetSystemText(704), at.x + 188.0f, at.y + 370.0f, kValue, kAnchorTopRight);
    }
}

// --- speech bubble ---

namespace {

// Draws one frame of a burst that starts at counter value from and lasts span counts. The size
// eases from 0 to 144 pixels while the alpha falls from 255 to 0. With from 12, span 38 and a 31,
// step is 19, s is about 0.44, half about 21 pixels and alpha 128.
void Burst(CPrimSprt* prim, const SPrimPoint& centre, int from, int span, int a) {
    const int step = a - from;
    const float s = (1.0f - std::cos(static_cast<float>(step) / static_cast<float>(span) * kPanelPi / 2.0f)) * 1.5f;
    const float half = 48.0f * s;
    PanelOver(prim, 1938, {centre.x - half, centre.y - half}, {half * 2.0f, half * 2.0f});
    prim->SetBlendIndex(kBlendAdditive);
    prim->SetScaleMode(2);
    // The product is taken before the division: in whole numbers step / span alone would be 0
    // until the last count, and the burst would not fade.
    const int alpha = 255 - 255 * step / span;
    prim->colour = WithAlpha(prim->colour, static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)));
}

}  // namespace

void DrawSocialFukidashi(SSocialFukidashiPrims* p, const char* text, bool speaking, int a, const SPrimPoint& at) {
    if (NoStationTable()) {
        HidePrims(&p->bubble, &p->icon, &p->bursts[0], &p->bursts[1]);
        return HideText(&p->text);
    }
    (void)PaintStretch3(&p->bubble, 288, at, {speaking ? 238.0f : 208.0f, GetSpriteSize(288).y}, 8.0f, 8.0f, 8.0f,
                        true);
    // A speaking bubble is 30 pixels wider and its text starts 30 pixels further right, which
    // leaves room for the icon at the left.
    Text(&p->text, text, at.x + (speaking ? 34.0f : 4.0f), at.y + 4.0f, 9);
    if (!speaking) return HidePrims(&p->icon, &p->bursts[0], &p->bursts[1]);
    (void)PaintSprite(&p->icon, 1982, {at.x + 3.0f, at.y + 12.0f});
    const SPrimPoint centre{at.x + 17.0f, at.y + 26.0f};
    // The first burst ends at 50, where step equals span and alpha reaches 0, so hiding it from 51
    // on causes no visible jump.
    if (a > 50) {
        p->bursts[0].SetHidden(true);
    } else if (a >= 12) {
        Burst(&p->bursts[0], centre, 12, 38, a);
    }
    // The second prim serves two bursts, at 0-40 and 60-100, and is hidden between and after them.
    // A negative counter is drawn as 0, a box of no size.
    if (a <= 40) {
        Burst(&p->bursts[1], centre, 0, 40, std::max(a, 0));
    } else if (a >= 60 && a <= 100) {
        Burst(&p->bursts[1], centre, 60, 40, a);
    } else {
        p->bursts[1].SetHidden(true);
    }
}

// --- shortcut button ---

int GetSocialShortcutColumn(int state) {
    // State 5 shares column 1 with state 1, but DrawSocialShortcut greys its portrait as it does
    // for state 3. States 3 and 4 and any unknown value use column 0.
    switch (state) {
        case 1:
        case 5:
            return 1;
        case 2:
            return 2;
        default:
            return 0;
    }
}

void DrawSocialShortcut(SSocialShortcutPrims* p, int slot, int officerId, int state, const SPrimPoint& at) {
    if (NoStationTable()) {
        HidePrims(&p->base, &p->state, &p->mask, &p->portrait);
        return HideText(&p->number);
    }
    // As an unsigned value a negative id becomes very large, so the single test against kCount
    // below also treats -1 as an empty slot.
    const auto id = static_cast<std::uint32_t>(officerId);
    const bool player = IsPlayerBushou(id);
    (void)PaintSprite(&p->base, player ? 1975 : 1974, at);
    const int column = GetSocialShortcutColumn(state);
    // The column is added to the first sprite of the player's or the other officers' set: state 2
    // gives 1978 for the player and 1970 for another officer.
    if (PaintSprite(&p->state, (player ? 1976 : 1968) + column, at)) p->state.SetBlendIndex(kBlendAdditive);
    if (id >= CBushou::kCount) {
        HidePrims(&p->mask, &p->portrait);
        Number(&p->number, slot + 1, at.x + 20.0f, at.y + 20.0f, kValue, kAnchorCentre);
        return;
    }
    HideText(&p->number);
    const float side = player ? 48.0f : 32.0f;
    const SPrimPoint box{at.x + 4.0f, at.y + 4.0f};
    // The mask and the portrait share one box. The mask writes the destination alpha and the
    // portrait is blended by it, so moving or resizing only one of them would cut the face in the
    // wrong place.
    PanelOver(&p->mask, player ? 1973 : 1972, box, {side, side});
    p->mask.SetBlendIndex(kBlendMaskWrite);
    const bool face = DrawBushouFace(&p->portrait, GetBushouKaoIdById(id, 1), box, {side, side});
    p->portrait.SetHidden(!face);
    p->portrait.SetBlendIndex(kBlendMasked);
    // Written on each call for an officer, so the grey of state 3 or 5 does not linger once the
    // state changes.
    p->portrait.colour = state == 3 || state == 5 ? kGrey : 0xFFFFFFFFu;
}

// --- legend ---

const SSocialLegendCell g_SocialLegendCells[kSocialLegendCellCount] = {
    {0, 0, 156, 308},  {0, 0, 156, 308},                                           // the window
    {8, 8, 40, 20},    {48, 5, 26, 26},    {88, 8, 40, 20},   {128, 5, 26, 26},    // labels and icons
    {8, 32, 40, 20},   {48, 29, 26, 26},   {88, 32, 40, 20},  {128, 29, 26, 26},   //
    {4, 59, 148, 4},                                                               // separator
    {8, 68, 80, 20},   {106, 62, 32, 32},  {8, 92, 80, 20},   {106, 86, 32, 32},   // link labels, samples
    {8, 116, 80, 20},  {106, 110, 32, 32}, {8, 140, 80, 20},  {106, 134, 32, 32},  //
    {8, 164, 80, 20},  {106, 158, 32, 32}, {8, 188, 80, 20},  {106, 182, 32, 32},  //
    {8, 212, 80, 20},  {106, 206, 32, 32},                                         //
    {4, 237, 148, 4},                                                              // separator
    {58, 242, 40, 20}, {62, 266, 32, 32},  {62, 266, 32, 32}, {18, 280, 40, 20},   // marks and labels
    {62, 266, 32, 32}, {98, 280, 40, 20},  {62, 266, 32, 32},
};

namespace {

// Cells are stored relative to the window's corner. The legend addresses them by index, so
// inserting a row in the table shifts the cell numbers used in DrawSocialLegend.
SPrimPoint CellAt(const SPrimPoint& at, int cell) {
    return {at.x + g_SocialLegendCells[cell].x, at.y + g_SocialLegendCells[cell].y};
}

SPrimPoint CellSize(int cell) { return {g_SocialLegendCells[cell].width, g_SocialLegendCells[cell].height}; }

void OverCell(CPrimSprt* prim, RSC_SPRITE_ID id, const SPrimPoint& at, int cell) {
    PanelOver(prim, id, CellAt(at, cell), CellSize(cell));
    prim->SetScaleMode(2);
}

}  // namespace

void DrawSocialLegend(SSocialLegendPrims* p, const SPrimPoint& at) {
    if (NoStationTable()) {
        HidePrims(&p->back.glass, &p->back.frame, &p->separators[0], &p->separators[1], &p->markBase);
        for (int i = 0; i < 4; ++i) {
            HideText(&p->timerLabels[i]);
            p->timerIcons[i].SetHidden(true);
        }
        for (int i = 0; i < 7; ++i) {
            HideText(&p->linkLabels[i]);
            p->linkSamples[i].SetHidden(true);
        }
        for (int i = 0; i < 3; ++i) {
            HideText(&p->markLabels[i]);
            p->marks[i].SetHidden(true);
        }
        return;
    }
    const auto label = [&](SSocialText* t, int text, int cell) {
        const SPrimPoint c = CellAt(at, cell);
        Text(t, GetSystemText(text), c.x, c.y, kLabel);
    };
    SetCommonWinBack(&p->back, at, CellSize(0), false);
    // The third and fourth entries are swapped in both arrays, so each text keeps its icon; the
    // balloon runs through the same four texts in plain ascending order.
    static constexpr int kTimerTexts[4] = {882, 883, 885, 884};
    static constexpr RSC_SPRITE_ID kTimerIcons[4] = {1985, 1986, 1988, 1987};
    // Labels and icons alternate in the table from cell 2: i = 2 takes cells 6 and 7, the left
    // pair of the second row.
    for (int i = 0; i < 4; ++i) {
        label(&p->timerLabels[i], kTimerTexts[i], 2 + 2 * i);
        OverCell(&p->timerIcons[i], kTimerIcons[i], at, 3 + 2 * i);
    }
    SetPanelFrame(&p->separators[0], CellAt(at, 10), g_SocialLegendCells[10].width);
    static constexpr int kLinkTexts[7] = {1739, 1740, 1741, 1459, 586, 585, 1679};
    static constexpr RSC_SPRITE_ID kLinkSamples[7] = {1959, 1958, 1960, 1954, 1955, 1956, 1957};
    // The same alternation starts at cell 11, after the separator in cell 10, and ends with cells
    // 23 and 24 for i = 6.
    for (int i = 0; i < 7; ++i) {
        label(&p->linkLabels[i], kLinkTexts[i], 11 + 2 * i);
        OverCell(&p->linkSamples[i], kLinkSamples[i], at, 12 + 2 * i);
        p->linkSamples[i].SetBlendIndex(kBlendAdditive);
    }
    SetPanelFrame(&p->separators[1], CellAt(at, 25), g_SocialLegendCells[25].width);
    static constexpr int kMarkTexts[3] = {893, 897, 895};
    static constexpr int kMarkLabelCells[3] = {26, 29, 31};
    static constexpr RSC_SPRITE_ID kMarks[3] = {1927, 1930, 1929};
    static constexpr int kMarkCells[3] = {28, 30, 32};
    // The base and the three marks use cells with the same rectangle, so they lie on top of one
    // another; their labels stand above, to the left and to the right of that spot.
    OverCell(&p->markBase, 1931, at, 27);
    for (int i = 0; i < 3; ++i) {
        label(&p->markLabels[i], kMarkTexts[i], kMarkLabelCells[i]);
        OverCell(&p->marks[i], kMarks[i], at, kMarkCells[i]);
    }
}

// --- screen bars and the cut-in backdrop ---

void SetSocialScreenBars(SSocialScreenBarPrims* p) {
    if (NoStationTable()) return HidePrims(&p->bottom, &p->top);
    // The size is read at the time of the call and stored in the prims' boxes, so the bars have to
    // be set again after the screen size changes. At a height of 1080 the bottom bar starts at
    // 960.
    const auto w = static_cast<float>(GetScreenWidth());
    const auto h = static_cast<float>(GetScreenHeight());
    (void)PaintStretch3(&p->bottom, 1946, {0.0f, h - 120.0f}, {w, GetSpriteSize(1946).y}, 4.0f, 4.0f, 4.0f, true);
    (void)PaintStretch3(&p->top, 1947, {0.0f, 0.0f}, {w, GetSpriteSize(1947).y}, 4.0f, 4.0f, 4.0f, true);
}

// Stretches one sprite over the whole screen at its present size. The depth is the caller's choice
// and is left unchanged when there is no station table.
void SetCutInScreenBack(CPrimSprt* prim, float depth) {
    if (NoStationTable()) return HidePrims(prim);
    PanelOver(prim, 1937, {0.0f, 0.0f}, {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())});
    prim->depth = depth;
}
