/*
 * Lets the player mark a recipient and then an item, and previews what the item would change for
 * that recipient. The candidate's step holds the state: 0 without a recipient, 1 with a recipient,
 * 2 with both. Update compares the marks of the two card lists with the candidate and moves the
 * step, RefreshView shows or hides controls to match, and RunLoop accepts OK only at step 2. The
 * list windows only set marks, so their choices take the same path through Update. SMeihinItemInfo
 * and its two effect lines also serve the confiscation dialog.
 */
#include "dialogs/meihin_juyo_dlg.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/item.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/personnel_dialog_support.h"
#include "lists/bushou_list.h"
#include "lists/item_list.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/council_lists.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/item_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kJuyoWidth = 850;
constexpr int kJuyoHeight = 530;
// 54 more than the drawn back, leaving room for the button set at y 532, just below the 530 high
// panel.
constexpr int kJuyoAnchorHeight = 584;
constexpr int kJuyoGuide = 62;
constexpr int kJuyoListKind = 2;
constexpr int kJuyoOkKind = 15;
constexpr int kJuyoBackKind = 17;
constexpr int kJuyoOfficerTab = 43;
constexpr int kJuyoSkillCount = 30;
// Caps both the bonus an item shows and the skill value the preview ends at.
constexpr int kJuyoSkillTop = 9;
constexpr int kJuyoArrow = 293;
constexpr int kJuyoNoEffect = 710;
constexpr float kJuyoTextSize = 20.0f;
// Indexed by the candidate's step, 0 to 2.
constexpr std::array<int, 3> kJuyoCaptions{11476, 11477, 11478};

MeihinJuyoDialogDouble& JuyoDouble() {
    static MeihinJuyoDialogDouble stand;
    return stand;
}

// Checks the range only. An id that passes may still have no officer record, so code that needs
// the record also tests FindBushou for null.
bool IsJuyoOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsJuyoItem(int id) { return id >= 0 && id < CItem::kCount; }
// Gives null for -1 or any id outside the table, which callers take as no item.
const CItem* JuyoItem(int id) { return IsJuyoItem(id) ? &GetGameData().items[static_cast<std::size_t>(id)] : nullptr; }
// Ids below 30 name a skill; an item with 30 or more has none and is shown by its plain effect
// instead.
bool JuyoHasSkill(const CItem& item) { return item.skillId < kJuyoSkillCount; }

// Turns a null column text into an empty string, so the result can go straight to a label.
const char* JuyoItemColumn(int column, const CItem* item) {
    int key = 0;
    const char* text = GetItemColumnValue(column, item, &key);
    return text != nullptr ? text : "";
}
// Takes the number the column function leaves in key and drops its text; key starts at 0, which is
// the result if the function does not write it.
int JuyoOfficerValue(int column, int officer) {
    int key = 0;
    (void)GetBushouColumnValueById(column, officer, &key, nullptr);
    return key;
}

void JuyoPlaceText(CParamString& s, CCmnView* owner, int px, int py, int w, int colour, int anchor) {
    // Id -1 is also what RunLoop uses for no activated control, so these labels cannot be mistaken
    // for a button.
    s.SetIdAndRect(-1, px, py, w, 20);
    s.parent = owner;
    s.value.glyphSize = kJuyoTextSize;
    s.value.colourSlot = colour;
    s.value.anchor = anchor;
}
void JuyoPlaceCaption(CKoumokuString& s, CCmnView* owner, int px, int py, int text) {
    s.SetIdAndRect(-1, px, py, 112, 28);
    s.parent = owner;
    s.label.glyphSize = kJuyoTextSize;
    s.SetText(GetSystemText(text));
}

