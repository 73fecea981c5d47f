/*
 * Fills and draws the panels that show officers and their posts: a group's head, the four places
 * of its key retainers, one candidate for a post, a town's division among forces, and what an
 * owner loses when a treasure is taken. Setup places the child controls and clears the ids, a Set
 * method reads the game records into texts and stored figures, and Draw paints from those. The
 * figures therefore follow a changed record only after the Set method has run again. The retainer
 * panels share the skill helpers near the top, so a skill is judged and marked alike in them.
 * Losses are worked out for display and written to no record.
 */
#include "dialogs/force_info_panels.h"

#include <algorithm>
#include <cstddef>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/item.h"
#include "data/juushin_skill.h"
#include "data/town.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/council_lists.h"
#include "rules/item.h"
#include "rules/ninmujou_posts.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "rules/town.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/columns/item_columns.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Skill and kind texts are found by adding the id to the first message: skill 5 has its name at
// 19138 and its description at 19178, and kinds 0 to 2 are named at 19304 to 19306. The ids must
// be checked first, or the sum lands on some other message.
constexpr int kPanelSkillNames = 19133;
constexpr int kPanelSkillDescriptions = 19173;
constexpr int kPanelSkillKindNames = 19304;
constexpr int kPanelNoSkillText = 710;
constexpr int kPanelSkillCount = 20;
constexpr int kPanelFaceLimit = 1400;
constexpr float kPanelTextSize = 20.0f;
constexpr int kPanelCaptionStyle = 13;
constexpr int kPanelValueStyle = 9;
constexpr int kPanelShareMax = 100;
constexpr int kPanelForceColours = 70;
constexpr int kPanelAbilityKinds = 4;
constexpr int kPanelMeritKind = 6;
constexpr int kPanelItemValueMax = 9999;
constexpr int kPanelSkillLevelMax = 9;
constexpr int kPanelItemSkills = 30;
constexpr RSC_SPRITE_ID kPanelGaugeBack = 1600;
constexpr int kBosshuuBlinkCycle = 90;

// The confiscation panel's rows, right of the owner's face: each row's caption, the value now, an
// arrow (kBosshuuArrows) and the value after.
constexpr SViewRect kBosshuuBoxes[16] = {
    {560, 34, 70, 20},  {666, 34, 70, 20},  {470, 60, 86, 20},  {560, 60, 70, 20},  // other items; mount
    {234, 34, 90, 20},  {330, 34, 50, 20},  {416, 34, 50, 20},                      // loyalty
    {234, 60, 90, 20},  {330, 60, 50, 20},  {416, 60, 50, 20},                      // ability
    {666, 60, 70, 20},                                                              // mount after
    {330, 101, 50, 20}, {416, 101, 50, 20}, {480, 101, 310, 20},                    // skill
    {0, 0, 0, 0},       {4, 34, 116, 20},                                           // -, owner
};
// The order is that of MarkersShown: loyalty, ability, other items, mount, skill. Draw pairs the
// two by index, so a change to one needs the same change in the other.
constexpr SViewPoint kBosshuuArrows[5] = {{386, 34}, {386, 60}, {636, 34}, {636, 60}, {386, 101}};

bool IsPanelOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

// The id of -1 leaves the label without a control id of its own. The style is a colour slot, and
// an anchor of 0 makes the text read from the left.
void PlaceLabel(CCmnString& s, CCmnView* parent, int px, int py, int w, int h, int style, int anchor) {
    s.SetIdAndRect(-1, px, py, w, h);
    s.parent = parent;
    s.label.glyphSize = kPanelTextSize;
    s.label.colourSlot = style;
    s.label.anchor = anchor;
}

// A rank string, 140 x 20: the force's flag and the text.
void PlaceRank(CIconMibunString& rank, CCmnView* parent, int px, int py) {
    rank.SetId(-1);
    rank.x = px;
    rank.y = py;
    rank.width = 140;
    rank.height = 20;
    rank.parent = parent;
}

void PlacePanel(CCmnControl& panel, int controlId, int px, int py, int w, int h) {
    panel.SetId(controlId);
    panel.x = px;
    panel.y = py;
    panel.width = w;
    panel.height = h;
}

// A plate at (px, py) of the panel, w x h.
void DrawPanelPlate(CPrimStretch9* prim, const CCmnView& panel, float px, float py, float w, float h) {
    // The position is worked out at each draw, so the plate follows the panel and its parents when
    // they move; px and py stay relative to the panel.
    const SViewPoint at = GetAbsolutePosition(panel);
    SetPlateSprite(prim, {static_cast<float>(at.x) + px, static_cast<float>(at.y) + py}, {w, h});
    QueueControlPrims(prim);
}

