/*
 * Shows the four slots of a city's facility group in a modal dialog and returns the kind the
 * player confirms. RunHouseGainChoiceDialog copies the request in, opens the dialog, runs it, and
 * writes the result back before closing. RunLoop polls the activated control each pass and calls
 * the slot or leave handler. Both handlers ask for confirmation and report through ended_ and
 * result_, which the loop reads after each frame. SetUp must come before Open, because Open builds
 * its rows, buttons and marks from the copied choice.
 */
#include "dialogs/house_gain_dlg.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/house.h"
#include "dialogs/naisei_kinds.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kHouseDlgWidth = 850;
constexpr int kHouseDlgHeight = 530;
constexpr int kHouseKindCount = 40;
constexpr int kHouseGuideText = 78;
constexpr int kHouseCaption = 13255;
constexpr int kHouseBuiltHint = 13256;
constexpr int kHouseTrainingHint = 13257;
constexpr int kHouseTrainingNeed = 1000;
constexpr int kHouseAskChoice = 13260;
constexpr int kHouseAskLeave = 13261;
constexpr int kHouseLeaveKind = 22;
constexpr int kHouseMouseRight = 2;
constexpr int kHouseCaptionStyle = 13;
constexpr int kHouseValueStyle = 9;
constexpr int kHouseGainStyle = 1;
constexpr int kHouseEmptyText = 648;
constexpr int kHouseNoRankText = 710;
constexpr int kHouseRankClasses = 9;
constexpr float kHouseTextSize = 20.0f;
constexpr int kHouseDevelopMax = 9999;
constexpr int kHouseTrainingMax = 3000;

// Holds the function that replaces the dialog. It is empty until InstallHouseGainDialogDouble sets
// one, and being a local static it is created on first use.
std::function<bool(SHouseGainChoice&)>& HouseGainDouble() {
    static std::function<bool(SHouseGainChoice&)> stand;
    return stand;
}

// Null for -1 and for anything outside 0-39. Callers take null as an empty slot.
const CHouse* HouseGainRecord(int kind) {
    if (kind < 0 || kind >= kHouseKindCount) return nullptr;
    return &GetGameData().houses[static_cast<std::size_t>(kind)];
}

void SetHouseString(CCmnString& s, int px, int py, int w, int h, int style, int anchor) {
    s.SetIdAndRect(-1, px, py, w, h);
    s.label.glyphSize = kHouseTextSize;
    s.label.colourSlot = style;
    s.label.anchor = anchor;
}

}  // namespace

int HouseGainShownBonus(int kind, int city) {
    const CHouse* house = HouseGainRecord(kind);
    if (house == nullptr || FindCity(city) == nullptr) return 0;
    // Kinds 24, 25 and 26 map to troop kinds 0, 1 and 2; other kinds pass -1.
    const int troopKind = kind >= 24 && kind <= 26 ? kind - 24 : -1;
    // Multiplying before dividing keeps the precision until the end, and the fraction is then
    // dropped: at a rate of half kNaiseiRateWhole, an attr[2] of 25 shows 12.
    return house->attr[2] * GetNaiseiDisplayRate(true, city, troopKind) / kNaiseiRateWhole;
}

// The rectangles are relative to this window and have to fit the 500 by 50 area that Open gives
// it: the description, the widest, ends at 90 + 400 = 490 across and 30 + 20 = 50 down. The
// strings keep a pointer to this object as parent, so it must stay at its address.
CHouseConditionWin::CHouseConditionWin() {
    constexpr SViewRect kCaptionRects[4] = {{0, 0, 80, 20}, {190, 0, 80, 20}, {340, 0, 80, 20}, {0, 30, 80, 20}};
    constexpr SViewRect kValueRects[4] = {{110, 0, 60, 20}, {280, 0, 30, 20}, {430, 0, 30, 20}, {90, 30, 400, 20}};
    for (std::size_t i = 0; i < 4; ++i) {
        SetHouseString(captionStrings[i], kCaptionRects[i].x, kCaptionRects[i].y, kCaptionRects[i].width,
                       kCaptionRects[i].height, kHouseCaptionStyle, 1);
        captionStrings[i].parent = this;
        SetHouseString(valueStrings[i], kValueRects[i].x, kValueRects[i].y, kValueRects[i].width,
                       kValueRects[i].height, kHouseValueStyle, i == 3 ? 0 : 2);
        valueStrings[i].parent = this;
    }
}