// The 240 x 24 line at its place under the owner, with its effect caption.
void JuyoPlaceEffectLine(CCmnControl& line, CKoumokuString& caption, CCmnView* owner, int px, int py) {
    line.SetId(-1);
    line.x = px;
    line.y = py;
    line.width = 240;
    line.height = 24;
    line.parent = owner;
    caption.SetIdAndRect(-1, 0, 2, 40, 20);
    // The caption's place is relative to the line, not to the owner; y 2 centres its 20 units in
    // the line's 24.
    caption.parent = &line;
    caption.label.glyphSize = kJuyoTextSize;
    caption.label.colourSlot = 13;
    caption.SetText(GetSystemText(546));
}

}  // namespace

// Writes the skill's name and bonus, or an empty string for a null item or one without a skill.
// The level is capped, so a skillLevel of 12 is written as +9.
void FormatMeihinSkill(const CItem* item, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    // Terminated first, so the early return below leaves a valid empty text behind.
    text[0] = '\0';
    if (item == nullptr || !JuyoHasSkill(*item)) return;
    (void)FormatDataText(text, size, "%s+%d", {GetSkillName(item->skillId), std::min<int>(item->skillLevel, kJuyoSkillTop)});
}

// ---------------------------------------------------------------------------------------------
// The item lines

void CItemInfoEffectSkillString::Setup(CCmnView* owner, int px, int py) {
    JuyoPlaceEffectLine(*this, caption, owner, px, py);
    marker.SetIdAndRect(-1, 44, 0, 72, 24);
    marker.parent = this;
    // Caption, marker and text share the line's 240 units: the marker ends at 44 + 72 = 116 and
    // the text runs from 120 to 240.
    JuyoPlaceText(text, this, 120, 2, 120, 9, 0);
}

void CItemInfoEffectSkillString::SetText(const char* source) { text.SetText(source); }

void CItemInfoEffectSkillString::Draw() {
    if (!IsVisible()) return;
    caption.Draw();
    marker.Draw();
    text.Draw();
}

void CItemInfoEffectOnlyString::Setup(CCmnView* owner, int px, int py) {
    JuyoPlaceEffectLine(*this, caption, owner, px, py);
    // With no marker, the text starts right after the 40 wide caption and fills the remaining 200.
    JuyoPlaceText(text, this, 40, 2, 200, 9, 0);
}

void CItemInfoEffectOnlyString::Draw() {
    if (!IsVisible()) return;
    caption.Draw();
    text.Draw();
}

// Each dialog gives its own row and value column; the name and the effect stay at fixed x
// positions. With valueX 286 and width 70 the value ends at 356, just short of the effect line at
// 366.
void SMeihinItemInfo::Setup(CCmnView* owner, int py, int valueX, int valueWidth) {
    JuyoPlaceText(name, owner, 156, py + 2, 120, 7, 0);
    value.SetIdAndRect(-1, valueX, py + 2, valueWidth, 20);
    value.parent = owner;
    value.caption.glyphSize = kJuyoTextSize;
    value.value.glyphSize = kJuyoTextSize;
    value.SetItemText(0, GetSystemText(926));
    // Both lines lie on the same spot, so at most one may be visible; Show picks which.
    skillLine.Setup(owner, 366, py);
    effectLine.Setup(owner, 366, py);
}

void SMeihinItemInfo::Show(int itemId) {
    const CItem* item = JuyoItem(itemId);
    if (item == nullptr) {
        name.SetText("");
        value.SetItemText(1, "");
        name.SetVisible(false);
        value.SetVisible(false);
        effectLine.text.SetText("");
        // Without an item the effect line stays visible with an empty text, so its caption keeps
        // its place in the row.
        effectLine.SetVisible(true);
        skillLine.SetVisible(false);
        return;
    }
    name.SetVisible(true);
    value.SetVisible(true);
    name.SetText(JuyoItemColumn(1, item));
    value.SetItemText(1, JuyoItemColumn(9, item));
    if (!JuyoHasSkill(*item)) {
        // A type above 6 that is not kNoId8 gets the fixed text 710; type 6, for example, still
        // gets the item's own column 7.
        effectLine.text.SetText(item->itemType > 6 && item->itemType != kNoId8 ? GetSystemText(kJuyoNoEffect)
                                                                                 : JuyoItemColumn(7, item));
        effectLine.SetVisible(true);
        skillLine.SetVisible(false);
        return;
    }
    // Formatted into a member buffer, so the characters outlast this call.
    FormatMeihinSkill(item, texts_[0].data(), texts_[0].size());
    skillLine.marker.SetText(texts_[0].data());
    skillLine.SetText(JuyoItemColumn(7, item));
    skillLine.SetVisible(true);
    effectLine.SetVisible(false);
}