// The key-retainer panels lay their four places side by side in the panel's one 48-pixel row, as
// the head's panel does: the group's name first, then for each place a 48 x 48 plate with the face
// in it and, beside the plate, the post's title over the skill's marker. The dialogs stack these
// panels 60 pixels apart, so nothing of a panel may hang below its row; and the governor's
// appointment puts its city button over the corps panel's row from 117 to 273, so the places
// stand right of it, in the last 500 pixels of the 781.
constexpr int kJuushinNameWidth = 110;
constexpr int kJuushinPlaceX = 280;
constexpr int kJuushinPlaceStep = 125;
constexpr int kJuushinFaceBox = 48;
constexpr int kJuushinTextWidth = 72;

// Gives 280, 405, 530 and 655 for places 0 to 3. The text column of the last place starts at 655 +
// 48 + 4 = 707 and ends at 779, just inside the panel's 781 pixels; a wider step or text would run
// over the edge.
int JuushinPlaceX(std::size_t place) { return kJuushinPlaceX + kJuushinPlaceStep * static_cast<int>(place); }

void DrawPanelFace(CPrimSprt* prim, const CCmnView& panel, int faceId, float fx, float fy, float size) {
    // A face id of -1 stands for an empty place, so callers may pass it without a test of their
    // own.
    if (faceId < 0 || faceId >= kPanelFaceLimit) return;
    const SViewPoint at = GetAbsolutePosition(panel);
    if (DrawBushouFace(prim, faceId, {static_cast<float>(at.x) + fx, static_cast<float>(at.y) + fy}, {size, size}))
        QueueControlPrims(prim);
}

}  // namespace

// Gives -1 both for an unknown officer and for an id of 20 or more, so callers need only one test
// for "no skill" before they add the result to a message base.
int GetJuushinSkillOf(int officer) {
    const CBushou* o = FindBushou(officer);
    return o != nullptr && o->juushinSkillId < kPanelSkillCount ? o->juushinSkillId : -1;
}

// A skill's value counts as a kind only from 0 to 2. Anything higher gives -1, which matches none
// of the posts 1 to 3 and must not be added to the kind names' base.
int GetJuushinSkillKind(int skill) {
    if (skill < 0 || skill >= kPanelSkillCount) return -1;
    const int kind = GetGameData().juushinSkills[static_cast<std::size_t>(skill)].value;
    return kind <= 2 ? kind : -1;
}

// Post 0, the head, takes a skill of whatever kind. Posts 1 to 3 need kind 0 to 2, one less than
// the post: a skill of kind 1 fits post 2 and is unfitting in posts 1 and 3. An officer without a
// skill fits nowhere, the head's post included.
bool JuushinSkillFitsPost(int skill, int post) {
    if (skill < 0) return false;
    if (post == 0) return true;
    return post >= 1 && post <= 3 && GetJuushinSkillKind(skill) == post - 1;
}

// Text, marker and colour are set together on both paths, so a marker reused for another officer
// keeps nothing of the last one. Without a skill the matching flag has no effect and the marker is
// dimmed.
void SetJuushinMarker(CCmnMarkerString& marker, int officer, bool matching) {
    const int skill = GetJuushinSkillOf(officer);
    if (skill < 0) {
        marker.SetText(GetSystemText(kPanelNoSkillText));
        marker.marker = kJuushinMarkerDimmed;
        marker.value.colourSlot = kJuushinStyleDimmed;
        return;
    }
    marker.SetText(GetGameText(kPanelSkillNames + skill));
    marker.marker = matching ? kJuushinMarkerMatching : kJuushinMarkerDimmed;
    marker.value.colourSlot = matching ? kJuushinStyleMatching : kJuushinStyleDimmed;
}

// ---------------------------------------------------------------------------------------------
// The head

void CCmdForceInfoShozokutyou::Setup(int controlId, int px, int py, int w, int h) {
    PlacePanel(*this, controlId, px, py, w, h);
    constexpr SViewRect kBoxes[5] = {{190, 0, 80, 20}, {190, 24, 140, 20}, {0, 56, 80, 20}, {90, 56, 120, 20}, {0, 80, 400, 20}};
    for (std::size_t i = 0; i < labels.size(); ++i)
        PlaceLabel(labels[i], this, kBoxes[i].x, kBoxes[i].y, kBoxes[i].width, kBoxes[i].height,
                   i == 0 || i == 2 ? kPanelCaptionStyle : kPanelValueStyle, 0);
    marker.SetIdAndRect(-1, 279, 24, 88, 24);
    marker.parent = this;
    // Draw paints no face until SetBushou has found an officer, since DrawPanelFace skips -1.
    officerId = faceId = -1;
}

