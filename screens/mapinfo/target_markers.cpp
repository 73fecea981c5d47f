/*
 * Draws the two target markers of the map and handles the muster marker's button. Setup or Init
 * leaves a marker hidden and inactive, and Draw does nothing until it is made visible. Each Draw
 * fetches the picture again at the window's current absolute position, so a marker follows
 * wherever it is moved.
 */
#include "screens/mapinfo/target_markers.h"

#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMarkerButtonX = 44;
constexpr int kMarkerButtonY = 2;

// The picture at the marker's corner; hidden while the station that holds it has no pictures.
void PlaceMarkerSprite(CPrimSprt* prim, int spriteId, const SViewPoint& at) {
    // The station lookup gets a copy of the id; SetPrimSprite below is given the original.
    RSC_SPRITE_ID local = spriteId;
    const RscStationStuff::CRscStationBase* station =
        NoStationTable() ? nullptr : FindRscStation(g_RscStationTable, local);
    SetPrimSprite(g_RscStationTable, prim, spriteId, SPrimPoint{static_cast<float>(at.x), static_cast<float>(at.y)});
    // Set on every draw in both directions, so the picture appears by itself once its station has
    // a pack.
    prim->SetHidden(station == nullptr || station->Pack() == nullptr);
}

}  // namespace

bool CTargetShuuketsuWinBase::Setup() {
    SetIdAndRect(kMusterMarkerId, SViewRect{0, 0, kMusterMarkerWidth, kMusterMarkerHeight});
    CCmnWindow::Open();
    // Only the window is made inactive; the button is a child of its own and receives the click.
    SetActive(false);
    button.Setup(kMusterMarkerButtonId, kMusterMarkerButtonKind, 0, 0, 1.0f);
    button.CCmnControl::SetVisible(true);
    button.SetClickHandler(this, &CTargetShuuketsuWinBase::OnButton);
    AddChild(&button, kWindowLayerCount);
    SetVisible(false);
    return true;
}

void CTargetShuuketsuWinBase::OnButton() {
    CWindowLayerSet& layers = GetWindowLayers();
    // The clicked control is read before the marks go: clearing them forgets it.
    const int clicked = layers.GetActivatedControlId();
    layers.ClearFocus();
    // The handler can run with another control recorded as activated, so the id is compared before
    // the marker's click is run.
    if (clicked == kMusterMarkerButtonId) Click();
}

void CTargetShuuketsuWinBase::Draw() {
    if (!IsVisible()) return;
    PlaceMarkerSprite(&sprite, kMusterMarkerSprite, GetAbsolutePosition(*this));
    // Relative to the marker: 44 across and 2 down inside its 68 by 32 area.
    button.SetPosition(kMarkerButtonX, kMarkerButtonY);
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&sprite, sizeof(sprite), kDrawKeyDefault);
}

bool CTargetShutsujinWinBase::Init() {
    CCmnWindow::Open();
    SetActive(false);
    SetVisible(false);
    return true;
}

void CTargetShutsujinWinBase::Draw() {
    if (!IsVisible()) return;
    PlaceMarkerSprite(&sprite, kSortieMarkerSprite, GetAbsolutePosition(*this));
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&sprite, sizeof(sprite), kDrawKeyDefault);
}