void SMeihinItemInfo::Draw() {
    if (name.IsVisible()) name.Draw();
    if (value.IsVisible()) value.Draw();
    if (skillLine.IsVisible()) skillLine.Draw();
    if (effectLine.IsVisible()) effectLine.Draw();
}

// ---------------------------------------------------------------------------------------------
// The preview

void CItemJuyoEffectWin::Setup(CCmnView* owner, int px, int py) {
    SetId(-1);
    x = px;
    y = py;
    width = 682;
    height = 86;
    parent = owner;
    struct SPlace {
        int x, y, w;
    };
    // The index order is what SetValues relies on: 0 to 3 loyalty, 4 to 6 the ability, 7 to 9 and
    // 10 to 12 the two possessions, 13 to 15 the skill. Label 3 covers labels 1 and 2 together,
    // from 202 to 292, so it may hold text only when those two are empty.
    constexpr std::array<SPlace, 16> kPlaces{{{142, 4, 40},
                                              {202, 4, 30},
                                              {262, 4, 30},
                                              {202, 4, 90},
                                              {322, 4, 60},
                                              {392, 4, 50},
                                              {472, 4, 50},
                                              {122, 34, 80},
                                              {212, 34, 20},
                                              {262, 34, 20},
                                              {312, 34, 80},
                                              {422, 34, 20},
                                              {472, 34, 20},
                                              {222, 64, 10},
                                              {262, 64, 10},
                                              {282, 64, 400}}};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const bool title = i == 0 || i == 4 || i == 7 || i == 10;
        const int anchor = i == 3 || i == 4 ? 3 : (i == 0 || i == 7 || i == 10 || i == 15) ? 0 : 6;
        JuyoPlaceText(labels[i], this, kPlaces[i].x, kPlaces[i].y, kPlaces[i].w, title ? 13 : 9, anchor);
    }
    // Only these titles are fixed. Label 4 is a title too, but its text depends on the item's type
    // and is set by SetValues.
    labels[0].SetText(GetSystemText(522));
    labels[7].SetText(GetSystemText(1085));
    labels[10].SetText(GetSystemText(1084));
    caption.SetIdAndRect(-1, 0, 0, 112, 28);
    caption.parent = this;
    caption.label.glyphSize = kJuyoTextSize;
    caption.label.colourSlot = 13;
    caption.label.anchor = 3;
    caption.SetText(GetSystemText(1098));
    marker.SetIdAndRect(-1, 122, 62, 80, 24);
    marker.parent = this;
}