void CCmdForceInfoShozokutyou::SetBushou(int officer) {
    const CBushou* o = IsPanelOfficer(officer) ? FindBushou(officer) : nullptr;
    // An unknown officer leaves the panel as it was, unlike the candidate panel, which clears
    // itself.
    if (o == nullptr) return;
    officerId = officer;
    faceId = GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 1);
    // The first rank that applies gives the title, so the order matters: a ruler who also governs
    // a city is titled as ruler. With none of the three the title is left empty.
    const int title = IsBushouRuler(o) ? 770 : IsBushouGundanLeader(o) ? 771 : IsBushouTaishu(o) ? 745 : -1;
    labels[0].SetText(title >= 0 ? GetSystemText(title) : "");
    labels[1].SetText(o->GetFullName());
    labels[2].SetText(GetSystemText(773));
    const int skill = GetJuushinSkillOf(officer);
    // The head always counts as matching, in line with post 0 in JuushinSkillFitsPost; only a
    // missing skill dims his marker.
    SetJuushinMarker(marker, officer, true);
    const int kind = GetJuushinSkillKind(skill);
    labels[3].SetText(skill >= 0 && kind >= 0 ? GetGameText(kPanelSkillKindNames + kind) : "");
    labels[4].SetText(skill >= 0 ? GetGameText(kPanelSkillDescriptions + skill) : "");
}

void CCmdForceInfoShozokutyou::Draw() {
    if (!IsVisible()) return;
    // The 32-pixel face at 141, 8 sits in the middle of this 48-pixel plate at 133, 0, with 8
    // pixels free on each side. Move the two together.
    DrawPanelPlate(&plate, *this, 133.0f, 0.0f, 48.0f, 48.0f);
    DrawPanelFace(&face, *this, faceId, 141.0f, 8.0f, 32.0f);
    for (auto& l : labels) l.Draw();
    marker.Draw();
}

// ---------------------------------------------------------------------------------------------
// The force's and the corps' key retainers

void CCmdForceInfoJuushinPanel::Setup(int controlId, int px, int py, int w, int h) {
    PlacePanel(*this, controlId, px, py, w, h);
    // Label 0 is the group's name; labels 1 to 4 are the titles of places 0 to 3, hence the i + 1
    // below.
    PlaceLabel(labels[0], this, 0, 14, kJuushinNameWidth, 20, kPanelValueStyle, 0);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const int x = JuushinPlaceX(i) + kJuushinFaceBox + 4;
        PlaceLabel(labels[i + 1], this, x, 0, kJuushinTextWidth, 20, kPanelCaptionStyle, 0);
        // The markers need consecutive ids, because Update finds the place under the pointer by
        // subtracting FirstMarkerId. At y 24 with a height of 24 they end exactly at the row's 48
        // pixels.
        markers[i].SetIdAndRect(FirstMarkerId() + static_cast<int>(i), x, 24, kJuushinTextWidth, 24);
        markers[i].parent = this;
    }
    group = -1;
    officers.fill(-1);
    faceIds.fill(-1);
}

// Takes over only the ids and faces; RefreshTexts has to follow for the names, titles and markers
// to show them. A negative group empties the four places whatever ids are passed, and an id
// outside the officer range becomes an empty place.
void CCmdForceInfoJuushinPanel::SetOfficers(int groupId, const std::array<int, 4>& ids) {
    group = groupId;
    for (std::size_t i = 0; i < officers.size(); ++i) {
        officers[i] = groupId >= 0 && IsPanelOfficer(ids[i]) ? ids[i] : -1;
        faceIds[i] = officers[i] >= 0 ? GetBushouKaoIdById(static_cast<std::uint32_t>(officers[i]), 1) : -1;
    }
}

void CCmdForceInfoJuushinPanel::RefreshTexts() {
    if (group < 0) return;
    constexpr int kPostTitles[3] = {670, 671, 672};
    // The head's title and the group's name come from the derived panel, which is how force and
    // corps share this body.
    labels[1].SetText(GetSystemText(HeadTitle()));
    for (std::size_t i = 0; i < 3; ++i) labels[i + 2].SetText(GetSystemText(kPostTitles[i]));
    labels[0].SetText(GroupName());
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const int officer = officers[i];
        // An empty place hides its marker. Since the markers draw themselves on the layer,
        // skipping them in Draw would not be enough.
        markers[i].SetVisible(officer >= 0);
        if (officer < 0) continue;
        // The place's index is also the post number: 0 the head, 1 to 3 the retainers in the order
        // of kPostTitles.
        SetJuushinMarker(markers[i], officer, JuushinSkillFitsPost(GetJuushinSkillOf(officer), static_cast<int>(i)));
    }
}

