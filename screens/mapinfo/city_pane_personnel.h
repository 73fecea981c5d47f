// The city plate's panes of personnel and councils: the corps a city would join in the corps
// organisation, the viceroy of the city's corps and the city's governor with their faces, what the
// council set the city or corps of the player's officer with the days left, and the city a council
// objective points at. Main thread only.
#pragma once

#include <cstdint>

#include "screens/mapinfo/city_pane_base.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/map_info_painters.h"

// The face of the viceroy and governor panes: the frame, then the four prims of the face plate,
// queued as one range.
struct SPaneFacePrims {
    CPrimStretch9 frame;
    SFacePlatePrims face;
};

class CInfoCityGundanWin : public CCityPaneBase {
public:
    static constexpr SPaneRect kLabelRect{30, 0, 120, 20};

    void Setup() override;
    void Refresh() override;

    CCmnString label;
};

// The viceroy pane; the governor pane shares its form and draws the face alike.
class CInfoCityTotokuWin : public CCityPaneBase {
public:
    static constexpr SPaneRect kLabelRect{30, 5, 120, 20};
    static constexpr SPaneRect kFrameRect{0, 0, 29, 30};
    static constexpr SPaneRect kFaceRect{1, 2, 26, 26};

    void Setup() override;
    void Refresh() override;
    // The officer shown (-1 none) by the last refresh.
    [[nodiscard]] int ShownOfficer() const { return officer; }

    CCmnString label;
    SPaneFacePrims face;
    std::int32_t officer = -1;

protected:
    // The officer to show for the city (-1 none) and the label's text for him.
    [[nodiscard]] virtual int ChooseOfficer() const;
    [[nodiscard]] virtual const char* OfficerText(int id) const;
    void DrawBehind() override;
};

class CInfoCityTaishuWin : public CInfoCityTotokuWin {
protected:
    [[nodiscard]] int ChooseOfficer() const override;
    [[nodiscard]] const char* OfficerText(int id) const override;
};

class CInfoShimeiWin : public CCityPaneBase {
public:
    static constexpr SPaneRect kObjectiveRect{30, 24, 160, 20};
    static constexpr SPaneRect kDaysRect{30, 0, 160, 20};
    static constexpr int kDaysFormat = 1732;
    static constexpr int kLockedColour = 12;

    void Setup() override;
    void Refresh() override;

    CCmnString objective;  // label 0
    CCmnString days;       // label 1
    // Set and cleared with the plate's dimming by the screen's selection lock.
    std::uint8_t lock = 0;
};

class CInfoJikkouCityWin : public CCityPaneBase {
public:
    static constexpr SPaneRect kLabelRect{30, 24, 160, 20};
    static constexpr int kCorpsText = 756;
    static constexpr int kCityText = 540;

    void Setup() override;
    void Refresh() override;

    CCmnString label;
};

// Days left until a deadline (both read as 0..65535); 0 when the deadline is today or past.
[[nodiscard]] int GetPaneDaysLeft(int deadline, int today);
