// The short text that rises over an army in a battle on the map: a tactic's name or a battle
// label, for 120 frames, drawn as a text prim of the 2-D draw list above the army's point.
#include <cmath>

#include "app/screen_settings.h"
#include "engine/system/matrix.h"
#include "march/figures/formation_figures.h"
#include "march/figures/gunzei_formation.h"
#include "march/gunzei_func.h"
#include "render/view.h"
#include "render/view_set.h"
#include "stage/camera/focus_moves.h"
#include "stage/core/stage.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"

namespace {

constexpr int kPopupTactics = 300;
constexpr int kPopupTexts = 3000;
constexpr float kPopupLift = 320.0f;
constexpr float kPopupRisePerFrame = 3.0f;
// Glyph width and height at factor 1; the factor 0.7 gives 28 and the factor 0.5 gives 20.
constexpr float kPopupGlyph = 40.0f;
constexpr int kPopupTextColour = 7;
constexpr int kPopupEdgeColour = 0;

bool PopupTacticValid(int tactic) { return tactic >= 0 && tactic < kPopupTactics; }
bool PopupTextValid(int text) { return text >= 0 && text < kPopupTexts; }

}  // namespace

// The text id has to go to -1 because GetPopupTextString looks at the text before the tactic, and
// a label left over would hide the name. A second call restarts the full run of frames, and the
// cleared prim carries nothing of the previous text.
void CGunzeiFormation::ShowTacticName(int tactic) {
    popup.tactic = tactic;
    popup.text = -1;
    popup.army = army;
    popup.frames = kPopupFrames;
    popup.prim.records = nullptr;
    popup.prim.text = nullptr;
    popup.prim.count = 0;
}

void CGunzeiFormation::ShowLabel(int textId) {
    popup.tactic = -1;
    popup.text = textId;
    popup.army = army;
    popup.frames = kPopupFrames;
    popup.prim.records = nullptr;
    popup.prim.text = nullptr;
    popup.prim.count = 0;
}

void CGunzeiFormation::DrawPopupText() { DrawGunzeiPopupText(&popup); }

// On false, out is left untouched. The height follows from the frames already gone: with 120
// frames in all and 100 left, 20 are gone and the point lies 320 + 20 * 3 = 380 above the army.
bool GetPopupTextPoint(const SFormationPopup& popup, vhgl::S_VECTOR4* out) {
    if (popup.frames <= 0 || popup.army == nullptr) return false;
    if (!PopupTacticValid(popup.tactic) && !PopupTextValid(popup.text)) return false;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    popup.army->GetWorldPosition(&x, &y, &z);
    const float gone = static_cast<float>(CGunzeiFormation::kPopupFrames - popup.frames);
    *out = {x, y + kPopupLift + gone * kPopupRisePerFrame, z, 1.0f};
    return true;
}

// A focus that holds a target overrides the zoom level. Levels without a case give 0, on which
// DrawGunzeiPopupText stops before it projects anything.
float GetPopupTextSize(int zoomLevel, bool focusHoldsTarget) {
    if (focusHoldsTarget) return 1.0f;
    switch (zoomLevel) {
        case 0:
        case 6:
            return 1.0f;
        case 1:
            return 0.7f;
        case 2:
            return 0.5f;
        default:
            return 0.0f;
    }
}

const char* GetPopupTextString(const SFormationPopup& popup) {
    if (PopupTextValid(popup.text)) return GetSystemText(popup.text);
    if (PopupTacticValid(popup.tactic)) return GetTacticsName(popup.tactic);
    return nullptr;
}

void DrawGunzeiPopupText(SFormationPopup* popup) {
    vhgl::S_VECTOR4 point;
    if (popup == nullptr || !GetPopupTextPoint(*popup, &point)) return;
    const float size = GetPopupTextSize(GetStage().cameraCtrl.ZoomLevel(), IsMapFocusHoldingTarget());
    if (size <= 0.0f) return;

    // The result is homogeneous: x, y and depth mean something only after the division by w, so a
    // w of 0 has to leave first.
    const vhgl::S_VECTOR4 q = vhgl::Vec4Transform(point, GetMainView().worldToPixel);
    if (q.w == 0.0f) return;
    const float px = q.x / q.w;
    const float py = q.y / q.w;
    const float pz = q.z / q.w;
    const auto width = static_cast<float>(GetScreenWidth());
    const auto height = static_cast<float>(GetScreenHeight());
    // Written as one negated condition so that a NaN coordinate, which fails these comparisons, is
    // dropped like a point off the screen or outside the depth range 0 to 1.
    if (!(px >= 0.0f && px <= width && py >= 0.0f && py <= height && pz >= 0.0f && pz <= 1.0f)) return;

    CTextLayout* layout = GetTextLayout();
    const char* text = GetPopupTextString(*popup);
    if (layout == nullptr || text == nullptr) return;
    layout->Init(px, py, kPopupGlyph * size, kPopupGlyph * size, kPopupTextColour, kPopupEdgeColour);
    // Centred over the army, its foot on the point.
    layout->anchor = kAnchorBottomCentre;
    if (layout->Draw(&popup->prim, text, 0.0f) == 0) return;
    // A full draw list skips the text for this call only. The frames are counted down in
    // CGunzeiFormation::Update, so drawing or skipping does not change how long the text lasts.
    if (g_Prim2DContext != nullptr && g_Prim2DContext->RangeCount() < kDrawListMaxRanges) {
        g_Prim2DContext->QueuePrims(&popup->prim, sizeof(popup->prim), kDrawKeyDefault);
    }
}