void CCmdForceInfoJuushinPanel::AddToFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(this);
    for (auto& m : markers) {
        // The markers must take the panel's layer before they are added. Once added they are views
        // of their own, so RemoveFromFrame has to take out each marker as well as the panel.
        m.layer = layer;
        layers.AddView(&m);
    }
}

void CCmdForceInfoJuushinPanel::RemoveFromFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (auto& m : markers) layers.RemoveView(&m);
    layers.RemoveView(this);
}

void CCmdForceInfoJuushinPanel::Update() {
    // Cleared on each call, so the hint ends as soon as the pointer leaves the markers or the
    // panel is hidden.
    hint_ = -1;
    if (group < 0 || !IsVisible()) return;
    const int i = GetWindowLayers().GetHoveredControlId() - FirstMarkerId();
    // Other controls give an offset outside 0 to 3. With this test the index below stays inside
    // officers.
    if (i < 0 || i >= static_cast<int>(markers.size())) return;
    const int skill = GetJuushinSkillOf(officers[static_cast<std::size_t>(i)]);
    if (skill < 0) return;
    hint_ = kPanelSkillDescriptions + skill;
    SetFrameHintText(GetGameText(hint_));
}

void CCmdForceInfoJuushinPanel::Draw() {
    if (!IsVisible()) return;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        // Only the plate and the face depend on an officer; the post's title is drawn for an empty
        // place too.
        if (officers[i] < 0) continue;
        const auto x = static_cast<float>(JuushinPlaceX(i));
        DrawPanelPlate(&plates[i], *this, x, 0.0f, static_cast<float>(kJuushinFaceBox), static_cast<float>(kJuushinFaceBox));
        DrawPanelFace(&faces[i], *this, faceIds[i], x + 8.0f, 8.0f, 32.0f);
    }
    for (auto& l : labels) l.Draw();
    // The markers stand on the panel's layer (AddToFrame) and draw themselves there: a text drawn
    // twice in a frame ends under its own plate.
}

void CCmdForceInfoGunJuushin::SetForce(int force) {
    // The range is tested before the lookup, so an id such as -1 for "no force" empties the panel.
    const CForce* f = force >= 0 && force < CForce::kCount ? FindForce(force) : nullptr;
    if (f == nullptr) {
        SetOfficers(-1, {-1, -1, -1, -1});
        return;
    }
    // The ruler takes place 0 and the three stored retainers follow in their record order. That
    // order decides which post each skill is measured against.
    SetOfficers(force, {ReadBushouId(f->rulerId), ReadBushouId(f->juushinId[0]), ReadBushouId(f->juushinId[1]),
                        ReadBushouId(f->juushinId[2])});
}

const char* CCmdForceInfoGunJuushin::GroupName() const {
    return GetForceColumnValue(8, FindForce(group), nullptr, -1);
}

void CCmdForceInfoGundanJuushin::SetGundan(int corps) {
    const CGundan* g = corps >= 0 && corps < CGundan::kCount ? &GetGameData().gundans[static_cast<std::size_t>(corps)] : nullptr;
    if (g == nullptr) {
        SetOfficers(-1, {-1, -1, -1, -1});
        return;
    }
    // Same order as for a force, with the corps' leader as the head.
    SetOfficers(corps, {ReadBushouId(g->leaderId), ReadBushouId(g->juushinId[0]), ReadBushouId(g->juushinId[1]),
                        ReadBushouId(g->juushinId[2])});
}

const char* CCmdForceInfoGundanJuushin::GroupName() const {
    // The group is -1 until a corps is set, so it must be checked before it serves as an index.
    if (group < 0 || group >= CGundan::kCount) return "";
    return GetGameData().gundans[static_cast<std::size_t>(group)].GetName();
}

// ---------------------------------------------------------------------------------------------
// One candidate

void CCmdForceInfoJuushin::Setup(int controlId, int px, int py, int w, int h) {
    PlacePanel(*this, controlId, px, py, w, h);
    constexpr SViewRect kBoxes[10] = {{60, 0, 140, 20},  {60, 24, 60, 20},  {120, 24, 40, 20}, {170, 24, 60, 20},
                                      {230, 24, 30, 20}, {60, 48, 60, 20},  {120, 48, 40, 20}, {170, 48, 60, 20},
                                      {280, 48, 60, 20}, {60, 72, 400, 20}};
    for (std::size_t i = 0; i < labels.size(); ++i)
        PlaceLabel(labels[i], this, kBoxes[i].x, kBoxes[i].y, kBoxes[i].width, kBoxes[i].height, kPanelValueStyle, 0);
    PlaceRank(rank, this, 210, 0);
    marker.SetIdAndRect(-1, 350, 44, 88, 24);
    marker.parent = this;
    // No officer and no post yet: Draw then leaves out the face and the rank.
    officerId = faceId = postKind = -1;
}

