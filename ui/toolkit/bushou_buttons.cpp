/*
 * Lays out the officer cards. The base Draw puts position, scale, alpha and colours into a card
 * record, hides the optional prims, calls the kind's DrawLines to fill the ones it needs, and
 * queues the whole prim block at once. Kinds build their lines from shared helpers such as Name,
 * Row and Centre, which end in Text; Text also notes the string and colour in shown. Coordinates
 * passed to the helpers are unscaled card units, to which the helpers apply the card's origin and
 * scale.
 */
#include "ui/toolkit/bushou_buttons.h"

#include <cstdio>

#include "data/bushou.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/plate_painters.h"
#include "ui/toolkit/text_label.h"

const std::int32_t g_BushouButtonColumnTable[kBushouColumnKinds] = {30, 31, 32, 33, 26, 27, 28, 29};

namespace {

constexpr int kLastOfficer = 1299;
constexpr int kTextRowC = 12;  // the first entries of rows C and D of the text style map
constexpr int kTextRowD = 18;
constexpr int kEdgeSlot = 18;
constexpr float kGlyph = 20.0f;
constexpr float kLine1 = 94.0f;
constexpr float kLine2 = 118.0f;
constexpr int kNoColumn = 189;  // a column past the table: an empty cell
constexpr int kFlagColumn = 140;
constexpr std::uint32_t kVeilColour = 0xC0000000u;  // black, alpha 192
constexpr int kLastLetter = 3159;
constexpr int kKeyRetainerSkills = 20;

bool IsOfficerId(int id) { return id >= 0 && id <= kLastOfficer; }

// A kind outside the table yields a column that shows as an empty cell, so a bad kind never
// indexes past the eight entries.
int ColumnOfKind(int kind) {
    return kind >= 0 && kind < kBushouColumnKinds ? g_BushouButtonColumnTable[kind] : kNoColumn;
}

// Truncates to a byte: 1.0 gives 255 and the shrunk card's 0.4 gives 102.
std::uint32_t AlphaByte(float a) { return static_cast<std::uint32_t>(a * 255.0f); }

}  // namespace

SListCard GetListCardLook(const CHScrollButtonBase& button, bool fullSize) {
    const SViewPoint at = GetAbsolutePosition(button);
    SListCard c;
    c.x = static_cast<float>(at.x);
    c.y = static_cast<float>(at.y);
    if (fullSize) {
        c.state = button.GetVisualState();
    } else {
        c.s = 0.7f;
        c.a = 0.4f;
        c.state = button.IsMarked() ? kButtonPressed : kButtonNormal;
    }
    // Row C starts at 12 and row D at 18, so states 0 to 5 stay within a row; state 2 reads
    // entries 14 and 20.
    c.caption = g_TextStyleColorMap[kTextRowC + c.state];
    c.value = g_TextStyleColorMap[kTextRowD + c.state];
    return c;
}

void SetCardVeil(CPrimSprt* veil, bool enabled, float x, float y, int w, int h) {
    if (enabled) return veil->SetHidden(true);
    // No texture: the veil must not sample whatever picture was bound last.
    veil->texture = nullptr;
    veil->SetPixelIndex(kPixelIndexUntextured);
    veil->SetBox({x, y}, {static_cast<float>(w), static_cast<float>(h)});
    veil->colour = kVeilColour;
    veil->SetHidden(false);
}

void SetCardTextAlpha(CPrimFont* prim, std::uint32_t alpha) {
    // Text calls this after the layout has run, since the alpha is written over colours already in
    // the glyph records. With no records there is nothing to fade.
    if (prim->records == nullptr) return;
    for (std::uint32_t i = 0; i < prim->count; ++i) {
        prim->records[i].textColour = WithAlpha(prim->records[i].textColour, alpha);
        prim->records[i].edgeColour = WithAlpha(prim->records[i].edgeColour, alpha);
    }
}

// ---------------------------------------------------------------------------------------------
// The common frame

bool CBushouButtonBase::HasSomethingToDraw() const { return IsOfficerId(bushouId); }

