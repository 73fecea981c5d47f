/*
 * Shows a city's gauges, facts and twelve technology buttons, and lets the player confirm one.
 * Open needs a filled choice, because it sets up the buttons from it; Draw then reads the texts
 * and states afresh. A click on a technology or a permitted right click only sets ended, and
 * RunLoop then has ConfirmChoice ask the player, whose refusal resumes the dialog.
 * RunCityTechDialog works on a copy of the caller's record and hands back just the chosen
 * technology.
 */
#include "dialogs/city_tech_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "app/shared_services.h"
#include "app/screen_settings.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/game.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/city_columns.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/map_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/help_once.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kTechDlgGuide = 50;
constexpr int kTechDlgHelpPage = 13;
constexpr int kTechDlgCaptionMsg = 10362;
// The hints over a button that cannot be chosen: completed, passed over, locked.
constexpr int kTechDlgHintMsgs[4] = {-1, 10363, 10364, 10365};
constexpr int kTechDlgConfirmMsg = 10366;
constexpr int kTechDlgLeaveMsg = 10367;
constexpr int kTechDlgTierTexts[3] = {1371, 1372, 1373};
constexpr int kTechDlgEmptyText = 648;
constexpr int kTechDlgFactColumns[kCityTechFacts] = {18, 52, 19, 29, 30, 32, 34, 28, 41, 48, 46, 45, 22, 21};
// The gauges' names: the city-list columns of commerce, agriculture, culture, public support
// and durability.
constexpr int kTechDlgGaugeColumns[kCityTechGauges] = {30, 32, 34, 28, 41};
constexpr int kTechDlgCityNameColumn = 1;
constexpr int kTechDlgTechCount = 100;
constexpr int kTechDlgIconKinds = 50;
constexpr int kTechDlgMouseRight = 2;
constexpr int kTechDlgCaptionStyle = 13;
constexpr int kTechDlgValueStyle = 9;
constexpr int kTechDlgPassedStyle = 12;
constexpr int kTechDlgButtonSide = 80;
constexpr int kTechDlgFaceLimit = 1400;
constexpr float kTechDlgTextSize = 20.0f;

using CityTechDoubleFn = std::function<bool(CCityTechChoice&)>;
CityTechDoubleFn& CityTechDouble() {
    static CityTechDoubleFn stand;
    return stand;
}

void SetTechDlgLabel(CTextLabel* label, int style, int anchor) {
    label->glyphSize = kTechDlgTextSize;
    label->colourSlot = style;
    label->anchor = anchor;
}

void DrawTechDlgLabel(CTextLabel& label, const SViewPoint& at, int px, int py, int w, int h) {
    label.Draw(0, kDrawKeyDefault, at.x + px, at.y + py, w, h);
}

// The check on the limit avoids a division by zero. The result stays between 0 and 1: 300 of 400
// gives 0.75, and 500 of 400 gives a full bar.
float TechDlgFraction(int value, int limit) {
    if (limit <= 0) return 0.0f;
    return std::clamp(static_cast<float>(value) / static_cast<float>(limit), 0.0f, 1.0f);
}

}  // namespace

// Lays the slots out in rows of four, one row for each tier. Slot 6 is tier 1, column 2, which
// gives x 600 and y 260. The buttons and the labels below them both use this, so they stay
// aligned.
SViewRect CityTechSlotRect(int slot) {
    const int s = std::clamp(slot, 0, CCityTechChoice::kSlots - 1);
    const int tier = s / 4;
    const int column = s % 4;
    return SViewRect{400 + 100 * column, 130 + 130 * tier, kTechDlgButtonSide, kTechDlgButtonSide};
}

// ---------------------------------------------------------------------------------------------
// The technology buttons

void CCityTechButton::SetSlot(int slotIndex, const CCityTechChoice* record) {
    slot = std::min(slotIndex, CCityTechChoice::kSlots - 1);
    counter = 0;
    choice = record;
    SetId(kCityTechFirstButtonId + slot);
    const SViewRect r = CityTechSlotRect(slot);
    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
    SetEnabled(record != nullptr && record->state[static_cast<std::size_t>(slot)] == CCityTechChoice::kSelectable);
}

void CCityTechButton::Update() {
    // Runs 0, 2, up to 58 and back to 0, a cycle of 30 updates. A negative counter stays as it is,
    // which stops the animation.
    if (counter >= 0) counter = (counter + 2) % 60;
}