// Reads kind and city, so both must be set beforehand, and it must be called again after either
// changes.
void CHouseConditionWin::Refresh() {
    const CHouse* house = HouseGainRecord(kind);
    const bool category3 = house != nullptr && house->attr[0] == 3;
    // The third caption depends on the facility's category, attr[0]; an empty slot takes the
    // ordinary one, 866.
    const int captionIds[4] = {957, 959, category3 ? 863 : 866, 958};
    for (std::size_t i = 0; i < 4; ++i) captionStrings[i].SetText(GetSystemText(captionIds[i]));
    if (house == nullptr) {
        for (auto& v : valueStrings) v.SetText(GetSystemText(kHouseEmptyText));
        return;
    }
    // The cast makes a stored 255 read as -1, so it falls outside 0-8 and shows the no-rank text.
    const int rank = static_cast<std::int8_t>(house->attr[1]);
    valueStrings[0].SetText(rank >= 0 && rank < kHouseRankClasses ? GetKaikyuuName(rank) : GetSystemText(kHouseNoRankText));
    // A nonzero bonus gets a plus sign and the gain colour: 12 shows as "+12", 0 as a plain "0".
    // The colour is set in both cases, so a refresh for another kind leaves no old colour behind.
    const int bonus = HouseGainShownBonus(kind, city);
    (void)FormatDataText(texts_[1].data(), texts_[1].size(), bonus != 0 ? "+%d" : "%d", {bonus});
    valueStrings[1].SetText(texts_[1].data());
    valueStrings[1].label.colourSlot = bonus != 0 ? kHouseGainStyle : kHouseValueStyle;
    // Shown as stored, without the city's rate that goes into the bonus above.
    const int second = house->attr[3];
    (void)FormatDataText(texts_[2].data(), texts_[2].size(), second != 0 ? "+%d" : "%d", {second});
    valueStrings[2].SetText(texts_[2].data());
    valueStrings[2].label.colourSlot = second != 0 ? kHouseGainStyle : kHouseValueStyle;
    valueStrings[3].SetText(GetHouseDescription(kind));
}

void CHouseConditionWin::Draw() {
    if (!IsVisible()) return;
    for (auto& s : captionStrings) s.Draw();
    for (auto& s : valueStrings) s.Draw();
}

// The layer is set here because Open passes it to AddChild for every button.
CHouseGainDlgBase::CHouseGainDlgBase() { layer = kCmdDlgLayer; }

// Takes the child buttons out before they are destroyed as members. A call from a destructor
// reaches this class's Close and not a derived override, which is why RunHouseGainChoiceDialog
// also closes explicitly.
CHouseGainDlgBase::~CHouseGainDlgBase() {
    if (open_) Close();
}

void CHouseGainDlgBase::SetUp(const SHouseGainChoice& choice) {
    choice_ = choice;
    result_ = -1;
}