void CBushouButtonBase::Draw() {
    if (!IsVisible() || !HasSomethingToDraw()) return;
    const int full = FullHeight();
    const SCard c = GetListCardLook(*this, width == kBushouCardWidth && height == full);
    const float s = c.s;

    const bool face = DrawBushouFace(&prims.portrait, GetBushouKaoIdById(static_cast<std::uint32_t>(bushouId), 1),
                                     {c.x + 4.0f * s, c.y + 4.0f * s}, {80.0f * s, 60.0f * s});
    prims.portrait.SetHidden(!face);
    if (face) prims.portrait.colour = WithAlpha(prims.portrait.colour, AlphaByte(c.a));

    SetCardVeil(&prims.veil, IsEnabled(), c.x, c.y, width, height);

    // The prims outlive the frame, so whatever DrawLines does not set must be hidden first, or a
    // line from an earlier officer or branch would still show. This has to run before DrawLines,
    // which unhides what it uses.
    HidePrims(&prims.name, &prims.skillPlate, &prims.skillText, &prims.iconPlate);
    for (SShownText& t : shown) t = SShownText{};
    for (SLinePrims& line : prims.lines) HidePrims(&line.caption, &line.value, &line.centre);
    for (SForceFlagPrims& flag : prims.flags) HidePrims(&flag.flag, &flag.label);
    DrawLines(c);

    // The plate is sized from the full card, not from the control's rectangle: at scale 0.7 it is
    // 61.6 wide. The veil above takes the rectangle itself.
    SetBushouButtonBack(&prims.plate, {c.x, c.y}, {kBushouCardWidth * s, static_cast<float>(full) * s}, c.state, c.a);
    SetBushouButtonMark(&prims.markSprite, {c.x + 51.0f * s, c.y + s}, mark, s, c.a);
    if (IsMarked()) {
        SetBushouButtonFrame(&prims.frame, {c.x, c.y - 4.0f * s}, s, c.a);
    } else {
        prims.frame.SetHidden(true);
    }
    // The range starts at plate.face and spans the whole struct, so plate must stay the first
    // member with face at its start. Following the member order, the veil covers the portrait and
    // texts but lies under the mark and the frame.
    QueueRange(&prims.plate.face, sizeof(prims));
}

void CBushouButtonBase::Text(CPrimFont* prim, const char* text, float lx, float ly, int anchor, int colour,
                             const SCard& card) {
    CPrimFont* const all[kTextPrims] = {&prims.name,           &prims.lines[0].caption, &prims.lines[0].value,
                                        &prims.lines[0].centre, &prims.lines[1].caption, &prims.lines[1].value,
                                        &prims.lines[1].centre};
    // The prim is matched by address to its place in shown. The string is copied, so the entry
    // stays valid after a caller's local buffer is gone. A null text leaves an empty entry and,
    // below, a hidden prim.
    for (int i = 0; i < kTextPrims; ++i) {
        if (all[i] == prim) shown[i] = {text == nullptr ? std::string() : std::string(text), colour};
    }
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text == nullptr) return HidePrims(prim);
    // At card x 100 and scale 0.7, lx 44 lands at 130.8 and the glyph size is 14.
    layout->Init(card.x + lx * card.s, card.y + ly * card.s, kGlyph * card.s, kGlyph * card.s, colour, kEdgeSlot);
    layout->anchor = anchor;
    prim->SetHidden(false);
    (void)layout->Draw(prim, text, 0.0f);
    SetCardTextAlpha(prim, AlphaByte(card.a));
}

void CBushouButtonBase::Name(const SCard& card) {
    Text(&prims.name, GetBushouName(bushouId), 44.0f, 70.0f, kAnchorTopCentre, card.value, card);
}

void CBushouButtonBase::Row(int line, float y, const char* caption, const char* value, const SCard& card) {
    SLinePrims& l = prims.lines[line];
    Text(&l.caption, caption, 4.0f, y, kAnchorTopLeft, card.caption, card);
    // Anchored at its right, the value grows leftwards from 84, leaving the same 4-unit margin as
    // the caption on the 88-wide card.
    Text(&l.value, value, 84.0f, y, kAnchorTopRight, card.value, card);
}

void CBushouButtonBase::ColumnRow(int line, float y, int column, const SCard& card) {
    Row(line, y, GetBushouColumnHeader(column), GetBushouColumnValueById(column, bushouId, nullptr, nullptr), card);
}