void CCmdForceInfoJuushin::SetBushou(int officer, int kind) {
    postKind = kind;
    const CBushou* o = IsPanelOfficer(officer) ? FindBushou(officer) : nullptr;
    officerId = o != nullptr ? officer : -1;
    // Everything shown is emptied here, so a dialog can pass -1 to clear the candidate when the
    // choice is withdrawn.
    if (o == nullptr) {
        for (auto& l : labels) l.SetText("");
        rank.SetText("", -1);
        marker.SetText("");
        marker.SetVisible(false);
        faceId = -1;
        return;
    }
    faceId = GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 1);
    // Each post is judged by a different ability. Columns 32, 33 and 30 are the ones SetItem
    // reaches as 30 + ability kind, so posts 0, 1 and 2 here show abilities 2, 3 and 0. Another
    // kind leaves the caption and the value empty.
    const int column = kind == 0 ? 32 : kind == 1 ? 33 : kind == 2 ? 30 : -1;
    labels[1].SetText(column >= 0 ? GetBushouColumnHeader(column) : "");
    labels[5].SetText(GetBushouColumnHeader(106));
    // Setup gives the ten labels the value style; the captions get theirs here.
    labels[1].label.colourSlot = labels[5].label.colourSlot = kPanelCaptionStyle;
    (void)FormatDataText(texts_[0].data(), texts_[0].size(), "%s",
                         {column >= 0 ? GetBushouColumnValue(column, o, nullptr, nullptr, -1) : ""});
    labels[2].SetText(texts_[0].data());
    (void)FormatDataText(texts_[1].data(), texts_[1].size(), "%s", {GetBushouColumnValue(106, o, nullptr, nullptr, -1)});
    labels[6].SetText(texts_[1].data());
    labels[2].label.anchor = labels[6].label.anchor = 6;
    labels[3].SetText(GetSystemText(772));
    labels[7].SetText(GetSystemText(773));
    labels[3].label.colourSlot = labels[7].label.colourSlot = kPanelCaptionStyle;
    labels[0].SetText(o->GetFullName());
    const int role = GetBushouRoleClass(officer, kind);
    (void)FormatDataText(texts_[2].data(), texts_[2].size(), "%d", {role});
    labels[4].SetText(texts_[2].data());
    // Classes 0 and 1 keep the normal value style, others use slot 10. The ability figure takes
    // the same colour, so the two read as one judgement.
    const int roleStyle = role == 0 || role == 1 ? 9 : 10;
    labels[2].label.colourSlot = labels[4].label.colourSlot = roleStyle;
    (void)FormatDataText(texts_[3].data(), texts_[3].size(), "%s", {GetBushouColumnValue(112, o, nullptr, nullptr, -1)});
    rank.SetText(texts_[3].data(), officer);
    const int skill = GetJuushinSkillOf(officer);
    marker.SetVisible(true);
    // Without a skill the kind and description are emptied and the method ends, because -1 must
    // not be added to the message bases below.
    if (skill < 0) {
        SetJuushinMarker(marker, officer, false);
        labels[8].SetText("");
        labels[9].SetText("");
        return;
    }
    const int skillKind = GetJuushinSkillKind(skill);
    // The kind here counts from 0 without the head, so it is compared directly;
    // JuushinSkillFitsPost counts posts from 1 and subtracts one.
    const bool matching = skillKind == kind;
    SetJuushinMarker(marker, officer, matching);
    labels[8].SetText(skillKind >= 0 ? GetGameText(kPanelSkillKindNames + skillKind) : "");
    labels[8].label.colourSlot = matching ? kJuushinStyleMatching : kJuushinStyleDimmed;
    labels[9].SetText(GetGameText(kPanelSkillDescriptions + skill));
}

void CCmdForceInfoJuushin::Draw() {
    if (!IsVisible()) return;
    // The face's plate, and the plate behind the candidate's figures.
    DrawPanelPlate(&plates[0], *this, -4.0f, -4.0f, 56.0f, 56.0f);
    // Reaches 4 pixels above and below the panel and ends at its right edge. The face's plate
    // likewise leaves a border of 4 pixels round the 48-pixel face.
    DrawPanelPlate(&plates[1], *this, 56.0f, -4.0f, static_cast<float>(width) - 56.0f, static_cast<float>(height) + 8.0f);
    DrawPanelFace(&face, *this, faceId, 0.0f, 0.0f, 48.0f);
    for (auto& l : labels) l.Draw();
    if (officerId >= 0) rank.Draw();
    marker.Draw();
}

// ---------------------------------------------------------------------------------------------
// A town's allegiance

