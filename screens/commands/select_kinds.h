// The selection kinds of the map-target selection windows: while a selection window is open the
// map screen's mode is its kind (0 in the ordinary view). One row per kind 0-34, each naming the
// window that sets it, who opens that window, and what the kind changes on the map: whether the
// camera is copied at open and given back at close, the zoom level a focused object is
// re-zoomed to, the far zoom the window takes at open and how the camera comes back from it, the
// diplomacy highlight and what the window's modal run does with the minimap afterwards.
//
// Kinds 9, 10, 11 and 23 are set by windows of the development, military and personnel dialogs
// and read by the city plates; kind 34 is the move command's destination window. Small on
// purpose: the map screen's header includes it.
#pragma once

#include <array>
#include <cstdint>

// Which window sets a kind.
enum class ESelectWindow : std::uint8_t {
    ArmyMove,        // the army move target of the on-map army command windows
    MoveOrder,       // the move order
    City,            // the city selection window
    Redistribution,  // the redistribution
    Town,            // the town selection window
    Demand,          // the demand's city selection with its modes
    Request,         // the reinforcement request's target with its modes
    Corps,           // the corps selection windows
    Council,         // the council target selection
    Coalition,       // the coalition participation
    Plate,           // a dialog's kind the city plates read (no selection window of its own)
    Move,            // the move command's destination window
};

// The far zoom a kind takes at open, and how the camera comes back from it at close.
enum class ESelectCameraReturn : std::uint8_t {
    None,    // the kind takes no far zoom of its own
    AtOnce,  // the camera is put back at once
    Move,    // the camera glides back
};

// What a kind lights up for diplomacy.
enum class ESelectHighlight : std::uint8_t {
    None,
    StageSetB,      // the stage's diplomacy view on, the candidates in its second highlight set
    Toggle271,      // the system buttons' diplomacy-view switch turned on through its handler
    StageSetA,      // the stage's diplomacy view on, member and target forces in its first set
    ArmyMarks,      // moving armies' plates marked, the attack cursor over hostile targets
};

// What the window's modal run does with the minimap after the pick.
enum class ESelectMinimap : std::uint8_t {
    Leave,
    HideAfter,  // hidden when shown
    ShowAfter,  // shown when hidden
};

struct SSelectKindRow {
    std::int32_t kind = 0;
    ESelectWindow window = ESelectWindow::Plate;
    const char* user = "";
    // The camera is copied at open and given back at close when no city was focused.
    bool cameraCopy = false;
    // The zoom level (0-5) a focused object is re-zoomed to at open.
    std::int32_t reZoomLevel = 2;
    // The far zoom at open: the distance (0 none) and the steps of the move (0 at once).
    double farDistance = 0.0;
    std::int32_t farSteps = 0;
    ESelectCameraReturn comeBack = ESelectCameraReturn::None;
    ESelectHighlight highlight = ESelectHighlight::None;
    ESelectMinimap minimap = ESelectMinimap::Leave;
};

inline constexpr int kSelectKindCount = 35;
inline constexpr double kSelectRegionDistance = 174000.0;
inline constexpr double kSelectWholeMapDistance = 300000.0;
inline constexpr std::int32_t kSelectMoveOrderSteps = 500;
inline constexpr std::int32_t kSelectListViewSteps = 100;

namespace select_kind_rows {

using W = ESelectWindow;
using R = ESelectCameraReturn;
using H = ESelectHighlight;
using M = ESelectMinimap;

constexpr SSelectKindRow Plain(int kind, W window, const char* user) { return {kind, window, user}; }
constexpr SSelectKindRow Copy(int kind, W window, const char* user) {
    return {kind, window, user, true};
}
// The diplomacy selections: the region view at once, back with a glide.
constexpr SSelectKindRow Diplomacy(int kind, W window, const char* user) {
    return {kind, window, user, true, 2, kSelectRegionDistance, 0, R::Move, H::StageSetB};
}
// The list views: the whole map over a glide and back the same way; the minimap goes after.
constexpr SSelectKindRow ListView(int kind, const char* user) {
    return {kind, W::City, user, true, 2, kSelectWholeMapDistance, kSelectListViewSteps, R::Move, H::Toggle271, M::HideAfter};
}

}  // namespace select_kind_rows