// Fills the now and after pairs for one officer and one item, either of which may be missing.
// Every label except the fixed titles is written on each call, in both branches of each block, so
// nothing stays from the item shown before.
void CItemJuyoEffectWin::SetValues(int itemId, int officerId, bool holds5, bool holds4) {
    const CItem* item = JuyoItem(itemId);
    const bool officer = IsJuyoOfficer(officerId) && FindBushou(officerId) != nullptr;
    const auto put = [this](int n, const char* text) {
        labels[static_cast<std::size_t>(n)].SetText(text);
    };
    const auto number = [this](int n, int v) {
        // Each label has a buffer of its own, so writing one number does not overwrite another's
        // text.
        std::snprintf(texts_[static_cast<std::size_t>(n)].data(), texts_[static_cast<std::size_t>(n)].size(), "%d", v);
        labels[static_cast<std::size_t>(n)].SetText(texts_[static_cast<std::size_t>(n)].data());
    };
    // Loyalty.
    if (officer && IsBushouRewardable(officerId)) {
        const int loyalty = JuyoOfficerValue(114, officerId);
        number(1, loyalty);
        // Loyalty 95 with an item worth 10 shows 100, not 105; without an item both numbers are
        // the same.
        number(2, item != nullptr ? std::clamp(loyalty + GetItemLoyaltyValue(item), 0, 100) : loyalty);
        put(3, "");
    } else {
        put(1, "");
        put(2, "");
        // The dashes replace both numbers, and Draw hides the first arrow when it finds this label
        // filled.
        put(3, "---");
    }
    // The ability it raises.
    const int kind = item != nullptr && item->itemType != kNoId8 ? item->itemType : -1;
    // Both tables are indexed by item type 0 to 6. Types 4 and 5 hold -1 because they raise no
    // ability here; they are the possession kinds handled further down.
    constexpr std::array<int, 7> kAbilityTexts{551, 552, 537, 553, -1, -1, 903};
    constexpr std::array<int, 7> kAbilityColumns{30, 31, 32, 33, -1, -1, 108};
    if (kind >= 0 && kind <= 6 && kAbilityTexts[static_cast<std::size_t>(kind)] >= 0) {
        put(4, GetSystemText(kAbilityTexts[static_cast<std::size_t>(kind)]));
        const int now = JuyoOfficerValue(kAbilityColumns[static_cast<std::size_t>(kind)], officerId);
        number(5, now);
        // A kind of 0 or more already means that item is not null. An ability of 118 with an item
        // worth 8 stops at 120, and the result does not fall below 1.
        number(6, std::clamp(now + std::clamp<int>(item->itemValue, -1, 9999), 1, 120));
    } else {
        put(4, "");
        put(5, "");
        put(6, "");
    }
    // The two kinds of possession.
    const auto possession = [&](int nowLabel, bool holds, int k) {
        put(nowLabel, GetSystemText(holds ? 996 : 995));
        // Once held it stays held, whatever the item. An officer without kind 5 who is offered a
        // type 5 item shows text 995 now and 996 after.
        put(nowLabel + 1, GetSystemText(holds || kind == k ? 996 : 995));
    };
    // The first argument is the label for the present state; the state after the gift goes into
    // the next label, so 8 also writes 9 and 11 also writes 12.
    possession(8, holds5, 5);
    possession(11, holds4, 4);
    // The skill.
    skillShown_ = item != nullptr && JuyoHasSkill(*item);
    if (skillShown_) {
        FormatMeihinSkill(item, markerText_.data(), markerText_.size());
        marker.SetText(markerText_.data());
        // 0 covers both no officer and a skill the officer lacks; it is shown as a dash, while the
        // sum below still counts it as 0.
        const int now = officer ? GetBushouSkillValueById(static_cast<std::uint32_t>(officerId), item->skillId) : 0;
        if (now == 0)
            put(13, "-");
        else
            number(13, now);
        // Capped twice: a skill of 4 with an item level of 12 counts as 4 + 9 = 13 and shows 9,
        // while 2 with level 3 shows 5.
        number(14, std::clamp(now + std::min<int>(item->skillLevel, kJuyoSkillTop), 0, kJuyoSkillTop));
        put(15, GetSkillDescription(item->skillId));
    } else {
        marker.SetText("");
        put(13, "");
        put(14, "");
        put(15, "");
    }
    marker.SetVisible(skillShown_);
}