void CHouseGainDlgBase::Open() {
    // Without a filter manager the caption is skipped and the dialog opens all the same.
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kHouseGuideText;
        const char* text = GetMessage(kHouseCaption);
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
    }
    const SAnchor at = GetDialogAnchor(kHouseDlgWidth, kHouseDlgHeight);
    SetIdAndRect(kHouseGainDlgId, SViewRect{at.x, at.y, kHouseDlgWidth, kHouseDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;

    title.SetIdAndRect(-1, 34, 16, 112, 28);
    title.parent = this;
    title.SetText(GetSystemText(918));
    groupTitle.SetIdAndRect(-1, 156, 20, 160, 20);
    groupTitle.parent = this;
    groupTitle.value.glyphSize = kHouseTextSize;
    groupTitle.value.colourSlot = kHouseValueStyle;
    groupTitle.SetText(GetTurnText5(choice_.group));

    const CCity* city = FindCity(choice_.city);
    const CBushou* governor = city != nullptr ? FindBushou(city->GetTaishuId()) : nullptr;
    // The number of rows varies, so all are hidden first and row() shows those it fills: two
    // without a city, three for groups 0-2, five for group 3.
    for (auto& r : rows) r.SetVisible(false);
    auto row = [this](std::size_t i, int caption, const char* value, int anchor) {
        CKoumokuParamString& r = rows[i];
        r.SetIdAndRect(-1, 34 + (i < 2 ? 0 : 0), 56 + 26 * static_cast<int>(i), 300, 20);
        r.parent = this;
        r.caption.colourSlot = kHouseCaptionStyle;
        r.caption.anchor = 1;
        r.value.colourSlot = kHouseValueStyle;
        r.value.anchor = anchor;
        r.caption.glyphSize = r.value.glyphSize = kHouseTextSize;
        r.captionChars = 6;
        r.SetItemTexts(GetSystemText(caption), value);
        r.SetVisible(true);
    };
    row(0, 515, city != nullptr ? city->GetName() : "", 1);
    row(1, 745, governor != nullptr ? governor->GetFullName() : "", 1);
    if (city != nullptr) {
        // Each row formats into its own buffer, because group 3 shows three numbers at once and a
        // shared buffer would be overwritten.
        auto number = [this](std::size_t i, int v) {
            (void)FormatDataText(rowTexts_[i].data(), rowTexts_[i].size(), "%d", {v});
            return rowTexts_[i].data();
        };
        switch (choice_.group) {
        case 0:
            // The stored value is capped before the town bonus is added, and the sum is clamped
            // again: 9800 with a bonus of 300 makes 10100 and shows 9999.
            row(2, 505, number(2, std::clamp(std::min<int>(city->shougyou, kHouseDevelopMax) + GetCityTownShougyouBonus(city), 0, kHouseDevelopMax)), 7);
            break;
        case 1:
            row(2, 506, number(2, std::clamp(std::min<int>(city->nougyou, kHouseDevelopMax) + GetCityTownNougyouBonus(city), 0, kHouseDevelopMax)), 7);
            break;
        case 2: row(2, 507, number(2, GetCityBunka(city)), 7); break;
        case 3:
            // Values over 3000 show as 3000. The display cap has no bearing on which kinds may be
            // picked, as that was settled in the candidates.
            row(2, 963, number(2, std::clamp<int>(city->yariJukuren, 0, kHouseTrainingMax)), 7);
            row(3, 964, number(3, std::clamp<int>(city->kibaJukuren, 0, kHouseTrainingMax)), 7);
            row(4, 965, number(4, std::clamp<int>(city->yumiJukuren, 0, kHouseTrainingMax)), 7);
            break;
        default: break;
        }
    }

    for (std::size_t i = 0; i < SHouseGainChoice::kSlots; ++i) {
        // Slot tops lie at 168, 252, 336 and 420. Draw places the frames with the same step of 84,
        // starting 8 higher, so the two formulas must change together.
        const int y = 168 + 84 * static_cast<int>(i);
        CHouseConditionWin& c = conditions[i];
        c.x = 300;
        c.y = y;
        c.width = 500;
        c.height = 50;
        c.parent = this;
        c.kind = choice_.slotKind[i];
        c.city = choice_.city;
        // Comes after kind and city are assigned, since it builds the texts from them.
        c.Refresh();
        CCmnMarkerString& mark = builtMarks[i];
        mark.SetIdAndRect(-1, 184, y + 6, 90, 20);
        mark.parent = this;
        mark.SetText(GetSystemText(1370));
        mark.SetVisible(choice_.built[i]);
        CStringButton& b = slotButtons[i];
        b.SetId(kHouseGainFirstSlotId + static_cast<int>(i));
        b.x = 34;
        b.y = y;
        b.width = 140;
        b.height = 32;
        b.label.glyphSize = kHouseTextSize;
        b.label.anchor = 3;
        b.SetText(choice_.slotKind[i] >= 0 ? GetHouseName(choice_.slotKind[i]) : GetSystemText(kHouseEmptyText));
        // A slot that cannot be chosen keeps its name but is disabled. Update relies on that state
        // to decide when to explain why.
        b.SetEnabled(choice_.selectable[i]);
        AddChild(&b, layer);
    }
    leaveButton.Setup(kHouseGainLeaveId, kHouseLeaveKind, 0, 0, 1.0f);
    // The position is worked out from the button's own size, so Setup has to run first. It leaves
    // 8 pixels to the right and lower edges.
    leaveButton.SetPosition(kHouseDlgWidth - leaveButton.width - 8, kHouseDlgHeight - leaveButton.height - 8);
    // The governor may not leave the choice. Input and OnLeaveButton test the same mode, so a
    // change to this rule touches all three.
    leaveButton.SetVisible(choice_.mode != SHouseGainChoice::kGovernor);
    AddChild(&leaveButton, layer);
}

void CHouseGainDlgBase::Close() {
    // Makes a second call harmless: after the explicit Close the destructor finds open_ false. The
    // buttons are removed before the base class closes, the reverse of Open.
    if (!open_) return;
    open_ = false;
    RemoveChild(&leaveButton);
    for (auto& b : slotButtons) RemoveChild(&b);
    CCmdDlgBase::Close();
}

void CHouseGainDlgBase::Update() {
    hint_ = -1;
    const CCmnControl* hovered = GetWindowLayers().hovered;
    for (std::size_t i = 0; i < SHouseGainChoice::kSlots; ++i) {
        // Only a disabled slot button under the mouse gets a hint. An empty slot is passed over
        // below, having no kind to explain.
        if (hovered != &slotButtons[i] || slotButtons[i].IsEnabled()) continue;
        const int kind = choice_.slotKind[i];
        if (kind < 0 || kind >= kHouseKindCount) continue;
        int message = -1;
        // Tested before the training case, so a built facility of kind 25 is reported as built and
        // not as lacking training.
        if (choice_.built[i]) {
            message = kHouseBuiltHint;
        } else if (kind >= 24 && kind <= 26) {
            // The three training messages must stay consecutive and in kind order: kind 25 gives
            // 13257 + 25 - 24 = 13258. The needed amount is set as an argument before the text is
            // fetched.
            message = kHouseTrainingHint + kind - 24;
            GetMessageManager().SetNumberArgs(kHouseTrainingNeed, 0, 0, 0, 0);
        }
        if (message >= 0) {
            if (message != hint_) RecordCall("HouseDlg hint " + std::to_string(message));
            hint_ = message;
            SetFrameHintText(GetMessage(static_cast<std::uint32_t>(message)));
        }
    }
}

void CHouseGainDlgBase::Draw() {
    if (!IsVisible()) return;
    // The prims below take absolute coordinates, hence the origin. The buttons are not drawn here,
    // as Open gave them to the layer with AddChild.
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(&back, origin, {static_cast<float>(kHouseDlgWidth), static_cast<float>(kHouseDlgHeight)}, true);
    QueueControlPrims(&back);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SetPanelFrame(&frames[i], {origin.x + 34.0f, origin.y + 160.0f + 84.0f * static_cast<float>(i)}, 782.0f);
        QueueControlPrims(&frames[i]);
    }
    const CCity* city = FindCity(choice_.city);
    // The id is raised to 0 because the lookup takes an unsigned value and -1 would turn into a
    // huge one. The test below checks the real id again, so a city without a governor does not
    // show officer 0's face. Face ids from 1400 up are not drawn.
    const int faceId = city != nullptr ? GetBushouKaoIdById(static_cast<std::uint32_t>(std::max(0, city->GetTaishuId())), 2) : 1400;
    if (city != nullptr && city->GetTaishuId() >= 0 && faceId < 1400 &&
        DrawBushouFace(&face, faceId, {origin.x + 700.0f, origin.y + 20.0f}, {96.0f, 96.0f}))
        QueueControlPrims(&face);
    title.Draw();
    groupTitle.Draw();
    for (auto& r : rows) r.Draw();
    for (auto& c : conditions) c.Draw();
    for (auto& m : builtMarks) m.Draw();
}

