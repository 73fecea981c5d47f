// The home-city test, the evaluation records' defaults and the organisation balloon.
#include "screens/plate_support.h"

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/window_layers.h"

bool HaveNonzeroHomeCities(int officerA, int officerB) {
    const CGame& game = GetGameData();
    const auto homeCity = [&game](int id) -> std::int8_t {
        // The range check guards the array index; an id that fails it yields -1, which differs
        // from 0 and so passes the test.
        if (id < 0 || id >= CBushou::kCount) return -1;
        return static_cast<std::int8_t>(game.bushous[static_cast<std::size_t>(id)].cityId);
    };
    return homeCity(officerA) != 0 && homeCity(officerB) != 0;
}

// The constructor runs this too, so a used record can be put back to these starting values and
// filled again.
void CWorkEvalArgs::Reset() {
    actor = -1;
    officers = nullptr;
    assistant = -1;
    combination = -1;
    workKind = -1;
    ability = 3;
    plan = -1;
    planChosen = true;
    city = -1;
    capped = true;
    house = -1;
    scope = 0;
}

// The fields belong to the base struct, so they are assigned in the body; an initializer list
// could not name them.
CHeishaEvalArgs::CHeishaEvalArgs() {
    actor = -1;
    assistant = -1;
    troopKind = 3;
    plan = -1;
    planChosen = true;
    house = -1;
    combination = -1;
    city = -1;
    capped = true;
}

void CCmdHenseiBalloon::Draw() {
    // The panel has its own coordinates, so the balloon's absolute position is copied into it
    // before each draw.
    const SViewPoint at = GetAbsolutePosition(*this);
    panel.x = at.x;
    panel.y = at.y;
    panel.Draw();
}

void CCmdHenseiBalloon::PlaceOverFace(const CButai* unit, const std::array<CCmnControl, 3>& faces,
                                      const std::array<int, 3>& officers, int row) {
    const CWindowLayerSet& layers = GetWindowLayers();
    bool shown = false;
    for (std::size_t k = 0; k < faces.size(); ++k) {
        // Hover is matched by address: the faces passed in must be the very controls the window
        // layers track, since copies would never match.
        if (layers.hovered != &faces[k] || officers[k] < 0) continue;
        panel.unit = unit;
        x = faces[k].x;
        // With a face at y 400, row 2 gives 238; with a face at y 100 and height 48, row 0 gives
        // 158.
        y = row >= 2 ? faces[k].y - 162 : faces[k].y + faces[k].height + 10;
        shown = true;
    }
    // Clearing the unit as well as hiding makes the second pass find no leader and skip its flush.
    if (!shown) panel.unit = nullptr;
    SetVisible(shown);
}

void CCmdHenseiBalloon::DrawPass() {
    const CButai* unit = panel.unit;
    const int leader = unit != nullptr ? unit->GetBushouId(0) : -1;
    if (leader < 0 || leader >= CBushou::kCount) return;
    if (g_Prim2DContext != nullptr) g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
}