void CItemJuyoEffectWin::Draw() {
    if (!IsVisible()) return;
    caption.Draw();
    for (CParamString& l : labels) l.Draw();
    if (skillShown_) marker.Draw();
    // Only the arrows need the sprite table; without it the texts above are still drawn.
    if (g_RscStationTable == nullptr) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    // Each arrow starts one unit past its present-value label: label 1 ends at 202 + 30 = 232 and
    // the arrow stands at 233.
    constexpr std::array<std::array<int, 2>, 5> kArrows{{{233, 4}, {443, 4}, {233, 34}, {443, 34}, {233, 64}}};
    // An arrow needs numbers on both sides: the first is dropped when the dashes stand in label 3,
    // the second when no ability title is set, the last without a skill. The possession rows
    // always have both states.
    const std::array<bool, 5> shown{labels[3].GetText() == nullptr || labels[3].GetText()[0] == '\0',
                                    labels[4].GetText() != nullptr && labels[4].GetText()[0] != '\0', true, true,
                                    skillShown_};
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        if (!shown[i]) continue;
        SetPrimSprite(g_RscStationTable, &arrows[i], kJuyoArrow,
                      {static_cast<float>(at.x + kArrows[i][0]), static_cast<float>(at.y + kArrows[i][1])});
        QueueControlPrims(&arrows[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// The dialog

CCmdMeihinJuyoDlgBase::CCmdMeihinJuyoDlgBase() {
    hideMainLayers = 1;
    SetPersonnelGuide(kJuyoGuide);
    // The same column that SetValues reads as loyalty and ShowBushouInfo shows first.
    for (CListedJuyoButton& b : recipients.buttons) b.column = 114;
}

CCmdMeihinJuyoDlgBase::~CCmdMeihinJuyoDlgBase() {
    if (open_) Close();
}

// The candidate has to be set by now, since the lists are filled from it once here; a null
// candidate leaves them empty. RefreshView comes last because it changes controls that
// SetupControls has just placed.
void CCmdMeihinJuyoDlgBase::Open() {
    OpenPersonnelDialog(*this, kMeihinJuyoDlgId, kJuyoWidth, kJuyoHeight, kJuyoAnchorHeight);
    open_ = true;
    SetupControls();
    SetupPersonnelKeyGuide(keyGuide, this, 32);
    RefreshView();
}

void CCmdMeihinJuyoDlgBase::SetupControls() {
    officerListButton.Setup(kMeihinJuyoOfficerListId, kJuyoListKind, 760, 18, 1.0f);
    officerListButton.SetClickHandler(this, &CCmdMeihinJuyoDlgBase::ChooseFromBushouList);
    AddChild(&officerListButton, layer);
    itemListButton.Setup(kMeihinJuyoItemListId, kJuyoListKind, 760, 208, 1.0f);
    itemListButton.SetClickHandler(this, &CCmdMeihinJuyoDlgBase::ChooseFromItemList);
    AddChild(&itemListButton, layer);
    JuyoPlaceCaption(sections[0], this, 34, 16, 1082);
    JuyoPlaceCaption(sections[1], this, 34, 206, 1087);
    JuyoPlaceText(recipientName, this, 156, 20, 80, 7, 0);
    // Each row is x, width and caption text; the order must match the columns 114 and 124 in
    // ShowBushouInfo.
    constexpr std::array<std::array<int, 3>, 2> kValues{{{246, 70, 522}, {476, 80, 520}}};
    for (std::size_t i = 0; i < officerValues.size(); ++i) {
        officerValues[i].SetIdAndRect(-1, kValues[i][0], 20, kValues[i][1], 20);
        officerValues[i].parent = this;
        officerValues[i].caption.glyphSize = kJuyoTextSize;
        officerValues[i].value.glyphSize = kJuyoTextSize;
        officerValues[i].SetItemText(0, GetSystemText(kValues[i][2]));
    }
    JuyoPlaceText(post, this, 326, 20, 140, 7, 0);
    itemInfo.Setup(this, 208, 286, 70);
    preview.Setup(this, 34, 428);

    CMeihinJuyoRecipients::EntryList people;
    if (param != nullptr)
        for (const CBushou* o : param->recipientList) people.push_back({static_cast<std::int32_t>(o->id), 1, GetJuyoRecipientBadge(o)});
    recipients.layer = layer;
    recipients.Setup(kMeihinJuyoRecipientsId, this, people, 1, 126, 48, 648, 140);
    recipients.parent = this;
    recipients.AddToFrame();
    CItemSimpleList::EntryList treasures;
    if (param != nullptr)
        for (const CItem* i : param->itemList) treasures.push_back({static_cast<std::int32_t>(i->id), 0, 1});
    items.layer = layer;
    items.Setup(kMeihinJuyoItemsId, this, treasures, 1, 126, 238, 648, 172);
    items.parent = this;
    items.AddToFrame();
    // From here on the marks may be read; RecipientChoice and ItemChoice give -1 before this.
    listsSet_ = true;
    // Puts back the marks of a candidate that already has targets. Without them Update would take
    // the recipient as withdrawn and fall back to step 0.
    if (param != nullptr && IsJuyoOfficer(param->targetBushouId)) recipients.SelectByKey(static_cast<BUSHOU_ID>(param->targetBushouId));
    if (param != nullptr && IsJuyoItem(param->targetItemId)) items.SelectByKey(static_cast<ITEM_ID>(param->targetItemId));

    SetupPersonnelButtonSet(buttonSet, this, kMeihinJuyoButtonSetId, kJuyoOkKind, kJuyoBackKind, 289, 532);
}

void CCmdMeihinJuyoDlgBase::DetachControls() {
    if (!open_) return;
    if (listsSet_) {
        recipients.RemoveFromFrame();
        items.RemoveFromFrame();
    }
    // Cleared after the removal, so a later Update no longer reads the marks and the candidate
    // keeps its targets while closing.
    listsSet_ = false;
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&officerListButton);
    RemoveChild(&itemListButton);
}

void CCmdMeihinJuyoDlgBase::Close() {
    if (!open_) return;
    // Has to come before open_ is cleared, because DetachControls returns at once when it is
    // false.
    DetachControls();
    open_ = false;
    CCmdDlgBase::Close();
}

int CCmdMeihinJuyoDlgBase::RecipientChoice() const {
    // Only a single mark is a choice; none or several give -1, which Update treats as no
    // recipient.
    if (!listsSet_ || recipients.markedIndexes.size() != 1) return -1;
    return recipients.GetEntry(recipients.markedIndexes.front()).key;
}

int CCmdMeihinJuyoDlgBase::ItemChoice() const {
    if (!listsSet_ || items.markedIndexes.size() != 1) return -1;
    return items.GetEntry(items.markedIndexes.front()).key;
}

void CCmdMeihinJuyoDlgBase::RefreshView() {
    if (param == nullptr) return;
    // The clamp keeps the index inside the three captions even if step is out of range.
    caption_ = kJuyoCaptions[static_cast<std::size_t>(std::clamp(param->step, 0, 2))];
    SetPersonnelCaption(caption_);
    ShowBushouInfo(-1);
    const bool treasures = param->step != 0;
    items.SetVisible(treasures);
    itemListButton.SetVisible(treasures);
    sections[1].SetVisible(treasures);
    itemInfo.name.SetVisible(treasures);
    itemInfo.value.SetVisible(treasures);
    // Hidden first, because ShowItemInfo below may turn it on again for an item with a skill; at
    // step 0 both lines stay hidden.
    itemInfo.skillLine.SetVisible(false);
    itemInfo.effectLine.SetVisible(treasures);
    if (treasures) ShowItemInfo(-1);
    // Unlike the confiscation dialog, OK stays visible while disabled, and RunLoop has a hint for
    // it that says what is still to be chosen.
    buttonSet.buttons[0].SetVisible(true);
    buttonSet.buttons[0].SetEnabled(param->step == 2);
}

void CCmdMeihinJuyoDlgBase::ShowBushouInfo(int officer) {
    if (param == nullptr) return;
    // A hovered officer is shown for as long as the pointer is on the card; any invalid id falls
    // back to the chosen recipient, and with none the texts are cleared.
    const int shown = IsJuyoOfficer(officer) ? officer : param->targetBushouId;
    const CBushou* o = IsJuyoOfficer(shown) ? FindBushou(shown) : nullptr;
    if (o == nullptr) {
        recipientName.SetText("");
        for (auto& v : officerValues) v.SetItemText(1, "");
        post.SetText("");
        return;
    }
    recipientName.SetText(o->GetFullName());
    constexpr std::array<int, 2> kColumns{114, 124};
    for (std::size_t i = 0; i < officerValues.size(); ++i) {
        int key = 0;
        officerValues[i].SetItemText(1, GetBushouColumnValueById(kColumns[i], shown, &key, nullptr));
    }
    int key = 0;
    post.SetText(GetBushouColumnValueById(112, shown, &key, nullptr));
}

void CCmdMeihinJuyoDlgBase::ShowItemInfo(int item) {
    if (param == nullptr) return;
    // Hovering changes only this line. The preview below always uses the chosen item, so moving
    // over other cards does not alter it.
    itemInfo.Show(IsJuyoItem(item) ? item : param->targetItemId);
    const int r = param->targetBushouId;
    const bool valid = IsJuyoOfficer(r);
    // The range test must stand first in each condition: it keeps an id of -1 from indexing the
    // per-officer arrays.
    preview.SetValues(param->targetItemId, r, valid && param->holdsKind5[static_cast<std::size_t>(r)] != 0,
                      valid && param->holdsKind4[static_cast<std::size_t>(r)] != 0);
}

void CCmdMeihinJuyoDlgBase::Update() {
    if (param != nullptr && listsSet_) {
        const int recipient = RecipientChoice();
        if (param->step == 0) {
            if (IsJuyoOfficer(recipient)) {
                // From step 0 the first valid mark moves on to step 1. The item part below runs in
                // the same pass, so an item already marked takes the step on to 2 at once.
                param->targetBushouId = recipient;
                param->step = 1;
                RefreshView();
            }
        } else if (IsJuyoOfficer(recipient) && recipient != param->targetBushouId) {
            // Exchanging one recipient for another keeps the step, so a chosen item stays chosen
            // and only the figures change.
            param->targetBushouId = recipient;
            RefreshView();
        } else if (!IsJuyoOfficer(recipient) && IsJuyoOfficer(param->targetBushouId)) {
            // Losing the recipient goes back to step 0 but leaves targetItemId and the item's mark
            // alone, so the item counts again once a new recipient is marked.
            param->targetBushouId = -1;
            param->step = 0;
            RefreshView();
        }
        CWindowLayerSet& layers = GetWindowLayers();
        const int hoveredId = layers.GetHoveredControlId();
        // Called on every pass and after any RefreshView, which shows the chosen recipient; this
        // puts the hovered one back.
        ShowBushouInfo(hoveredId == kMeihinJuyoRecipientsId && recipients.hoveredIndex >= 0
                           ? recipients.GetEntry(recipients.hoveredIndex).key
                           : -1);
        // Reads the step as the recipient part left it, so items are ignored while there is no
        // recipient.
        if (param->step >= 1) {
            const int item = ItemChoice();
            if (IsJuyoItem(item) && item != param->targetItemId) {
                param->targetItemId = item;
                param->step = 2;
                RefreshView();
            } else if (IsJuyoItem(item) && param->step == 1) {
                // Reached when the marked item is already the target but the step is behind, as
                // after unmarking the recipient and marking another: 0, 1 and 2 in one pass.
                param->step = 2;
                RefreshView();
            } else if (!IsJuyoItem(item) && param->step == 2) {
                // Without an item the recipient stays, so the step returns to 1 and not to 0.
                param->targetItemId = -1;
                param->step = 1;
                RefreshView();
            }
            ShowItemInfo(hoveredId == kMeihinJuyoItemsId && items.hoveredIndex >= 0 ? items.GetEntry(items.hoveredIndex).key
                                                                                     : -1);
        }
    }
    CCmdDlgBase::Update();
}

void CCmdMeihinJuyoDlgBase::ChooseFromBushouList() {
    if (param == nullptr || param->recipientList.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    std::vector<CBushou*> current;
    // The present recipient goes in ticked; the vector stays empty when there is none.
    if (CBushou* o = IsJuyoOfficer(param->targetBushouId) ? FindBushou(param->targetBushouId) : nullptr) current.push_back(o);
    const int chosen = RunBushouListChoice({.officers = param->recipientList.ToVector(),
                                            .firstTab = kJuyoOfficerTab,
                                            .cellText = &GetTopDlgParamText,
                                            .ticked = current});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    // Only the mark is set. The next Update sees that it differs from the target and does the
    // rest, including the step and the redraw.
    if (IsJuyoOfficer(chosen) && listsSet_) recipients.SelectByKey(static_cast<BUSHOU_ID>(chosen));
}

void CCmdMeihinJuyoDlgBase::ChooseFromItemList() {
    if (param == nullptr || param->itemList.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    std::vector<int> ids;
    for (const CItem* i : param->itemList) ids.push_back(i->id);
    // The recipient goes along as the context officer for the list.
    const int chosen = RunItemListChoice({.items = GetItemRecords(ids), .contextOfficer = param->targetBushouId});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    if (IsJuyoItem(chosen) && listsSet_) items.SelectByKey(static_cast<ITEM_ID>(chosen));
}

void CCmdMeihinJuyoDlgBase::Input() {
    // Only raises a flag, which RunLoop takes up and clears on its next pass.
    if (TakePersonnelRightClick()) cancelRequested = 1;
}

void CCmdMeihinJuyoDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kJuyoWidth), static_cast<float>(kJuyoHeight)}, true);
    QueueControlPrims(&back);
    sections[0].Draw();
    recipientName.Draw();
    for (auto& v : officerValues) v.Draw();
    post.Draw();
    // The item section is left out until a recipient is chosen, matching the visibility set in
    // RefreshView; the preview is drawn at any step.
    if (param != nullptr && param->step != 0) {
        sections[1].Draw();
        itemInfo.Draw();
    }
    preview.Draw();
}