void CHouseGainDlgBase::Input() {
    if (choice_.mode == SHouseGainChoice::kGovernor) return;
    const CMouseState* mouse = FindMouseState();
    const bool right = mouse != nullptr && mouse->IsClick(kHouseMouseRight);
    if (right || IsPadKeyPressed(kKeyUsageEscape)) {
        // The handler's return value is dropped because ended_ alone stops RunLoop. The loop's
        // outcome then stays 0 and it returns false, which callers treat like a confirmed leave:
        // no facility chosen.
        PlaySystemSe2();
        (void)OnLeaveButton();
    }
}

// Answering no leaves ended_ false, so the loop goes on and another slot can be tried. The
// arguments are set before GetMessage, and the name is cut to 127 bytes plus the terminator.
std::uint8_t CHouseGainDlgBase::OnHouseButton(int kind) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetCityArg(choice_.city, 0);
    char name[128] = {};
    (void)CopyBig5Text(name, sizeof name, GetHouseName(kind), sizeof name - 1);
    m.SetStringArg(name, 0);
    if (RunYesNoBox(GetMessage(kHouseAskChoice), true)) {
        ended_ = true;
        result_ = kind;
        return 1;
    }
    ended_ = false;
    result_ = -1;
    return 0;
}

std::uint8_t CHouseGainDlgBase::OnLeaveButton() {
    // Refuses even when the handler is reached some other way than through the hidden button.
    if (choice_.mode == SHouseGainChoice::kGovernor) {
        ended_ = false;
        result_ = -1;
        return 0;
    }
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetCityArg(choice_.city, 0);
    if (RunYesNoBox(GetMessage(kHouseAskLeave), true)) {
        // A confirmed leave returns 1 like a confirmed choice; the -1 in result_ tells them apart.
        ended_ = true;
        result_ = -1;
        return 1;
    }
    ended_ = false;
    return 0;
}

