/*
 * Runs the block of nine map buttons and the scope object that borrows the dimming filter's
 * caption. A click enters through OnButton, which calls a registered handler, flips a switch byte,
 * or does both for the stage display. Update then turns the switch bytes into pressed looks, and
 * the zoom rules override those looks last. The query functions answer from the switch bytes and
 * the camera zoom, not from the buttons' looks. The caption scope saves the filter manager's state
 * when built and puts it back when destroyed, running whole frames while the filter slides.
 */
#include "screens/system_button_win.h"

#include <cstring>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSysBtnFarZoom = 4;
constexpr int kSysBtnWholeMapZoom = 5;
constexpr int kSysBtnLastLayer = 18;
constexpr int kSysBtnTasksId = 275;
constexpr int kSysBtnMenuId = 269;
constexpr int kSysBtnNoText = -1;
constexpr std::uint32_t kSysBtnTip273Message = 13384;
constexpr std::uint32_t kSysBtnTip274Message = 13383;
constexpr int kSysBtnLastGuide = 138;

// A button of the block: its position in the window, image kind, whether it is a switch, and the
// system text of its tooltip (-1 for the two tooltips read from messages at open).
struct SSysBtnPlace {
    int x;
    int y;
    int kind;
    bool toggle;
    int tipText;
};
// Indexed by id minus 268, so the row order must follow the ids.
constexpr SSysBtnPlace kSysBtnPlaces[kSystemButtonCount] = {
    {154, 24, 3, false, 13},     // 268 the list views
    {154, 0, 6, false, 18},      // 269 the system menu
    {112, 0, 186, false, 11},    // 270 the relationships
    {31, -5, 129, true, 19},     // 271 the stage display
    {-3, 19, 132, true, 36},     // 272 the towns
    {31, 19, 155, true, kSysBtnNoText},  // 273
    {65, -5, 156, true, kSysBtnNoText},  // 274 the close view
    {68, 24, 154, false, 1176},  // 275 the scenario tasks
    {-3, -5, 133, true, 92},     // 276
};

// Maps 268-276 to 0-8, for example 275 to 7. Button applies no range check to the result, so its
// callers must pass an id of the block.
[[nodiscard]] int SysBtnIndex(int id) { return id - kSystemButtonFirstId; }

[[nodiscard]] bool SysBtnHeroGame() {
    const int scenario = GetGameData().state.scenarioNo;
    return scenario < 100 && IsHeroScenario(scenario);
}

[[nodiscard]] int SysBtnZoom() { return GetStage().cameraCtrl.ZoomLevel(); }

[[nodiscard]] bool CaptionScopeShowsGuide(int guide) { return guide >= 0 && guide <= kSysBtnLastGuide; }

void SysBtnCopyTip(std::array<char, kSystemButtonTipBytes>* out, const char* text) {
    // Clearing first makes null text give an empty tooltip instead of leaving the previous one.
    out->fill('\0');
    if (text != nullptr) (void)CopyBig5Text(out->data(), out->size(), text, out->size() - 1);
}

}  // namespace

CSystemButtonWinBase::CSystemButtonWinBase() { layer = kSystemButtonWinLayer; }

CImageButton& CSystemButtonWinBase::Button(int id) {
    return buttons[static_cast<std::size_t>(SysBtnIndex(id))];
}

const CImageButton& CSystemButtonWinBase::Button(int id) const {
    return buttons[static_cast<std::size_t>(SysBtnIndex(id))];
}

const char* CSystemButtonWinBase::Tooltip(int id) const {
    const int i = SysBtnIndex(id);
    if (i < 0 || i >= kSystemButtonCount) return nullptr;
    // 273 and 274 have -1 in the table, so they must return before the system text lookup.
    if (id == 273) return tip273.data();
    if (id == 274) return tip274.data();
    const char* text = GetSystemText(kSysBtnPlaces[i].tipText);
    // A missing text becomes an empty string, which leaves null to mean an id outside the block.
    return text != nullptr ? text : "";
}

void CSystemButtonWinBase::Relayout() {
    const SAnchor at = GetSystemButtonWinAnchor(kSystemButtonWinWidth);
    x = at.x;
    y = at.y;
    width = kSystemButtonWinWidth;
    height = kSystemButtonWinHeight;
}

