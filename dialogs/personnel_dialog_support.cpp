/*
 * Free functions and a small text block that personnel dialogs use to open themselves, place
 * buttons and rows, and write to the filter window's caption bar. The caption bar is shared state
 * reached through GetFilterWinMgr, and when that gives null the caption work is skipped.
 * OpenPersonnelDialog comes before ShowCaptionThirdButton, since opening hides the system buttons.
 * SPersonnelOfficerInfo needs Setup first, then Show whenever the officer changes, and Draw each
 * frame.
 */
#include "dialogs/personnel_dialog_support.h"

#include <cstdint>

#include "data/bushou.h"
#include "data/city.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "sound/sound_entry.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/input_state.h"

namespace {

// Zero-based, so 2 is the third button.
constexpr int kPersonnelCaptionButton = 2;
constexpr int kPersonnelNameColumn = 5;
constexpr int kPersonnelPostColumn = 112;
constexpr float kPersonnelTextSize = 20.0f;
constexpr int kPersonnelMouseRight = 2;

}  // namespace

void SetPersonnelCaption(int messageId) {
    // A negative id writes an empty text, which clears what an earlier step left in the bar; a
    // null message does the same.
    const char* text = messageId >= 0 ? GetMessage(static_cast<std::uint32_t>(messageId)) : "";
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
    }
}

void SetupPersonnelKeyGuide(CKeyGuideString& guide, CCmnView* owner, int keyGuideText) {
    guide.parent = owner;
    guide.SetText(keyGuideText >= 0 ? GetMapScreenText(keyGuideText) : "");
    guide.SetVisible(false);
}

void SetPersonnelGuide(int guideText) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = guideText;
}

void OpenPersonnelDialog(CCmdDlgBase& dialog, int id, int width, int height, int anchorHeight) {
    // The anchor is found with anchorHeight but the rectangle takes height, so the two may differ.
    const SAnchor at = GetDialogAnchor(width, anchorHeight);
    dialog.SetIdAndRect(id, SViewRect{at.x, at.y, width, height});
    dialog.SetActive(true);
    // Named with its class, the call skips virtual dispatch, so a dialog's own Open override can
    // call this helper without recursing into itself.
    dialog.CCmdDlgBase::Open();
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->SystemButtons().ShowButtons(false);
        manager->SystemButtons().SetEnabled(true);
    }
}

void SetupPersonnelButtonSet(CCmnButtonSet& set, CCmnView* owner, int baseId, int kindA, int kindB, int px, int py) {
    set.Setup(baseId, kindA, kindB, px, py);
    set.parent = owner;
    // The owner's layer is copied at this moment, so it must be set before the call; the set and
    // each button get it ahead of registration.
    set.layer = owner->layer;
    for (CDlgButton& b : set.buttons) b.layer = owner->layer;
    RegisterDialogButtons(set);
}

// Each call that sees the click plays the sound, so ask once a pass and keep the result.
bool TakePersonnelRightClick() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kPersonnelMouseRight)) return false;
    PlaySystemSe2();
    return true;
}

// Targets that are no city or have an id out of range are passed over: for a non-city, city 12 and
// city 30 the result is 12.
int FirstPickedCity(const std::vector<STargetRef>& picks) {
    for (const STargetRef& t : picks) {
        const CCity* city = t.GetCity();
        if (city != nullptr && city->GetId() >= 0 && city->GetId() < CCity::kCount) return city->GetId();
    }
    return -1;
}

void ShowCaptionThirdButton() {
    if (CFilterWinMgr* filter = GetFilterWinMgr()) {
        CCmnControl& third = filter->SystemButtons().buttons[kPersonnelCaptionButton];
        third.SetEnabled(true);
        third.SetVisible(true);
    }
}

void SetupPersonnelRow(CKoumokuParamString& row, CCmnView* parent, const SPersonnelRowPlace& place) {
    row.SetIdAndRect(-1, place.x, place.y, place.width, 20);
    row.parent = parent;
    row.SetItemTexts(GetSystemText(place.label), "");
    row.caption.colourSlot = 4;
    row.caption.glyphSize = row.value.glyphSize = kPersonnelTextSize;
}

void SPersonnelOfficerInfo::Setup(CCmnView* parent, int y, int postX, int postWidth,
                                  const std::array<SPersonnelRowPlace, 2>& places, const std::array<int, 2>& rowColumns) {
    name.SetIdAndRect(-1, 156, y, 80, 20);
    name.parent = parent;
    name.value.glyphSize = kPersonnelTextSize;
    post.SetIdAndRect(-1, postX, y, postWidth, 20);
    post.parent = parent;
    post.value.glyphSize = kPersonnelTextSize;
    for (std::size_t i = 0; i < rows.size(); ++i) SetupPersonnelRow(rows[i], parent, places[i]);
    // Show reads these columns, so Setup has to run before it.
    columns = rowColumns;
}

// The order of ids fixes which buffer feeds which control: 0 the name, 1 the post, 2 and 3 the
// rows. An unknown officer fills all four with empty text, so nothing of the previous one stays.
void SPersonnelOfficerInfo::Show(int officerId) {
    const bool shown = FindBushou(officerId) != nullptr;
    const std::array<int, 4> ids{kPersonnelNameColumn, kPersonnelPostColumn, columns[0], columns[1]};
    for (std::size_t i = 0; i < ids.size(); ++i)
        (void)CopyBig5Text(texts_[i].data(), texts_[i].size(),
                           shown ? GetBushouColumnValueById(ids[i], officerId, nullptr, nullptr) : "", texts_[i].size() - 1);
    name.SetText(texts_[0].data());
    post.SetText(texts_[1].data());
    rows[0].SetItemText(1, texts_[2].data());
    rows[1].SetItemText(1, texts_[3].data());
}

void SPersonnelOfficerInfo::Draw() {
    name.Draw();
    post.Draw();
    for (auto& r : rows) r.Draw();
}