void CCityTechButton::Draw() {
    if (!IsVisible() || choice == nullptr) return;
    const auto s = static_cast<std::size_t>(slot);
    const int techId = choice->tech[s];
    // Kind 0 is the fallback for an empty slot and for an effect kind of 50 or more, which keeps
    // the index within the icon set.
    int kind = 0;
    if (techId >= 0 && techId < kTechDlgTechCount) {
        const int effect = GetGameData().cityTechs[static_cast<std::size_t>(techId)].effectKind;
        kind = effect < kTechDlgIconKinds ? effect : 0;
    }
    // A completed technology is shown pressed, whatever the pointer does; the others follow the
    // control's own state.
    const int look = choice->state[s] == CCityTechChoice::kCompleted ? kButtonPressed : GetVisualState();
    const SPrimPoint at = ControlOrigin(*this);
    SetCityTechIcon(&icon, &highlight, at, kind, look, counter);
    // The range covers two sprites counted from icon, so highlight has to stay directly behind
    // icon in the class.
    QueueRange(&icon, sizeof(CPrimSprt) * 2);
}

// ---------------------------------------------------------------------------------------------
// The balloon

CCityTechBalloon::CCityTechBalloon() {
    SetTechDlgLabel(&name, kTechDlgCaptionStyle, 0);
    SetTechDlgLabel(&description, kTechDlgValueStyle, 0);
    description.wrap = 1;
    description.wrapWidth = 400.0f;
}

// An id out of range empties the balloon and, through the test in Draw, hides it. Update uses -1
// for this, so the control itself can stay visible and attached the whole time.
void CCityTechBalloon::Set(int techId, int px, int py) {
    left = px;
    top = py;
    tech = techId;
    const bool valid = techId >= 0 && techId < kTechDlgTechCount;
    name.SetText(valid ? GetCityTechName(techId) : "");
    // The description may run past a label's own copy: it is read from the text table itself.
    description.text = valid ? GetCityTechDescription(techId) : "";
    SetBalloonFrame(&frame, {static_cast<float>(px), static_cast<float>(py)},
                    {static_cast<float>(kCityTechBalloonWidth), 84.0f});
}

void CCityTechBalloon::Draw() {
    if (tech < 0 || tech >= kTechDlgTechCount) return;
    QueueControlPrims(&frame);
    name.Draw(0, kDrawKeyDefault, left + 8, top + 8, 160, 20);
    description.Draw(0, kDrawKeyDefault, left + 8, top + 32, 400, 20);
}

// ---------------------------------------------------------------------------------------------
// The dialog

CCityTechDlgBase::CCityTechDlgBase() {
    layer = kCmdDlgLayer;
    // There may be no window manager; the dialog then goes without the caption image and system
    // buttons.
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kTechDlgGuide;
        manager->SystemButtons().ShowButtons(true);
    }
    RecordCall("TechDlg guide " + std::to_string(kTechDlgGuide));
}

CCityTechDlgBase::~CCityTechDlgBase() {
    if (open_) Close();
}

// Centres the balloon over the button and then keeps it on the screen. The left margin is applied
// last, so it wins when the screen is too narrow for both.
int CCityTechDlgBase::BalloonLeft(int buttonX, int buttonWidth, int screenWidth) {
    const int wanted = buttonX + buttonWidth / 2 - kCityTechBalloonWidth / 2;
    return std::max(kCityTechBalloonLeftMargin, std::min(wanted, screenWidth - kCityTechBalloonRightMargin));
}

