// The balloon of a building kind in the city information list: its rank class, the two yields
// it brings the city (the first scaled by the city's condition) and its description. Main thread
// only.
#pragma once

#include <array>

#include "dialogs/hscroll_button.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kHouseBalloonLayer = 16;

class CListHouseBalloon : public CListBalloon {
public:
    static constexpr int kWidth = 328;
    static constexpr int kHeight = 60;
    static constexpr int kBackWidth = 506;
    static constexpr int kMargin = 4;

    using CCmnWindow::Setup;
    // (0, -60, 328, 60), on its layer, inactive, hidden, no city.
    void Setup();
    void SetTarget(int houseKind, int px, int py);
    void Draw() override;

    int houseKind = -1;
    int cityId = -1;
    SWinBack9 back;
    CPrimSprt sprite;
    std::array<CTextLabel, 8> texts{};
};

// Where the balloon stands for a point: moved in so that it keeps 4 units from the screen's right
// and lower edges.
[[nodiscard]] SViewPoint PlaceHouseBalloon(int px, int py, int screenWidth, int screenHeight);
// The first yield of a building kind as the city shows it: the yield byte times the city's
// condition rate (per mille) / 1000.
[[nodiscard]] int GetHouseFirstYieldShown(int yield, int ratePerMille);