void CCmdTownJuuzokuritsu::Setup(int controlId, int px, int py) {
    PlacePanel(*this, controlId, px, py, 300, 24);
    PlaceLabel(labels[0], this, 10, 2, 60, 20, kPanelCaptionStyle, 0);
    PlaceLabel(labels[1], this, 260, 2, 40, 20, kPanelValueStyle, 6);
    townId = forceId = -1;
}

void CCmdTownJuuzokuritsu::SetTown(int town, int force) {
    // Cleared before the town is looked up, so slots that are not filled below keep colour -1 and
    // share 0 and stay undrawn.
    shares.fill(0.0f);
    colours.fill(-1);
    forces.fill(-1);
    const CTown* t = town >= 0 && town < CTown::kCount ? &GetGameData().towns[static_cast<std::size_t>(town)] : nullptr;
    townId = t != nullptr ? town : -1;
    if (t == nullptr) {
        forceId = -1;
        return;
    }
    // A force out of range, such as -1, means the town's own force. A valid one lets a dialog show
    // the share of another.
    forceId = force >= CForce::kCount || force < 0 ? GetTownForceIdById(town) : force;
    // The slots name the cities the yield goes to; each holding force counts once, packed to the front.
    std::size_t next = 0;
    for (unsigned slot = 0; slot < 4; ++slot) {
        const int f = GetCityForceIdById(t->GetShareCityId(slot));
        // A slot whose city gives no valid force is passed over and leaves no gap in the arrays.
        if (f < 0 || f >= CForce::kCount) continue;
        // The share is asked for by force, not by city, so a force with two of the cities would
        // otherwise be drawn twice. Cities held by forces 2, 5 and 2 give the entries 2 and 5.
        if (std::find(forces.begin(), forces.begin() + static_cast<std::ptrdiff_t>(next), f) !=
            forces.begin() + static_cast<std::ptrdiff_t>(next))
            continue;
        forces[next] = f;
        // Turned into a fraction of the gauge: a share of 60 becomes 0.6.
        shares[next] = static_cast<float>(GetTownCityShare(t, f)) / static_cast<float>(kPanelShareMax);
        const int colour = GetGameData().forces[static_cast<std::size_t>(f)].colorId;
        // A colour id of 70 or more becomes -1, which hides the part in Draw.
        colours[next] = colour < kPanelForceColours ? colour : -1;
        ++next;
    }
    labels[0].SetText(GetSystemText(747));
    if (forceId >= 0 && forceId < CForce::kCount) {
        (void)FormatDataText(shareText_, sizeof shareText_, "%d%s", {GetTownCityShare(t, forceId), GetSystemText(649)});
        labels[1].SetText(shareText_);
    } else {
        labels[1].SetText("");
    }
}

void CCmdTownJuuzokuritsu::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    constexpr float kGaugeX = 85.0f;
    constexpr float kGaugeY = 8.0f;
    constexpr float kGaugeWidth = 146.0f;
    constexpr float kGaugeHeight = 8.0f;
    if (townId >= 0) {
        if (PaintStretch3(&gaugeBack, kPanelGaugeBack, {origin.x + kGaugeX, origin.y + kGaugeY}, {kGaugeWidth, kGaugeHeight},
                          4.0f, 4.0f, 4.0f, true))
            QueueControlPrims(&gaugeBack);
        // The shares side by side from the left, each in its force's colour.
        float from = 0.0f;
        for (std::size_t i = 0; i < gaugeParts.size(); ++i) {
            CPrimBoxFill& part = gaugeParts[i];
            // The parts together cannot run past the gauge's end. After a share of 0.6 a second
            // one of 0.5 is cut to 0.4, so the widths are 87.6 and 58.4 of the 146 pixels.
            const float share = std::clamp(shares[i], 0.0f, 1.0f - from);
            part.SetBox({origin.x + kGaugeX + kGaugeWidth * from, origin.y + kGaugeY + 1.0f},
                        {kGaugeWidth * share, kGaugeHeight - 2.0f});
            part.colour = GetFlagColour(colours[i], 255);
            part.SetHidden(colours[i] < 0 || share <= 0.0f);
            // Advanced for a hidden part too, so a force without a valid colour leaves its stretch
            // of the gauge bare and the next part keeps its position.
            from += share;
            if (!part.IsHidden()) QueueControlPrims(&part);
        }
    }
    if (forceId >= 0 && forceId < CForce::kCount) {
        const CForce& f = GetGameData().forces[static_cast<std::size_t>(forceId)];
        const int colour = f.colorId < kPanelForceColours ? f.colorId : -1;
        DrawForceFlag(&flag, {origin.x + 236.0f, origin.y}, colour, GetForceColumnValue(8, &f, nullptr, -1), 255);
        QueueControlPrims(&flag);
    }
    for (auto& l : labels) l.Draw();
}