void CCityTechDlgBase::Open() {
    ShowHelpOnce(kTechDlgHelpPage);
    SetFilterCaption(GetMessage(kTechDlgCaptionMsg));
    const SAnchor at = GetDialogAnchor(kCityTechDlgWidth, kCityTechDlgHeight);
    SetIdAndRect(kCityTechDlgId, SViewRect{at.x, at.y, kCityTechDlgWidth, kCityTechDlgHeight});
    SetActive(true);
    hideMainLayers = 1;
    CCmdDlgBase::Open();
    open_ = true;

    const int city = choice.city;
    // Pairs of value and limit in the order of kTechDlgGaugeColumns; the two must change together,
    // or a bar gets the wrong name. Only the durability reads the city record directly, hence its
    // own null check.
    const int values[kCityTechGauges][2] = {
        {GetCityShougyouById(city), GetCityShougyouLimitById(city)},
        {GetCityNougyouById(city), GetCityNougyouLimitById(city)},
        {std::min(GetCityBunkaById(city), 9999), GetCityBunkaLimitById(city)},
        {GetCityMinshinById(city), CCity::kMinshinMax},
        {FindCity(city) != nullptr ? FindCity(city)->GetTaikyuu(0) : 0, GetCityTaikyuuLimitById(city)},
    };
    for (std::size_t g = 0; g < gauges.size(); ++g) {
        CCmnBarWin& bar = gauges[g];
        bar.SetId(-1);
        bar.x = 120;
        bar.y = 78 + 28 * static_cast<int>(g);
        bar.width = 200;
        bar.height = 10;
        bar.parent = this;
        bar.fractions[0] = TechDlgFraction(values[g][0], values[g][1]);
        // A gauge shows a single value here, so the other two parts are set to nothing.
        bar.fractions[1] = bar.fractions[2] = 0.0f;
        SetTechDlgLabel(&gaugeNames[g], kTechDlgCaptionStyle, 0);
        gaugeNames[g].SetText(GetCityColumnHeader(kTechDlgGaugeColumns[g]));
    }
    for (std::size_t r = 0; r < tierCaptions.size(); ++r) {
        // A caption is lit when the city's level reaches its tier: level 2 lights the first two
        // and leaves the third in the passed-over style.
        SetTechDlgLabel(&tierCaptions[r], choice.level >= static_cast<int>(r) + 1 ? kTechDlgCaptionStyle : kTechDlgPassedStyle, 0);
        tierCaptions[r].SetText(GetSystemText(kTechDlgTierTexts[r]));
    }
    for (CTextLabel& label : techLabels) SetTechDlgLabel(&label, kTechDlgValueStyle, 1);
    SetTechDlgLabel(&cityName, kTechDlgValueStyle, 1);
    int key = 0;
    cityName.SetText(GetCityColumnValueById(kTechDlgCityNameColumn, city, &key, nullptr));
    for (std::size_t f = 0; f < factCaptions.size(); ++f) {
        SetTechDlgLabel(&factCaptions[f], kTechDlgCaptionStyle, 1);
        factCaptions[f].SetText(GetCityColumnHeader(kTechDlgFactColumns[f]));
        SetTechDlgLabel(&factValues[f], kTechDlgValueStyle, 7);
        // A placeholder until Draw writes the current value in each frame.
        factValues[f].SetText(GetSystemText(kTechDlgEmptyText));
    }
    for (std::size_t j = 0; j < buttons.size(); ++j) {
        // The buttons point at the dialog's own choice, so it has to be filled before Open and not
        // moved while they are in use.
        buttons[j].SetSlot(static_cast<int>(j), &choice);
        buttons[j].SetVisible(true);
        buttons[j].SetClickHandler(this, &CCityTechDlgBase::OnTechButton);
        AddChild(&buttons[j], layer);
    }
    balloon.Set(-1, 0, 0);
    balloon.SetVisible(true);
    AddChild(&balloon, layer);
}

// Safe to repeat, since open_ is cleared at once; the destructor relies on that. Buttons and
// balloon are taken out before the base class closes the window.
void CCityTechDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    for (CCityTechButton& b : buttons) RemoveChild(&b);
    RemoveChild(&balloon);
    CCmdDlgBase::Close();
}

void CCityTechDlgBase::Update() {
    // Balloon and hint start empty on each update, so both vanish as soon as the pointer leaves
    // the buttons.
    balloon.Set(-1, 0, 0);
    hint = -1;
    const CCmnControl* hovered = GetWindowLayers().hovered;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (hovered != &buttons[i]) continue;
        const int state = choice.state[i];
        // The hint says why a button cannot be chosen. The range test also guards the index into
        // the hint table: empty and selectable slots have no message.
        if (!buttons[i].IsEnabled() && state >= 1 && state <= 3) {
            hint = kTechDlgHintMsgs[state];
            SetFrameHintText(GetMessage(static_cast<std::uint32_t>(hint)));
        }
        const SViewRect r = buttons[i].GetAbsoluteRect();
        // The balloon is 84 high and starts 88 above the button, which leaves a gap of 4.
        balloon.Set(choice.tech[i], BalloonLeft(r.x, r.width, GetScreenWidth()), r.y - 88);
    }
}

void CCityTechDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(&back, origin, {static_cast<float>(kCityTechDlgWidth), static_cast<float>(kCityTechDlgHeight)}, true);
    QueueControlPrims(&back);
    const int faceId = choice.GetGovernorFace();
    // A city without a governor gives -1, and the portrait is left out.
    if (faceId >= 0 && faceId < kTechDlgFaceLimit) {
        const SPrimPoint facePos{origin.x + 802.0f, origin.y + 20.0f};
        const SPrimPoint faceSize{186.0f, 90.0f};
        // Queued only when the portrait was really prepared; otherwise the place stays empty for
        // this frame.
        if (DrawBushouFaceMedium(&face, faceId, &facePos, &faceSize, 0)) QueueControlPrims(&face);
    }
    DrawCityForceFlag(&flag, {origin.x + 24.0f, origin.y + 20.0f}, choice.city);
    QueueControlPrims(&flag);
    DrawTechDlgLabel(cityName, at, 80, 24, 240, 24);
    for (std::size_t g = 0; g < gauges.size(); ++g) {
        DrawTechDlgLabel(gaugeNames[g], at, 24, gauges[g].y - 6, 90, 20);
        gauges[g].Draw();
    }
    for (std::size_t r = 0; r < tierCaptions.size(); ++r)
        DrawTechDlgLabel(tierCaptions[r], at, 360, 100 + 130 * static_cast<int>(r), 120, 24);
    for (std::size_t j = 0; j < techLabels.size(); ++j) {
        int style = kTechDlgValueStyle;
        techLabels[j].SetText(choice.GetTechLabel(static_cast<int>(j), &style));
        techLabels[j].colourSlot = style;
        const SViewRect r = CityTechSlotRect(static_cast<int>(j));
        // The label is 10 wider than the button on either side: slot 0, at x 400 and y 130, has
        // its label at x 390, y 212, 100 wide.
        DrawTechDlgLabel(techLabels[j], at, r.x - 10, r.y + r.height + 2, r.width + 20, 20);
    }
    for (std::size_t f = 0; f < factCaptions.size(); ++f) {
        int key = 0;
        // Read anew for each frame. A null or empty value is replaced by the empty-slot text, and
        // a longer one is cut to the size of its buffer.
        const char* value = GetCityColumnValueById(kTechDlgFactColumns[f], choice.city, &key, nullptr);
        (void)std::snprintf(factTexts_[f].data(), factTexts_[f].size(), "%s", value != nullptr && value[0] != '\0' ? value : GetSystemText(kTechDlgEmptyText));
        factValues[f].SetText(factTexts_[f].data());
        // Rows are 20 apart: the first fact stands at y 230, the fourth at 290.
        const int row = 230 + 20 * static_cast<int>(f);
        DrawTechDlgLabel(factCaptions[f], at, 24, row, 150, 20);
        DrawTechDlgLabel(factValues[f], at, 180, row, 140, 20);
    }
}

void CCityTechDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kTechDlgMouseRight)) return;
    // Leaving without a choice is allowed only if the governor is not the player's officer.
    // Setting ended does not close the dialog yet; it leads to the question in ConfirmChoice.
    if (choice.IsGovernorNotPlayer()) {
        PlaySystemSe2();
        ended = true;
    } else {
        // The governor must choose.
        PlaySystemSe3();
    }
}

// One handler serves all the buttons. The slot is the activated control's id less the first
// button's id, and anything outside 0 to 11 is ignored.
void CCityTechDlgBase::OnTechButton() {
    const CCmnControl* captured = GetWindowLayers().activated;
    const int i = captured != nullptr ? captured->GetId() - kCityTechFirstButtonId : -1;
    if (i < 0 || i >= CCityTechChoice::kSlots) return;
    choice.chosen = choice.tech[static_cast<std::size_t>(i)];
    // An empty slot leaves chosen at -1 and the dialog open.
    if (choice.chosen >= 0 && choice.chosen < kTechDlgTechCount) ended = true;
}

// Asks about the named technology, or about leaving when none is chosen. The city and the name are
// set as message arguments before the text is fetched.
bool CCityTechDlgBase::ConfirmChoice() {
    CMessageManager& m = GetMessageManager();
    m.SetCityArg(choice.city, 0);
    const bool named = choice.chosen >= 0 && choice.chosen < kTechDlgTechCount;
    if (named) m.SetStringArg(GetCityTechName(choice.chosen), 0);
    if (RunYesNoBox(GetMessage(named ? kTechDlgConfirmMsg : kTechDlgLeaveMsg), true)) return true;
    ended = false;
    // After a refusal the old choice must not linger, or a later right click would ask to confirm
    // that technology instead of asking about leaving.
    choice.chosen = -1;
    return false;
}

// Returns true for any confirmed end, including leaving without a technology, so callers have to
// look at chosen as well. A stopped frame returns false without asking.
bool CCityTechDlgBase::RunLoop() {
    ended = false;
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        if (RunFrame() != 0) return false;
        if (ended && ConfirmChoice()) return true;
    }
}

bool RunCityTechDialog(CCityTechChoice& choice) {
    RecordCall("Dialog CCityTechDlgBase");
    if (CityTechDouble()) return CityTechDouble()(choice);
    CCmnAnimeWindowWithFilter<CCityTechDlgBase> dialog;
    // The dialog gets its copy before Open, which sets up the buttons from it.
    dialog.choice = choice;
    dialog.Open();
    const bool ok = dialog.RunModal();
    // The result is read before Close. A run that did not end in a confirmation reports -1, even
    // if a technology had been clicked.
    choice.chosen = ok ? dialog.choice.chosen : -1;
    dialog.Close();
    return ok;
}

void InstallCityTechDialogDouble(std::function<bool(CCityTechChoice&)> stand) { CityTechDouble() = std::move(stand); }