// Returns true only for OK at step 2; the back button, the cancel flag and a nonzero RunFrame give
// false. Clicks are read before the next frame runs, so an end takes effect without another frame
// in this loop.
bool CCmdMeihinJuyoDlgBase::RunLoop() {
    if (param == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    bool result = false;
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        // Step 0 gives message 11474 and step 1 gives 11475; at step 2 OK works and needs no hint.
        if (layers.GetHoveredControlId() == kMeihinJuyoOkId && param->step < 2)
            SetFrameHintText(GetMessage(param->step == 0 ? 11474u : 11475u));
        if (decided == kMeihinJuyoOkId && param->step == 2) {
            result = true;
            break;
        }
        if (decided == kMeihinJuyoBackId) break;
        if (cancelRequested != 0) {
            cancelRequested = 0;
            break;
        }
        if (RunFrame() != 0) break;
    }
    // Every end that leaves the loop passes here, so the candidate is refreshed after a cancel as
    // well as after OK.
    param->Refresh();
    return result;
}

// The first match wins, so the order is the rank: an officer who passes both the ruler and the
// taishu test gets 4, not 6. A null officer, or one with no such role, gets -1.
int GetJuyoRecipientBadge(const CBushou* officer) {
    if (officer == nullptr) return -1;
    if (IsBushouRuler(officer)) return 4;
    if (IsBushouGundanLeader(officer)) return 5;
    if (IsBushouTaishu(officer)) return 6;
    if (IsBushouForceJuushin(officer) || IsBushouGundanJuushin(officer) || IsBushouCityJuushin(officer)) return 7;
    return -1;
}

bool RunMeihinJuyoDialog(CCmdMeihinJuyoParam& candidate) {
    // Recorded before the double is consulted, so the entry is there whichever of the two answers.
    RecordCall("Dialog CCmdMeihinJuyoDlgBase");
    if (JuyoDouble()) return JuyoDouble()(candidate);
    return RunCandidateDialog<CCmdMeihinJuyoDlgBase>(candidate);
}

// Replaces any double set before; an empty one makes the next run use the real dialog again.
void InstallMeihinJuyoDialogDouble(MeihinJuyoDialogDouble stand) { JuyoDouble() = std::move(stand); }
