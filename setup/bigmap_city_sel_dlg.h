// The choice of a city, or of an officer through a city, on the map of the whole land: the land
// map at the full screen height with a marker per city in its holder's colour, an invisible
// button per city that enlarges its marker under the mouse, the city balloon beside the hovered
// city and a back button.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/mapinfo/city_balloons.h"
#include "ui/prims/prim.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CBushou;
class CCity;

inline constexpr int kBigmapCityButton = 10000;
inline constexpr int kBigmapBackButton = 20000;
inline constexpr int kBigmapLayer = 13;
inline constexpr int kBigmapBalloonLayer = 16;
inline constexpr int kBigmapBalloonId = 307;
inline constexpr int kBigmapBalloonWidth = 188;
inline constexpr int kBigmapBalloonHeight = 192;
// The question asked before officers join the force that holds the chosen city.
inline constexpr int kBigmapJoinQuestion = 10083;

// A city's hit area on the map: its marker drawn again half as large once more while the mouse
// is on it or presses it.
class CSetupMapButton : public CCmnButton {
public:
    void Draw() override;

    std::int32_t forceId = -1;
    CPrimSprt flag;
    CTextLabel initial;
};

// The cursor of the map; never shown.
class CSetupMapCursor : public CCmnControl {};

class CBigmapCitySelDlg : public CCmnWindow {
public:
    // 0 a city; 1 a city to place the officers in; 2 an officer in the city; 3 (and any other) an
    // officer of the city's force. The lists are the clickable cities (modes 0 and 1) and the
    // officers placed or offered; either may be null. Counts the officers by home city.
    void SetMode(int mode, const std::vector<CCity*>* cities, const std::vector<CBushou*>* officers);
    // 1 when a city (modes 0 and 1) or an officer (modes 2 and 3) was chosen, 0 when the player
    // backed out or the frame ended.
    [[nodiscard]] std::uint8_t Run();

    void OpenDialog();
    void CloseDialog();
    // The balloon follows the hovered city.
    void Update() override;
    void Draw() override;
    // A right click or Escape presses the back button.
    void Input() override;

    // Mode 1: the officers move to the city, joining its force when the player agrees; returns c.
    int PlaceOfficers(int city);
    // Modes 2 and 3: an officer chosen from a list over the map; -1 when none (the map stays).
    int PickOfficerInCity(int city);
    int PickOfficerOfCityForce(int city);
    // On: the map lies dimmed under an officer list and takes no clicks; off: it takes them again.
    void SetListStep(bool on);

    // The force that holds the city through its corps, -1 for none.
    [[nodiscard]] static int HolderOf(int city);
    // Where the balloon stands beside a button's absolute rectangle.
    [[nodiscard]] static SViewPoint BalloonPlace(const SViewRect& button);

    std::int32_t mode = 2;
    const std::vector<CCity*>* cityList = nullptr;
    const std::vector<CBushou*>* officerList = nullptr;
    std::array<std::int32_t, 60> officerCounts{};
    std::uint8_t active = 0;
    std::int32_t hoveredCity = -1;
    CPrimSprt mapImage;
    std::array<CPrimSprt, 60> markers;
    std::array<CTextLabel, 60> markerInitials;
    CFilter filter;
    std::array<CSetupMapButton, 60> cityButtons;
    CImageButton back;
    CBalloonCityInfoWinBase balloon;
    CSetupMapCursor mapCursor;
    int resultCity = -1;
    int resultOfficer = -1;

private:
    int PickFrom(const std::vector<CBushou*>& candidates);
    bool captionWasShown_ = false;
};
