/*
 * Draws three council displays: a header strip for a city, corps or force with its leader, a panel
 * for one proposal, and a difficulty caption. GetHyoujouScope picks the narrowest unit with a
 * valid id, and the name helpers turn ids into text, giving null for an id out of range. The
 * header and the panel refill their labels on each visible Draw, so changed ids or records show at
 * the next one. The header's title is the exception: its text is read in Setup, so the ids must be
 * set before that call.
 */
#include "dialogs/council_info_controls.h"

#include <cstddef>
#include <cstdio>

#include "command/council_objective.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "dialogs/council_names.h"
#include "rules/bushou_getters.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kCouncilInfoStyleCaption = 6;
constexpr int kCouncilInfoStyleValue = 7;

// Each refill starts from this state, because a scope or kind may leave some labels unset and they
// would otherwise keep the previous text and colour.
void ResetCouncilInfoLabel(CTextLabel& label, int style) {
    label.SetText(nullptr);
    label.glyphSize = 20.0f;
    label.colourSlot = style;
    label.anchor = 0;
}

// The origin the controls lay out from: the control's place, moved by its owner's when it has one.
SViewPoint CouncilInfoOrigin(const CCmnView& control, const CCmnView* owner) {
    // The two absolute positions are added: a control at 10, 20 with an owner at 100, 50 lays out
    // from 110, 70.
    SViewPoint p = GetAbsolutePosition(control);
    if (owner != nullptr) {
        const SViewPoint o = GetAbsolutePosition(*owner);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

const char* CouncilOfficerFullName(int officer) {
    // Valid officer ids run from 0 to 1299; -1, the answer for no leader, ends here as a null
    // name. The column getter also writes a sort key, which is dropped.
    if (officer < 0 || officer >= 1300) return nullptr;
    int key = 0;
    return GetBushouColumnValueById(5, officer, &key, nullptr);
}

const char* CouncilForceName(int force) {
    if (force < 0 || force >= 60) return nullptr;
    int key = 0;
    return GetForceColumnValueById(8, force, &key);
}

// The corps' name: its leader's name with the corps suffix.
const char* CouncilGundanName(int gundan) {
    const CGundan* corps = gundan >= 0 && gundan < 120 ? FindGundan(gundan) : nullptr;
    if (corps == nullptr) return nullptr;
    const int leader = corps->GetLeaderId();
    // A corps whose leader id is out of range has no name, even though its record exists.
    return leader >= 0 && leader < 1300 ? MakeGundanName(GetBushouName(leader)) : nullptr;
}

// The scope must come from GetHyoujouScope on the same ids, since the city and corps ids are not
// range-checked again here. A city or corps that is not found gives -1; it does not fall back to
// the force's ruler. Only the force scope leaves the switch and reaches the lookup below it.
int CouncilLeaderOf(EHyoujouScope scope, int cityId, int gundanId, int forceId) {
    switch (scope) {
        case EHyoujouScope::kCity: {
            const CCity* city = FindCity(cityId);
            return city != nullptr ? city->GetTaishuId() : -1;
        }
        case EHyoujouScope::kGundan: {
            const CGundan* corps = FindGundan(gundanId);
            return corps != nullptr ? corps->GetLeaderId() : -1;
        }
        case EHyoujouScope::kForce: break;
    }
    const CForce* force = forceId >= 0 && forceId < 60 ? FindForce(forceId) : nullptr;
    return force != nullptr ? force->GetRulerId() : -1;
}

const char* CouncilForceObjectiveName(int forceId) {
    const CForce* force = forceId >= 0 && forceId < 60 ? FindForce(forceId) : nullptr;
    return force != nullptr ? GetHyoujouMokuhyouKindName(force->policyKind) : nullptr;
}

const char* CouncilGundanObjectiveName(int gundanId) {
    const CGundan* corps = gundanId >= 0 && gundanId < 120 ? FindGundan(gundanId) : nullptr;
    return corps != nullptr ? GetHyoujouMokuhyouKindName(corps->policyKind) : nullptr;
}

void DrawCouncilInfoLabel(CTextLabel& label, const SViewPoint& o, const SViewRect& r) {
    label.Draw(0, kDrawKeyDefault, o.x + r.x, o.y + r.y, r.width, r.height);
}

// In the order of the labels that Fill sets, relative to the strip's origin. The upper row at y 4
// holds the leader's caption and name, the force's caption and name, and the force's objective;
// the lower row at y 32 holds the corps' caption, name and objective, under the force's columns.
constexpr SViewRect kCouncilHeaderBoxes[CHyoujouHoushinSelHeader::kLabels] = {
    {218, 4, 40, 20},  {268, 4, 80, 20},  {368, 4, 40, 20},  {418, 4, 120, 20},
    {548, 4, 260, 20}, {368, 32, 40, 20}, {418, 32, 120, 20}, {548, 32, 260, 20}};

}  // namespace

// The city wins over the corps: city 12 with corps 3 gives the city, city -1 with corps 3 the
// corps, and -1 for both the force. The force id is not looked at, so the force scope does not
// promise a valid force.
EHyoujouScope GetHyoujouScope(int cityId, int gundanId) {
    if (cityId >= 0 && cityId < 60) return EHyoujouScope::kCity;
    if (gundanId >= 0 && gundanId < 120) return EHyoujouScope::kGundan;
    return EHyoujouScope::kForce;
}

// ---------------------------------------------------------------------------------------------
// The header strip

CHyoujouHoushinSelHeader::CHyoujouHoushinSelHeader() {
    title.label.glyphSize = 20.0f;
    title.label.colourSlot = 13;
    title.label.anchor = 3;
}

void CHyoujouHoushinSelHeader::Setup(int px, int py, int w, int h, CCmnView* ownerView) {
    // Kept as a bare pointer and read in each visible Draw, so the owner must outlive the
    // control's drawing.
    owner = ownerView;
    SetIdAndRectOnly(-1, px, py, w, h);
    const char* name = nullptr;
    switch (GetHyoujouScope(cityId, gundanId)) {
        case EHyoujouScope::kCity: name = GetCityName(cityId); break;
        case EHyoujouScope::kGundan: name = CouncilGundanName(gundanId); break;
        case EHyoujouScope::kForce: name = CouncilForceName(forceId); break;
    }
    // The title holds 32 characters at most: the label's own copy cuts on a whole character.
    title.label.SetText(name);
    // Only a starting place: Draw moves the title to the strip's absolute origin.
    title.SetIdAndRect(-1, 0, 0, 132, 28);
}

// Each scope fills a longer run of labels than the next wider one: the force stops after labels 0
// and 1, the corps after label 4, and the city goes on to label 7. The labels past the stopping
// point keep the null text from the reset.
void CHyoujouHoushinSelHeader::Fill() {
    for (CTextLabel& label : labels) ResetCouncilInfoLabel(label, kCouncilInfoStyleValue);
    const EHyoujouScope scope = GetHyoujouScope(cityId, gundanId);
    const int leader = CouncilLeaderOf(scope, cityId, gundanId, forceId);
    labels[0].colourSlot = kCouncilInfoStyleCaption;
    labels[1].SetText(CouncilOfficerFullName(leader));
    switch (scope) {
        case EHyoujouScope::kCity: labels[0].SetText(GetSystemText(745)); break;
        case EHyoujouScope::kGundan: labels[0].SetText(GetGameText(15641)); break;
        case EHyoujouScope::kForce: labels[0].SetText(GetGameText(15637)); return;
    }
    labels[2].colourSlot = kCouncilInfoStyleCaption;
    labels[2].SetText(GetSystemText(517));
    labels[3].SetText(CouncilForceName(forceId));
    labels[4].SetText(CouncilForceObjectiveName(forceId));
    if (scope != EHyoujouScope::kCity) return;
    labels[5].colourSlot = kCouncilInfoStyleCaption;
    labels[5].SetText(GetSystemText(588));
    labels[6].SetText(CouncilGundanName(gundanId));
    labels[7].SetText(CouncilGundanObjectiveName(gundanId));
}

void CHyoujouHoushinSelHeader::Draw() {
    if (!IsVisible()) return;
    const SViewPoint o = CouncilInfoOrigin(*this, owner);
    const int leader = CouncilLeaderOf(GetHyoujouScope(cityId, gundanId), cityId, gundanId, forceId);
    // A leader of -1 would become a huge unsigned id in the portrait lookup, so plate and face are
    // skipped; the labels are still drawn.
    if (leader >= 0 && leader < 1300) {
        // The plate stands 10 to the right of the 132-wide title, and the 56-wide face sits 4
        // inside the 64-wide plate on each side.
        SetPlateSprite(&portrait.plate, {static_cast<float>(o.x + 142), static_cast<float>(o.y)}, {64.0f, 64.0f});
        (void)DrawBushouFace(&portrait.face, GetBushouKaoIdById(static_cast<std::uint32_t>(leader), 1),
                             {static_cast<float>(o.x + 146), static_cast<float>(o.y + 4)}, {56.0f, 56.0f});
        QueueControlPrims(&portrait);
    }
    Fill();
    title.SetIdAndRect(-1, o.x, o.y, 132, 28);
    title.Draw();
    for (std::size_t i = 0; i < labels.size(); ++i) DrawCouncilInfoLabel(labels[i], o, kCouncilHeaderBoxes[i]);
}

// ---------------------------------------------------------------------------------------------
// The proposal panel

void CHyoujouHyouketsuInfo::SetRect(int px, int py, int w, int h, CCmnView* ownerView) {
    owner = ownerView;
    SetId(-1);
    x = px;
    y = py;
    width = w;
    height = h;
}

bool CHyoujouHyouketsuInfo::Fill() {
    // False tells Draw to show nothing at all, not even the plate. The check also means that the
    // switch below sees kinds 0 to 4 only.
    if (proposal == nullptr || proposal->kind < 0 || proposal->kind > 4) return false;
    const CHyoujouMokuhyouParam& p = *proposal;
    for (CTextLabel& label : labels) ResetCouncilInfoLabel(label, kCouncilInfoStyleValue);
    // A zero width marks a label that this kind does not use, and Draw skips it.
    boxes = {};
    // The common block, a row lower when the kind has a row of its own.
    const int row = p.kind == 0 ? 0 : 30;
    // Labels 0 to 2 are the common captions, 3 and 4 their values, 5 to 9 the supporters; those
    // from 10 on belong to the kind's own row.
    for (int i = 0; i < 3; ++i) labels[static_cast<std::size_t>(i)].colourSlot = kCouncilInfoStyleCaption;
    labels[0].SetText(GetSystemText(1187));
    labels[3].SetText(CouncilOfficerFullName(p.proposer));
    labels[1].SetText(GetSystemText(501));
    char text[32];
    (void)FormatDataText(text, sizeof text, "%d%s", {p.duration, GetSystemText(526)});
    // The label takes its own copy, so the number lambda can use the same buffer again.
    labels[4].SetText(text);
    labels[2].SetText(GetSystemText(1188));
    // At most five supporters are shown; a shorter list or a null entry leaves its label empty.
    for (std::size_t i = 0; i < 5 && i < p.supporters.size(); ++i) {
        const CBushou* officer = p.supporters[i];
        labels[5 + i].SetText(officer != nullptr ? CouncilOfficerFullName(officer->id) : nullptr);
    }
    // Kind 0 puts the common rows at y 4 and 34. The other kinds move them to 34 and 64, so the
    // lower row ends at 84, within the 88-high plate.
    boxes[0] = {10, 4 + row, 60, 20};
    boxes[3] = {80, 4 + row, 80, 20};
    boxes[1] = {180, 4 + row, 40, 20};
    boxes[4] = {230, 4 + row, 50, 20};
    boxes[2] = {10, 34 + row, 60, 20};
    for (int i = 0; i < 5; ++i) boxes[static_cast<std::size_t>(5 + i)] = {80 + 90 * i, 34 + row, 80, 20};

    auto caption = [this](std::size_t i, int text, SViewRect box) {
        labels[i].colourSlot = kCouncilInfoStyleCaption;
        labels[i].SetText(GetSystemText(text));
        boxes[i] = box;
    };
    auto number = [this, &text](std::size_t i, int value, SViewRect box) {
        (void)FormatDataText(text, sizeof text, "%d", {value});
        labels[i].SetText(text);
        boxes[i] = box;
    };
    switch (p.kind) {
        case 1:
            caption(10, 566, {20, 4, 40, 20});
            for (int i = 0; i < 5; ++i) {
                const int city = p.targets[static_cast<std::size_t>(i)];
                // The city names are consecutive game texts, so city 7 reads text 5257. An id
                // outside 0 to 59 leaves a gap, and later targets keep their columns.
                labels[static_cast<std::size_t>(11 + i)].SetText(city >= 0 && city < 60 ? GetGameText(5250 + city)
                                                                                        : nullptr);
                boxes[static_cast<std::size_t>(11 + i)] = {80 + 50 * i, 4, 40, 20};
            }
            break;
        case 2: {
            constexpr int kCaptions[3] = {505, 506, 507};
            // The pairs stand 160 apart: captions at x 20, 180 and 340 in labels 10 to 12, values
            // at 80, 240 and 400 in labels 13 to 15.
            for (int i = 0; i < 3; ++i) {
                caption(static_cast<std::size_t>(10 + i), kCaptions[i], {20 + 160 * i, 4, 40, 20});
                number(static_cast<std::size_t>(13 + i), p.targets[static_cast<std::size_t>(i)],
                       {80 + 160 * i, 4, 70, 20});
            }
            break;
        }
        case 3: {
            constexpr int kCaptions[4] = {711, 712, 713, 663};
            // Written out box by box because the fourth caption is 40 wide and the others 80,
            // which rules out one even step. Captions go to labels 10 to 13, values to 14 to 17.
            constexpr SViewRect kCaptionBoxes[4] = {{10, 4, 80, 20}, {180, 4, 80, 20}, {350, 4, 80, 20}, {520, 4, 40, 20}};
            constexpr SViewRect kValueBoxes[4] = {{90, 4, 70, 20}, {260, 4, 70, 20}, {430, 4, 70, 20}, {560, 4, 70, 20}};
            for (int i = 0; i < 4; ++i) {
                caption(static_cast<std::size_t>(10 + i), kCaptions[i], kCaptionBoxes[i]);
                number(static_cast<std::size_t>(14 + i), p.targets[static_cast<std::size_t>(i)], kValueBoxes[i]);
            }
            break;
        }
        case 4:
            caption(10, 566, {20, 4, 40, 20});
            // Here the first target is a force id, while kind 1 reads its targets as cities under
            // the same caption text.
            labels[11].SetText(CouncilForceName(p.targets[0]));
            boxes[11] = {80, 4, 100, 20};
            break;
        default: break;
    }
    return true;
}

void CHyoujouHyouketsuInfo::Draw() {
    // The order matters: a hidden panel is not filled, and the boxes read below are set by this
    // Fill.
    if (!IsVisible() || !Fill()) return;
    const SViewPoint o = CouncilInfoOrigin(*this, owner);
    SetPlateSprite(&plate, {static_cast<float>(o.x), static_cast<float>(o.y)}, {640.0f, 88.0f});
    QueueControlPrims(&plate);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (boxes[i].width > 0) DrawCouncilInfoLabel(labels[i], o, boxes[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// The difficulty caption

CIconNanidoString::CIconNanidoString() {
    labels[0].glyphSize = 20.0f;
    labels[0].colourSlot = 13;
    labels[0].anchor = 3;
    labels[1].glyphSize = 20.0f;
    labels[1].colourSlot = 9;
    labels[1].anchor = 3;
}

void CIconNanidoString::Draw() {
    // Outside 0 to 4 the whole caption is left out, including its fixed label.
    if (!IsVisible() || nanido < 0 || nanido > 4) return;
    const SViewPoint o = GetAbsolutePosition(*this);
    // The icons count from 1, so difficulty 0 takes icon 1 and difficulty 4 takes icon 5.
    SetNumberedIconSprite(&icon, {static_cast<float>(o.x + 70), static_cast<float>(o.y)}, 128.0f, nanido + 1, 1.0f,
                          1.0f);
    labels[0].SetText(GetSystemText(971));
    labels[1].SetText(GetHyoujouNanidoName(nanido));
    // The icon is queued before the labels because the difficulty's name is drawn over the same
    // place, at x 70 and 128 wide.
    QueueControlPrims(&icon);
    labels[0].Draw(0, kDrawKeyDefault, o.x, o.y + 2, 60, 20);
    labels[1].Draw(0, kDrawKeyDefault, o.x + 70, o.y + 2, 128, 24);
}