void CBushouButtonBase::Centre(int line, float y, const char* text, int colour, const SCard& card) {
    Text(&prims.lines[line].centre, text, 44.0f, y, kAnchorTopCentre, colour, card);
}

void CBushouButtonBase::SkillPlate(int skill, float plateY, float textY, const SCard& card) {
    const float s = card.s;
    DrawSkillLevelPlate(&prims.skillPlate, {card.x + 15.0f * s, card.y + plateY * s}, 58.0f,
                        {card.x + 44.0f * s, card.y + textY * s}, kGlyph * s, &prims.skillText, FindBushou(bushouId),
                        skill, s, card.a, nullptr, -1);
}

// ---------------------------------------------------------------------------------------------
// The kinds

bool CBushouTouyouButton::HasSomethingToDraw() const {
    // Only the upper bound is tested, so a partner of -1 still draws. A partner who is not found
    // counts as not knowing the officer.
    return CBushouButtonBase::HasSomethingToDraw() && partnerId <= kLastOfficer;
}

void CBushouTouyouButton::DrawLines(const SCard& card) {
    Name(card);
    ColumnRow(0, kLine1, ColumnOfKind(columnKind), card);
    int reason = -1;
    const bool ok = CanVisitBushou(&reason, bushouId, partnerId);
    // The second line has three forms in order of priority. Skill 8 shows its plate whatever the
    // visit check said; a refusal with a reason outside the tested range prints text 1710;
    // success, or a refusal inside that range, goes on to tell whether the partner knows him.
    if (HasBushouSkillById(static_cast<std::uint32_t>(bushouId), 8)) {
        SkillPlate(8, 116.0f, kLine2, card);
    } else if (!ok && (reason < kVisitReasonVisitedForce || reason > kVisitReasonNotReceived)) {
        Centre(1, kLine2, GetSystemText(1710), card.value, card);
    } else {
        const CBushou* partner = FindBushou(partnerId);
        const bool knows = partner != nullptr && partner->KnowsBushou(bushouId);
        Row(1, kLine2, GetSystemText(899), GetSystemText(knows ? 996 : 995), card);
    }
}

void CBushouNaiseiButton::DrawLines(const SCard& card) {
    // No name is drawn on this card. The column row stands at the name's height, 70, which leaves
    // room for the plate at 92 and the number row at 118.
    ColumnRow(0, 70.0f, ColumnOfKind(columnKind), card);
    SkillPlate(skill, 92.0f, kLine1, card);
    char text[40];
    std::snprintf(text, sizeof text, "%d", number);
    Row(1, kLine2, GetSystemText(503), text, card);
}

void CBushouButtonBase::StratagemLines(int kind, int skillId, const SCard& card) {
    Name(card);
    ColumnRow(0, kLine1, ColumnOfKind(kind), card);
    SkillPlate(skillId, 116.0f, kLine2, card);
}

void CBushouKeiryakuButton::DrawLines(const SCard& card) { StratagemLines(columnKind, skill, card); }

void CBushouChousaButton::DrawLines(const SCard& card) {
    // The pointers are kept for the card's lifetime, so the texts behind them must last as long.
    // Testing the first is enough because both are set together.
    if (captions_[0] == nullptr) {
        captions_[0] = GetSystemText(537);
        captions_[1] = GetSystemText(501);
    }
    Name(card);
    char text[40];
    std::snprintf(text, sizeof text, "%d", GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(bushouId), 2));
    Row(0, kLine1, captions_[0], text, card);
    std::snprintf(text, sizeof text, "%d", number);
    Row(1, kLine2, captions_[1], text, card);
}

void CBushouNinmuKaijoButton::DrawLines(const SCard& card) {
    Name(card);
    Centre(0, kLine1, GetNinmuName(missionKind), card.value, card);
    SLinePrims& l = prims.lines[1];
    Text(&l.caption, GetSystemText(501), 4.0f, kLine2, kAnchorTopLeft, card.caption, card);
    // Here the value takes slot 2 at every state, and remainingText keeps what the last
    // non-negative count wrote.
    if (remaining < 0) {
        Text(&l.value, GetSystemText(1521), 84.0f, kLine2, kAnchorTopRight, 2, card);
        return;
    }
    // Four characters at most: a longer number is cut, never written past the buffer.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", remaining);
    // digits holds any 32-bit number in full; the precision then keeps four characters, so 12345
    // shows as 1234.
    std::snprintf(remainingText, sizeof remainingText, "%.4s", digits);
    Text(&l.value, remainingText, 84.0f, kLine2, kAnchorTopRight, card.value, card);
}