void CSystemButtonWinBase::Open() {
    const SAnchor at = GetSystemButtonWinAnchor(kSystemButtonWinWidth);
    SetIdAndRect(-1, SViewRect{at.x, at.y, kSystemButtonWinWidth, kSystemButtonWinHeight});
    CCmnWindow::Open();
    SetActive(false);
    const bool hero = SysBtnHeroGame();
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Read once per opening: Update does not re-evaluate it for button 269.
    const bool menuBusy = screen.m_DebateMode || screen.m_SelectBusy;
    CWindowLayerSet& layers = GetWindowLayers();
    for (int i = 0; i < kSystemButtonCount; ++i) {
        const int id = kSystemButtonFirstId + i;
        CImageButton& b = buttons[static_cast<std::size_t>(i)];
        // Comes before the tasks check, so a reopening without Close neither adds a button twice
        // nor keeps 275 on its layer once the game is not a hero story.
        layers.RemoveView(&b);
        if (id == kSysBtnTasksId && !hero) {
            b.SetEnabled(false);
            b.SetVisible(false);
            b.parent = nullptr;
            continue;
        }
        const SSysBtnPlace& place = kSysBtnPlaces[i];
        b.Setup(id, place.kind, place.x, place.y, 1.0f);
        b.SetToggle(place.toggle);
        b.SetVisible(true);
        b.SetClickHandler(this, &CSystemButtonWinBase::OnButton);
        b.SetEnabled(!(id == kSysBtnMenuId && menuBusy));
        b.parent = this;
        if (layer <= kSysBtnLastLayer) b.layer = layer;
        layers.AddView(&b);
    }
    // Only this switch is reloaded at opening. The others keep their values across Close and Open
    // and get their pressed look back from Update.
    stageSwitch = GetStage().mapOverlay != 0 ? 1 : 0;
    Button(271).SetPressed(stageSwitch != 0);
    SysBtnCopyTip(&tip273, GetMessage(kSysBtnTip273Message));
    SysBtnCopyTip(&tip274, GetMessage(kSysBtnTip274Message));
}

void CSystemButtonWinBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CImageButton& b : buttons) {
        layers.RemoveView(&b);
        b.parent = nullptr;
    }
    CCmnWindow::Close();
}

void CSystemButtonWinBase::Call(int slot) {
    const Handler& handler = handlers[static_cast<std::size_t>(slot)];
    // Calling an empty std::function throws, so a slot without a handler is skipped. The slot
    // itself must be 0-5.
    if (handler) handler();
}

void CSystemButtonWinBase::OnButton() {
    const int id = GetWindowLayers().GetActivatedControlId();
    // Stays null for the action buttons, which leave below without a change of look.
    std::uint8_t* flipped = nullptr;
    switch (id) {
        case 268: Call(kSystemHandlerLists); break;
        case 269: Call(kSystemHandlerSystemMenu); break;
        case 270: Call(kSystemHandlerRelations); break;
        case 271:
            ToggleStageSwitch();
            flipped = &stageSwitch;
            break;
        case 272: flipped = &townSwitch; break;
        case 273: flipped = &switch273; break;
        case 274: flipped = &closeViewSwitch; break;
        case 275: Call(kSystemHandlerTasks); break;
        case 276: flipped = &switch276; break;
        default: break;
    }
    if (flipped == nullptr) return;
    // ToggleStageSwitch has already flipped 271; a second flip here would cancel it.
    if (id != 271) *flipped = *flipped != 0 ? 0 : 1;
    // The views' update of this frame ran before the click: the button takes its switch's look
    // now, or a switch turned off would keep showing pressed.
    Button(id).SetPressed(*flipped != 0);
}

void CSystemButtonWinBase::ToggleStageSwitch() {
    // The handler runs before the flip, so it still sees the old value of stageSwitch.
    Call(kSystemHandlerStage);
    stageSwitch = stageSwitch != 0 ? 0 : 1;
}

void CSystemButtonWinBase::ResetSwitches() {
    switch276 = 1;
    townSwitch = 1;
    switch273 = 0;
    closeViewSwitch = 0;
    stageSwitch = 0;
    // A look left held back would otherwise be pressed again by ApplyZoomRules at the next usable
    // zoom.
    townRemembered = closeViewRemembered = remembered276 = 0;
    // Also releases 272 and 276, whose switches are now on; the next Update presses them again.
    for (int id = 271; id <= 276; ++id) Button(id).SetPressed(false);
    // Update presses 271 from this field, not from stageSwitch, so it has to be cleared too.
    GetStage().mapOverlay = 0;
}