// ---------------------------------------------------------------------------------------------
// A treasure's confiscation

void CCmdBosshuuKouka::Setup(int controlId, int px, int py) {
    PlacePanel(*this, controlId, px, py, 794, 134);
    caption.SetIdAndRect(-1, 0, 0, 112, 28);
    caption.parent = this;
    PlaceRank(rank, this, 222, 4);
    place.SetIdAndRect(-1, 382, 4, 90, 20);
    place.parent = this;
    place.SetItemTexts(GetSystemText(520), "");
    place.captionChars = 4;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const SViewRect& box = kBosshuuBoxes[i];
        // The anchor of 6 suits the figures, which stand in narrow boxes; the first four labels
        // are captions. Box 14 is empty and its label gets no text in this panel.
        PlaceLabel(labels[i], this, box.x, box.y, box.width, box.height, i < 4 ? kPanelCaptionStyle : kPanelValueStyle, 6);
    }
    // The description and the owner's name read from the left.
    labels[13].label.anchor = 0;
    labels[15].label.anchor = 0;
    // The skill's name has no box of its own; Draw gives it the place of the icon plate.
    skillName.glyphSize = kPanelTextSize;
    skillName.colourSlot = kPanelValueStyle;
    skillName.anchor = 4;
    itemId = ownerId = faceId = -1;
    blink = 0;
}

// Must come before SetItem, which measures each loss against the owner's other items in this list.
// Only the pointers are stored, so the items must outlive their use here. Clearing the item keeps
// the rank, place, face and arrows undrawn until one is chosen.
void CCmdBosshuuKouka::SetItemList(const std::vector<const CItem*>& items) {
    itemList = items;
    itemId = -1;
    blink = 0;
}

void CCmdBosshuuKouka::SetItem(int item) {
    const CItem* it = item >= 0 && item < CItem::kCount ? &GetGameData().items[static_cast<std::size_t>(item)] : nullptr;
    const int owner = it != nullptr ? ReadBushouId(it->ownerId) : -1;
    const CBushou* o = FindBushou(owner);
    // An item out of range or without a known owner leaves the former one on show.
    if (it == nullptr || o == nullptr) return;
    itemId = item;
    ownerId = owner;
    for (auto& t : texts_) t[0] = '\0';
    auto set = [this](std::size_t i, const char* text) { labels[i].SetText(text); };
    auto number = [this](std::size_t i, int v) {
        (void)FormatDataText(texts_[i].data(), texts_[i].size(), "%d", {v});
        labels[i].SetText(texts_[i].data());
    };
    faceId = GetBushouKaoIdById(static_cast<std::uint32_t>(owner), 1);
    (void)FormatDataText(texts_[15].data(), texts_[15].size(), "%s", {GetItemColumnValue(16, it, nullptr)});
    labels[15].SetText(texts_[15].data());
    rank.SetText(GetBushouColumnValue(140, o, nullptr, nullptr, -1), owner);
    place.SetItemTexts(GetSystemText(520), GetBushouColumnValue(124, o, nullptr, nullptr, -1));

    // Loyalty: labels 4-6.
    loyaltyShown = !IsBushouRuler(o);
    // A ruler has no loyalty to lose, so the row is emptied and its arrow hidden.
    if (loyaltyShown) {
        set(4, GetSystemText(522));
        loyaltyBefore = o->gauge;
        // The item's value is taken off and the result kept within 0 to 100: loyalty 70 less 25
        // gives 45, loyalty 10 less 25 gives 0. An officer who cannot be rewarded keeps his figure
        // unchanged.
        loyaltyAfter = IsBushouRewardable(owner) ? std::clamp(loyaltyBefore - GetItemValue(*it), 0, 100) : loyaltyBefore;
        number(5, loyaltyBefore);
        number(6, loyaltyAfter);
    } else {
        for (std::size_t i : {4u, 5u, 6u}) set(i, "");
    }

    // The ability or value the item lends: labels 7-9.
    const int kind = it->itemType;
    // Types 0 to 3 touch the ability of the same number, type 6 the merit. Other types leave this
    // row empty.
    abilityShown = kind < kPanelAbilityKinds || kind == kPanelMeritKind;
    if (abilityShown) {
        const int column = kind < kPanelAbilityKinds ? 30 + kind : 108;
        set(7, GetBushouColumnHeader(column));
        abilityBefore = kind < kPanelAbilityKinds ? GetBushouEffectiveAbility(o, kind, true) : std::clamp<int>(o->merit, 0, 65535);
        // The best of the owner's other items of this kind takes over when this one goes. Starting
        // at 0 keeps a value of -1 from making the loss larger.
        int best = 0;
        for (const CItem* other : itemList) {
            if (other == nullptr || other == it || ReadBushouId(other->ownerId) != owner || other->itemType != kind) continue;
            best = std::max(best, std::clamp<int>(other->itemValue, -1, kPanelItemValueMax));
        }
        // Only the lead over the next best item is lost. With ability 85, an item of 8 and another
        // of 5 the loss is 3 and 82 remains; if the other were 10, nothing would be lost.
        const int loss = std::max(0, std::clamp<int>(it->itemValue, -1, kPanelItemValueMax) - best);
        abilityAfter = abilityBefore - loss;
        number(8, abilityBefore);
        number(9, abilityAfter);
    } else {
        for (std::size_t i : {7u, 8u, 9u}) set(i, "");
    }

    // The fixed rows: whether he keeps items besides.
    bool otherThan6 = false;
    bool kind4 = false;
    for (const CItem* other : itemList) {
        if (other == nullptr || ReadBushouId(other->ownerId) != owner) continue;
        otherThan6 = otherThan6 || other->itemType != kPanelMeritKind;
        kind4 = kind4 || other->itemType == 4;
    }
    set(0, GetSystemText(otherThan6 ? 996 : 995));
    set(1, GetSystemText(otherThan6 ? 996 : 995));
    set(2, GetSystemText(1084));
    set(3, GetSystemText(kind4 ? 996 : 995));
    set(10, GetSystemText(kind4 ? 996 : 995));

    // The skill it carries: labels 11-13.
    const int skill = it->skillId;
    // An id of 30 or more means the item carries no skill, and it must not reach the skill lookups
    // below.
    skillShown = skill < kPanelItemSkills;
    if (skillShown) {
        skillBefore = std::clamp(GetBushouSkillValue(o, skill), 0, kPanelSkillLevelMax);
        int best = 0;
        for (const CItem* other : itemList) {
            if (other == nullptr || other == it || ReadBushouId(other->ownerId) != owner || other->skillId != skill) continue;
            best = std::max(best, std::clamp<int>(other->skillLevel, -1, kPanelItemValueMax));
        }
        // Reckoned like the ability, but the item's level counts for at most 9. At skill 4, an
        // item of level 3 and another of level 1 cost 2 levels, leaving 2.
        const int loss = std::max(0, std::min<int>(it->skillLevel, kPanelSkillLevelMax) - best);
        skillAfter = std::clamp(skillBefore - loss, 0, kPanelSkillLevelMax);
        number(11, skillBefore);
        number(12, skillAfter);
        set(13, GetSkillDescription(skill));
        skillName.SetText(GetSkillName(skill));
    } else {
        for (std::size_t i : {11u, 12u, 13u}) set(i, "");
        skillName.SetText("");
    }
}