void CBushouNaiseiHelpButton::DrawLines(const SCard& card) {
    if (captions_[0] == nullptr) {
        captions_[0] = GetSystemText(546);
        captions_[1] = GetSystemText(1524);
    }
    Name(card);
    char text[40];
    std::snprintf(text, sizeof text, "%d", number);
    Row(0, kLine1, captions_[0], text, card);
    const CBushou* officer = FindBushou(bushouId);
    // Intimacy needs two different officers, so a missing officer, an other id outside 0 to 1299
    // or the officer's own id gets text 648 in place of a number.
    if (officer == nullptr || !IsOfficerId(otherId) || otherId == bushouId) {
        Row(1, kLine2, captions_[1], GetSystemText(648), card);
        return;
    }
    std::snprintf(text, sizeof text, "%d", officer->GetIntimacy(otherId));
    Row(1, kLine2, captions_[1], text, card);
}

void CBushouKoumokuParamSkillButton::DrawLines(const SCard& card) {
    Name(card);
    char text[40];
    std::snprintf(text, sizeof text, "%d", number);
    // A caption number outside 500 to 2499, such as the default -1, leaves the caption empty while
    // the number still shows.
    Row(0, kLine1, captionText >= 500 && captionText <= 2499 ? GetSystemText(captionText) : "", text, card);
    SkillPlate(skill, 116.0f, kLine2, card);
}

void CBushouParamParamButton::FlagRow(int line, float y, int column, const SCard& card) {
    if (column != kFlagColumn) return ColumnRow(line, y, column, card);
    Text(&prims.lines[line].caption, GetBushouColumnHeader(column), 4.0f, y, kAnchorTopLeft, card.caption, card);
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(bushouId));
    // A force outside 0 to 59 leaves only the column header on the line, as Draw has already
    // hidden the flag.
    if (force < 0 || force > 59) return;
    char label[4] = {};
    GetBushouForceNameById(label, static_cast<std::uint32_t>(bushouId));
    DrawForceFlag(&prims.flags[line], {card.x + 64.0f * card.s, card.y + y * card.s},
                  GetBushouForceColorById(static_cast<std::uint32_t>(bushouId)), label, 255);
}

void CBushouParamParamButton::DrawLines(const SCard& card) {
    Name(card);
    FlagRow(0, kLine1, firstColumn, card);
    FlagRow(1, kLine2, secondColumn, card);
}

void CBushouHyoujouButton::DrawLines(const SCard& card) {
    Name(card);
    const CBushou* officer = FindBushou(bushouId);
    const int letter = officer == nullptr ? -1 : officer->ninmujouId;
    Centre(0, kLine1, GetSystemText(letter >= 0 && letter <= kLastLetter ? 754 : 755), card.value, card);
    char text[40];
    std::snprintf(text, sizeof text, "%d%s", number, GetSystemText(502));
    Centre(1, kLine2, text, card.value, card);
}

void CBushouJuushinButton::DrawLines(const SCard& card) {
    Name(card);
    const CBushou* officer = FindBushou(bushouId);
    // Valid skills run from 0 to 19, so 20 stands for none. A missing officer gets it too, and
    // then shows plate 6, text 710 and slot 12 instead of plate 1, the skill's name and slot 9.
    const int skill = officer == nullptr ? kKeyRetainerSkills : officer->juushinSkillId;
    const bool has = skill >= 0 && skill < kKeyRetainerSkills;
    SetNumberedIconSprite(&prims.iconPlate, {card.x + 2.0f * card.s, card.y + 92.0f * card.s}, 84.0f, has ? 1 : 6,
                          card.s, card.a);
    Centre(0, kLine1, has ? GetJuushinSkillName(skill) : GetSystemText(710), has ? 9 : 12, card);
    ColumnRow(1, kLine2, column, card);
}

void CBushouParam1ParamButton::DrawLines(const SCard& card) {
    Name(card);
    ColumnRow(0, kLine1, column, card);
}