// Holds back the pressed look of a button while the zoom makes it unusable. With towns on, zoom 4
// finds 272 pressed, sets townRemembered to 1, then disables and releases the button. Back at zoom
// 3 the look is restored, the memory cleared and the button enabled. The switch byte is never
// touched.
void CSystemButtonWinBase::ApplyZoomRules(int zoom) {
    struct SRule {
        CImageButton* button;
        std::uint8_t* usable;
        std::uint8_t* remembered;
        bool offHere;
    };
    // Zoom 4 turns off 272 and 274 but leaves 276 usable; zoom 5 turns off all three.
    const SRule rules[3] = {{&Button(272), &townUsable, &townRemembered, zoom >= kSysBtnFarZoom},
                            {&Button(274), &closeViewUsable, &closeViewRemembered, zoom >= kSysBtnFarZoom},
                            {&Button(276), &usable276, &remembered276, zoom == kSysBtnWholeMapZoom}};
    for (const SRule& rule : rules) {
        if (!rule.offHere) {
            *rule.usable = 1;
            if (*rule.remembered != 0) {
                rule.button->SetPressed(true);
                *rule.remembered = 0;
            }
        } else {
            *rule.usable = 0;
            if (rule.button->IsPressed() && *rule.remembered == 0) *rule.remembered = 1;
        }
    }
    for (const SRule& rule : rules) {
        rule.button->SetEnabled(*rule.usable != 0);
        // Repeated on each call, because Update presses the button again from its switch before
        // coming here.
        if (*rule.remembered != 0) rule.button->SetPressed(false);
    }
}

void CSystemButtonWinBase::Update() {
    const CStage& stage = GetStage();
    if (stage.mapOverlay != 0 && IsVisible()) Button(271).SetPressed(true);
    // These lines only press; releasing is left to OnButton, ResetSwitches and the zoom rules.
    // They must precede ApplyZoomRules, which reads the pressed state.
    if (townSwitch != 0) Button(272).SetPressed(true);
    if (switch273 != 0) Button(273).SetPressed(true);
    if (closeViewSwitch != 0) Button(274).SetPressed(true);
    if (switch276 != 0) Button(276).SetPressed(true);
    ApplyZoomRules(SysBtnZoom());
    const CCmnControl* hovered = GetWindowLayers().hovered;
    if (hovered == nullptr) return;
    const int id = hovered->GetId();
    if (id < kSystemButtonFirstId || id >= kSystemButtonFirstId + kSystemButtonCount) return;
    // The address is compared because a control of another window could carry the same id.
    if (hovered != &Button(id)) return;
    CFrame* frame = GetCurrentFrame();
    frame->narration.Ask(Tooltip(id));
}

// ---------------------------------------------------------------------------------------------
// The queries of the switches

bool IsMapCloseView() {
    const CSystemButtonWinBase& w = GetStrategyWinMgr().m_SystemButtonWin;
    // Reads the zoom directly instead of closeViewUsable, so the answer does not wait for the next
    // Update.
    return w.closeViewSwitch != 0 && w.forcedDisplay == 0 && SysBtnZoom() < kSysBtnFarZoom;
}

bool CStrategyWinMgr::IsTownDisplayOn() const {
    const CSystemButtonWinBase& w = m_SystemButtonWin;
    // townUsable starts at 0 and is set by the zoom rules, so without forcing this is false until
    // the first Update. Forcing turns towns and 276 on, but the close view and 273 off.
    return (w.townSwitch != 0 && w.townUsable != 0) || w.forcedDisplay != 0;
}

bool CStrategyWinMgr::IsSwitch273On() const {
    return m_SystemButtonWin.switch273 != 0 && m_SystemButtonWin.forcedDisplay == 0;
}

bool CStrategyWinMgr::IsSwitch276On() const {
    // The zoom is not consulted: at zoom 5 the button is disabled, yet a switch left on still
    // counts.
    return m_SystemButtonWin.switch276 != 0 || m_SystemButtonWin.forcedDisplay != 0;
}