// In kind order; the test of the table pins every row.
inline constexpr std::array<SSelectKindRow, kSelectKindCount> kSelectKinds = [] {
    using select_kind_rows::Copy;
    using select_kind_rows::Diplomacy;
    using select_kind_rows::ListView;
    using select_kind_rows::Plain;
    using W = ESelectWindow;
    using R = ESelectCameraReturn;
    using H = ESelectHighlight;
    using M = ESelectMinimap;
    return std::array<SSelectKindRow, kSelectKindCount>{{
        {0, W::ArmyMove, "army move target", false, 2, 0.0, 0, R::None, H::ArmyMarks},
        {1, W::MoveOrder, "move order", true, 2, kSelectRegionDistance, kSelectMoveOrderSteps, R::AtOnce},
        Copy(2, W::City, "transfer proposal"),
        Plain(3, W::City, "commerce"),
        Plain(4, W::City, "agriculture"),
        Plain(5, W::City, "culture"),
        Plain(6, W::City, "public support"),
        Plain(7, W::City, "provisions selling and buying"),
        Plain(8, W::Redistribution, "redistribution"),
        Plain(9, W::Plate, "development dialogs"),
        Plain(10, W::Plate, "military dialogs"),
        Plain(11, W::Plate, "personnel dialogs"),
        Plain(12, W::City, "training"),
        Plain(13, W::City, "investigation"),
        Plain(14, W::Town, "town winning"),
        Diplomacy(15, W::City, "goodwill"),
        Diplomacy(16, W::Demand, "demand"),
        Diplomacy(17, W::City, "alliance"),
        Diplomacy(18, W::City, "breaking an agreement"),
        Diplomacy(19, W::City, "reinforcement request, first city"),
        Diplomacy(20, W::Request, "reinforcement request, target city"),
        Diplomacy(21, W::City, "truce"),
        Diplomacy(22, W::City, "advice"),
        Plain(23, W::Plate, "personnel dialogs"),
        Plain(24, W::Corps, "corps re-organisation and new corps"),
        Plain(25, W::City, "viceroy appointment"),
        Plain(26, W::City, "governor appointment"),
        Plain(27, W::City, "council city order"),
        Plain(28, W::City, "council corps order"),
        Plain(29, W::City, "council objectives and proposals"),
        Plain(30, W::Council, "council target"),
        {31, W::Coalition, "coalition participation", false, 2, kSelectRegionDistance, 0, R::None, H::StageSetA},
        ListView(32, "city and force list views"),
        ListView(33, "corps list view"),
        {34, W::Move, "move destination", false, 2, 0.0, 0, R::None, H::None, M::ShowAfter},
    }};
}();

// What a mode outside 0-34 changes: nothing.
inline constexpr SSelectKindRow kSelectKindNone{-1, ESelectWindow::Plate, ""};

// The row of a kind; kSelectKindNone for any kind outside 0-34.
[[nodiscard]] constexpr const SSelectKindRow& FindSelectKind(int kind) {
    return kind >= 0 && kind < kSelectKindCount ? kSelectKinds[static_cast<std::size_t>(kind)] : kSelectKindNone;
}

// Named kinds that other code tests the screen mode against.
inline constexpr int kSelectKindMoveOrder = 1;
inline constexpr int kSelectKindRedistribution = 8;
inline constexpr int kSelectKindTown = 14;
inline constexpr int kSelectKindCouncil = 30;
inline constexpr int kSelectKindCoalition = 31;
inline constexpr int kSelectKindCityList = 32;
inline constexpr int kSelectKindCorpsList = 33;
inline constexpr int kSelectKindMove = 34;
