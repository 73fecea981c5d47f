#include "ui/toolkit/caption_bar.h"

#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "library/social/social_run.h"
#include "library/social/social_state.h"
#include "screens/commands/select_info_win.h"
#include "screens/system_button_win.h"
#include "screens/strategy_screen.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSetWidth = 186;
constexpr int kSetHeight = 48;
// The layers under the relationship screen, in the order they go off.
constexpr int kCoveredLayers[8] = {1, 2, 3, 8, 7, 9, 13, 14};

void SwitchCoveredLayers(bool on) {
    SLayerSwitch entries[8];
    for (int i = 0; i < 8; ++i) entries[i] = {kCoveredLayers[on ? 7 - i : i], on, false};
    GetWindowLayers().SetLayersActive(entries, 8, true, false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The caption bar

float CCmnCaptionWin::GetTextX(float x) {
    const int screen = GetWindowWidth();
    return screen > 1280 ? static_cast<float>(screen - 520) / 2.0f : x + 380.0f;
}

void CCmnCaptionWin::SetCaption(const char* source) {
    (void)CopyBig5Text(caption, sizeof caption, source, sizeof caption - 1);
}

void CCmnCaptionWin::Draw() {
    if (!IsVisible() || captionImage < 0 || captionImage > kCaptionImageLast) return;
    const SPrimPoint at = ControlOrigin(*this);
    const float barWidth = longBar != 0 ? 976.0f : static_cast<float>(GetWindowWidth());
    SetCaptionBarBack(&prims.back, at, barWidth, glass != 0, longBar != 0);
    SetCaptionTitleSprite(&prims.title, {at.x + 131.0f, at.y + 20.0f}, captionImage);
    if (CTextLayout* layout = GetTextLayout(); layout != nullptr) {
        layout->Init(GetTextX(at.x), at.y + 40.0f, 20.0f, 20.0f, 7, 18);
        (void)layout->Draw(&prims.text, caption, 0.0f);
    }
    QueueControlPrims(&prims);
}

// ---------------------------------------------------------------------------------------------
// The system buttons

const char* GetSystemButtonGuide(int id) {
    int text = -1;
    if (id == kSystemButtonInfo) text = 35;
    if (id == kSystemButtonLists) text = 22;
    if (id == kSystemButtonRelations) text = 11;
    if (text < 0) return nullptr;
    const char* guide = GetSystemText(text);
    return guide != nullptr ? guide : "";
}

void CCmnSystemButtonSet::Setup() {
    Relayout();
    struct Place {
        int id;
        int kind;
        int x;
        int y;
        void (CCmnSystemButtonSet::*handler)();
    };
    static constexpr Place kPlaces[3] = {{kSystemButtonInfo, 5, 154, 0, &CCmnSystemButtonSet::OnInformation},
                                         {kSystemButtonLists, 3, 154, 24, &CCmnSystemButtonSet::OnLists},
                                         {kSystemButtonRelations, 186, 112, 0, &CCmnSystemButtonSet::OnRelationships}};
    for (int i = 0; i < 3; ++i) {
        CImageButton& b = buttons[i];
        b.Setup(kPlaces[i].id, kPlaces[i].kind, kPlaces[i].x, kPlaces[i].y, 1.0f);
        b.SetVisible(false);
        b.parent = this;
        b.layer = layer;
        b.SetClickHandler(this, kPlaces[i].handler);
    }
}

void CCmnSystemButtonSet::Relayout() {
    const SAnchor anchor = GetSystemButtonSetAnchor();
    x = anchor.x;
    y = anchor.y;
    width = kSetWidth;
    height = kSetHeight;
}

void CCmnSystemButtonSet::Update() {
    CWindowLayerSet& layers = GetWindowLayers();
    if (layers.hovered == nullptr) return;
    const char* guide = GetSystemButtonGuide(layers.hovered->GetId());
    if (guide == nullptr) return;
    CFrame* frame = GetCurrentFrame();
    frame->keyGuide = guide;
    frame->keyGuideSet = true;
}

void CCmnSystemButtonSet::AddToFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(this);
    for (CImageButton& b : buttons) layers.AddView(&b);
}

void CCmnSystemButtonSet::RemoveFromFrame() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(this);
    for (CImageButton& b : buttons) layers.RemoveView(&b);
}

void CCmnSystemButtonSet::ShowButtons(bool on) {
    SetVisible(on);
    for (CImageButton& b : buttons) b.SetVisible(on);
}

void CCmnSystemButtonSet::ClearState() {
    for (std::int32_t& v : remembered) v = -1;
    for (CImageButton& b : buttons) b.SetVisible(false);
}

void CCmnSystemButtonSet::CopyState(const CCmnSystemButtonSet& other) {
    for (int i = 0; i < kRememberedCount; ++i) remembered[i] = other.remembered[i];
    for (int i = 0; i < 3; ++i) buttons[i].SetVisible(other.buttons[i].visible != 0);
}

void CCmnSystemButtonSet::OnInformation() {
    std::vector<CCity*> cities;
    for (CCity& city : GetGameData().cities) cities.push_back(&city);
    CFilterWinMgr* manager = GetFilterWinMgr();
    const SCaptionManagerState saved = SaveCaptionManagerState(*manager);
    manager->Caption().captionImage = -1;
    manager->SystemButtons().ShowButtons(false);
    manager->StartPanelsHide();

    CCmnSelectInfoWinBase window;
    window.Open();
    window.SetCandidates(cities, 1);
    // The set's four remembered values are the map object the window brings the camera to.
    window.focusCity = remembered[0];
    window.focusTown = remembered[1];
    window.focusArmy = remembered[2];
    window.focusNode = remembered[3];
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.selectInfoRunning = true;
    (void)window.Run();
    screen.selectInfoRunning = false;
    // Closed before the caption comes back: the window's close gives the system buttons the
    // hidden state it found, which would otherwise hide the restored buttons again.
    window.Close();

    RestoreCaptionManagerState(manager, saved);
    manager->StartPanelsShow();
}

// The strategy loop's information menu, as the map screen's own lists button runs it.
void CCmnSystemButtonSet::OnLists() { GetStrategyWinMgr().m_SystemButtonWin.Call(kSystemHandlerLists); }

void CCmnSystemButtonSet::OnRelationships() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    manager->StartPanelsHide();
    SwitchCoveredLayers(false);
    const SCaptionManagerState saved = SaveCaptionManagerState(*manager);
    manager->Caption().captionImage = -1;
    manager->SystemButtons().ShowButtons(false);
    manager->SystemButtons().ClearState();
    manager->SetFilterOn(true);
    manager->SetVisible(false);
    buttons[2].SetPressed(false);
    buttons[2].SetHovered(false);

    SocialState().fromDialog = 1;
    OpenSocialWnd(-1);
    SetSocialWndHandler(this, &CCmnSystemButtonSet::OnRelationshipsDecided);
    RunSocialWnd();
    SocialState().fromDialog = 0;

    RestoreCaptionManagerState(manager, saved);
    manager->StartPanelsShow();
    SwitchCoveredLayers(true);
}

void CCmnSystemButtonSet::OnRelationshipsDecided() { CloseSocialWndFaded(); }