// ---------------------------------------------------------------------------------------------
// The caption scope

namespace {

void CaptionScopeSetGuide(CFilterWinMgr* manager, int guide) {
    manager->Caption().captionImage = guide;
    manager->Caption().SetVisible(CaptionScopeShowsGuide(guide));
}

void CaptionScopeSetText(CFilterWinMgr* manager, const char* text) {
    manager->SetCaptionText(text);
}

// Frames run until both slides have stopped, or until a frame asks the program to stop.
void CaptionScopeWait(CFilterWinMgr* manager) {
    while (IsFilterCaptionSliding(manager)) {
        // On a stop request the slide is left unfinished and the caller carries on with its
        // remaining steps.
        if (RunFrame() != 0) return;
    }
}

// Only starts the movement; CaptionScopeWait runs the frames that carry it out. Sliding out leaves
// the manager visible, so hiding it is up to the caller after the wait.
void CaptionScopeSlide(CFilterWinMgr* manager, bool in) {
    if (in) {
        manager->SetVisible(true);
        manager->filterWindow.OwnOpen(manager->filterWindow);
        manager->captionWindow.OwnOpen(manager->captionWindow);
    } else {
        manager->filterWindow.OwnClose(manager->filterWindow);
        manager->captionWindow.OwnClose(manager->captionWindow);
    }
}

}  // namespace

// Slides only when the change is between a guide and none. From -1 to 12 the new caption is set
// first and slides in; from 12 to -1 the old one slides out before it is replaced; from 12 to 20
// the contents are swapped in place.
CFilterCaptionScope::CFilterCaptionScope(int guide, const char* caption) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    // Tells the destructor that the saved values are real; without it, a manager created later
    // would be overwritten with the defaults.
    hadManager_ = true;
    savedGuide_ = manager->Caption().captionImage;
    savedButtons_ = manager->SystemButtons();
    // Copies 63 bytes whatever the text's length; the last byte stays zero from initialisation and
    // ends the string.
    std::memcpy(savedCaption_.data(), manager->Caption().caption, savedCaption_.size() - 1);
    savedShown_ = manager->visible != 0;
    savedFilterShown_ = manager->filterWindow.visible != 0;
    bool slidIn = false;
    if (CaptionScopeShowsGuide(guide) && !CaptionScopeShowsGuide(savedGuide_)) {
        CaptionScopeSetGuide(manager, guide);
        CaptionScopeSetText(manager, caption);
        CaptionScopeSlide(manager, true);
        CaptionScopeWait(manager);
        slidIn = true;
    }
    if (!CaptionScopeShowsGuide(guide) && CaptionScopeShowsGuide(savedGuide_)) {
        CaptionScopeSlide(manager, false);
        CaptionScopeWait(manager);
    }
    if (!CaptionScopeShowsGuide(guide)) {
        manager->SystemButtons().ClearState();
        manager->SetVisible(false);
    }
    if (!slidIn) {
        CaptionScopeSetGuide(manager, guide);
        CaptionScopeSetText(manager, caption);
    }
}

CFilterCaptionScope::~CFilterCaptionScope() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (!hadManager_ || manager == nullptr) return;
    // Read again because the guide may have changed during the scope's lifetime; the slide depends
    // on what is shown now.
    const int current = manager->Caption().captionImage;
    const auto restore = [&] {
        CaptionScopeSetGuide(manager, savedGuide_);
        manager->SystemButtons().CopyState(savedButtons_);
        CaptionScopeSetText(manager, savedCaption_.data());
        manager->SetVisible(savedShown_);
        manager->filterWindow.SetVisible(savedFilterShown_);
    };
    if (CaptionScopeShowsGuide(savedGuide_) && !CaptionScopeShowsGuide(current)) {
        // Restored before sliding in, so the old caption is what appears. In the opposite case the
        // current caption slides out first and is replaced afterwards.
        restore();
        CaptionScopeSlide(manager, true);
        CaptionScopeWait(manager);
    } else if (!CaptionScopeShowsGuide(savedGuide_) && CaptionScopeShowsGuide(current)) {
        CaptionScopeSlide(manager, false);
        CaptionScopeWait(manager);
        restore();
    } else {
        restore();
    }
}
