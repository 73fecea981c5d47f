/*
 * Turns a list of map targets into a column of rows and runs its own frame loop until one is
 * picked or the choice is dropped. SetTargets comes before Open, which lays out as many rows as it
 * counted; Close takes them off the layers again. Run watches the activated control: a row's id
 * gives its index, while Input turns a right click or Escape into a press of the window itself,
 * under the id just past the last row. A left click beside the rows reaches Run through
 * clickedBeside instead.
 */
#include "screens/kyoten_butai_select_win.h"

#include "app/run_frame.h"
#include "data/game.h"
#include "data/map_side.h"
#include "march/gunzei_func.h"
#include "ui/sprites/map_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr float kChooserTextSize = 20.0f;
// The window's height without rows, and the rows' first y.
constexpr int kChooserBaseHeight = 38;
constexpr int kChooserRowTop = 1;
constexpr int kChooserCancelSound = 2;

}  // namespace

CKyotenButaiSelectWin::CKyotenButaiSelectWin() = default;

// Filling starts again at row 0. Rows past the new count keep their old contents, but Open does
// not put them on the layers.
void CKyotenButaiSelectWin::SetTargets(const std::vector<STargetRef>& targets) {
    count = 0;
    CGame& game = GetGameData();
    for (const STargetRef& target : targets) {
        if (count >= kRows) break;
        CKyotenButaiSelectButton& row = rows[count];
        if (target.Kind() == TargetKind::Army) {
            const CGunzeiFunc* army = target.GetArmy();
            const CGunzei* record = GunzeiFuncToGunzei(army);
            if (army == nullptr || record == nullptr) continue;
            const int index = army->GetIndex();
            row.SetText(record->GetName());
            row.target = index;
            row.SetGunzeiForce(index);
            ++count;
        } else if (target.Kind() == TargetKind::Place) {
            const CPlaceFunc* place = target.GetPlace();
            if (place == nullptr) continue;
            const int index = place->GetIndex();
            if (IsCityPlace(index)) {
                row.SetText(game.cities[static_cast<std::size_t>(index)].GetName());
                row.target = index;
                row.SetCityForce(index);
                ++count;
            } else if (IsTownPlace(index)) {
                // Town places are numbered from 60 while the town table starts at 0, so place 63
                // is town 3.
                const int town = index - 60;
                row.SetText(game.towns[static_cast<std::size_t>(town)].GetName());
                row.target = town;
                row.SetTownForce(town);
                ++count;
            }
        }
    }
}

void CKyotenButaiSelectWin::Open() {
    // The id is set at each opening because a cancel in Input overwrites it.
    SetId(kWindowId);
    layer = kLayer;
    CCmnWindow::Open();
    SetActive(true);
    CWindowLayerSet& layers = GetWindowLayers();
    int lastY = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        CKyotenButaiSelectButton& row = rows[i];
        lastY = kChooserRowTop + kRowHeight * static_cast<int>(i);
        row.SetId(kFirstRowId + static_cast<int>(i));
        row.x = 0;
        row.y = lastY;
        row.width = kWidth;
        row.height = kRowHeight;
        row.SetEnabled(true);
        row.label.glyphSize = kChooserTextSize;
        row.parent = this;
        row.layer = layer;
        layers.AddView(&row);
    }
    width = kWidth;
    // 38 below the last row's top: 32 x count + 7, or 38 without rows.
    height = kChooserBaseHeight + (count == 0 ? 0 : lastY);
}

void CKyotenButaiSelectWin::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CKyotenButaiSelectButton& row : rows) {
        layers.RemoveView(&row);
        row.parent = nullptr;
    }
    CCmnWindow::Close();
    SetActive(false);
}

bool CKyotenButaiSelectWin::Run() {
    CWindowLayerSet& layers = GetWindowLayers();
    const auto rowsUsed = static_cast<int>(count);
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.GetActivatedControlId();
        // The upper bound is inclusive to let the cancel id through: with three rows, 396-398
        // choose a row and 399 is the window's own press, giving result 3, which equals the count
        // and makes Run return false.
        if (id >= kFirstRowId && id <= kFirstRowId + rowsUsed) {
            layers.ClearFocus();
            const int row = id - kFirstRowId;
            result = row >= rowsUsed ? rowsUsed : row;
            break;
        }
        if (clickedBeside != 0) {
            layers.ClearFocus();
            result = rowsUsed;
            break;
        }
        if (RunFrame() != 0) {
            result = rowsUsed;
            break;
        }
    }
    return result != rowsUsed;
}

void CKyotenButaiSelectWin::Draw() {
    if (!IsVisible()) return;
    SetCommandMenuBack(&back, ControlOrigin(*this), {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
}

void CKyotenButaiSelectWin::Input() {
    const CMouseState* mouse = FindMouseState();
    bool cancel = false;
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
        cancel = true;
    } else if (mouse != nullptr && mouse->IsClick(kMouseLeft)) {
        clickedBeside = 1;
    } else if (FindPadState() != nullptr && IsPadKeyPressed(kKeyUsageEscape)) {
        cancel = true;
    }
    if (!cancel) return;
    // The window takes the id after the last row just before it is pressed, so Run can tell the
    // cancel from a row.
    SetId(static_cast<int>(count) + kFirstRowId);
    SetClickSound(kChooserCancelSound);
    GetWindowLayers().PressControl(this);
}
