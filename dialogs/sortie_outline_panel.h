// The sortie's outline at the lower left of the map while the sortie dialog runs: the target with
// the sortie's kind, the target's strength, the planned armies, their soldiers and the overall
// commander, over two text buttons (496 plans every army by itself, 497 picks a waypoint). It
// reads the dialog's candidate as it stands at each draw. Main thread only.
#pragma once

#include <array>

#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/button_sets.h"

class CCmdShutsujinParam;

inline constexpr int kGairyakuAutoPlanId = 496;
inline constexpr int kGairyakuWaypointId = 497;
inline constexpr int kGairyakuLines = 5;

class CInfoGunzeiGairyakuButtonSet : public CCmnControl {
public:
    // At the position, 232 x 192, its two buttons under the five lines.
    void Setup(int px, int py);
    void AddToFrame();
    void RemoveFromFrame();
    void SetCandidate(CCmdShutsujinParam* candidate) { candidate_ = candidate; }
    // The value of line k (0-4) as the panel shows it.
    [[nodiscard]] const char* LineValue(int k);

    void Update() override {}
    void Input() override {}
    void Draw() override;
    [[nodiscard]] bool IsHovered() const override;

    std::array<CStringButtonListSys, 2> buttons{};
    SWinBack9 back;
    std::array<CPrimFont, 2 * kGairyakuLines> texts{};

private:
    CCmdShutsujinParam* candidate_ = nullptr;
    std::array<std::array<char, 48>, kGairyakuLines> values_{};
};