bool CHouseGainDlgBase::RunLoop() {
    // Clears what an earlier run may have left, so that the first pass cannot end on an old
    // answer.
    ended_ = false;
    result_ = -1;
    std::uint8_t outcome = 0;
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        // Read once per pass, so clearing the focus inside the slot loop does not change what the
        // remaining slots are compared with.
        const CCmnControl* captured = layers.activated;
        if (captured == &leaveButton) {
            outcome = OnLeaveButton();
        } else {
            for (std::size_t i = 0; i < SHouseGainChoice::kSlots; ++i) {
                if (captured != &slotButtons[i]) continue;
                layers.ClearFocus();
                outcome = OnHouseButton(choice_.slotKind[i]);
            }
        }
        const int frame = RunFrame();
        // Tested after the frame, so one more frame runs once the player has confirmed. A nonzero
        // frame result ends the loop without an answer, and is the one way out for a governor who
        // confirms no slot.
        if (ended_ || frame != 0) break;
    }
    layers.ClearFocus();
    layers.UpdateMouse();
    // True needs a confirmed answer from a handler called by this loop. An interrupted run gives
    // false.
    return outcome != 0 && ended_;
}

bool RunHouseGainChoiceDialog(SHouseGainChoice& choice) {
    RecordCall("Dialog CHouseGainDlgBase");
    // An installed function takes over completely: it gets the caller's record and must write the
    // result itself, as the lines below are skipped.
    if (HouseGainDouble()) return HouseGainDouble()(choice);
    CCmnAnimeWindowWithFilter<CHouseGainDlgBase> dialog;
    dialog.SetUp(choice);
    dialog.Open();
    const bool ok = dialog.RunModal();
    // A true return does not prove that a facility was chosen, because confirming the leave button
    // also counts as success with a result of -1. Callers have to check the result too, as
    // RunDialog does.
    choice.result = ok ? dialog.Result() : -1;
    dialog.Close();
    return ok;
}

// Passing an empty function brings the real dialog back.
void InstallHouseGainDialogDouble(std::function<bool(SHouseGainChoice&)> stand) { HouseGainDouble() = std::move(stand); }