// The five flags stand in the order of kBosshuuArrows. The two item rows get their arrow for every
// item, the others only when SetItem filled the row.
std::array<bool, 5> CCmdBosshuuKouka::MarkersShown() const {
    if (itemId < 0 || ownerId < 0) return {};
    return {loyaltyShown, abilityShown, true, true, skillShown};
}

// Runs from 0 to 89 and starts over. It counts calls, so the dialog must call this once a frame
// for an even blink.
void CCmdBosshuuKouka::Update() { blink = (blink + 1) % kBosshuuBlinkCycle; }

void CCmdBosshuuKouka::Draw() {
    if (!IsVisible()) return;
    caption.SetText(GetSystemText(932));
    caption.Draw();
    const SViewPoint at = GetAbsolutePosition(*this);
    // Before an item is chosen only the caption and the labels are drawn.
    if (itemId >= 0 && ownerId >= 0) {
        rank.Draw();
        place.Draw();
        DrawPanelFace(&face, *this, faceId, 126.0f, 34.0f, 96.0f);
        if (skillShown) {
            // The icon's plate and the name drawn over it share the origin 234, 99 and the width
            // of 80, so they have to be moved together.
            SetNumberedIconSprite(&skillIcon, {static_cast<float>(at.x + 234), static_cast<float>(at.y + 99)}, 80.0f, 1, 1.0f, 1.0f);
            QueueControlPrims(&skillIcon);
            // Centred on the plate's middle.
            skillName.Draw(0, kDrawKeyDefault, at.x + 234, at.y + 99, 80, 24);
        }
        const std::array<bool, 5> shown = MarkersShown();
        for (std::size_t i = 0; i < markers.size(); ++i) {
            if (!shown[i]) continue;
            // All arrows get the same counter, so they blink in step.
            SetBosshuuEffectIcon(&markers[i], {static_cast<float>(at.x + kBosshuuArrows[i].x), static_cast<float>(at.y + kBosshuuArrows[i].y)}, blink);
            QueueControlPrims(&markers[i]);
        }
    }
    for (auto& l : labels) l.Draw();
}
