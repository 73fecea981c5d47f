// The city balloons of the map-target selections: the diplomacy balloon (the force that holds the
// pointed city, with the player's two relations to it and its riches), the appointment balloon
// (up to five of the city's officers with their posts and four abilities) and the council balloon
// (the city's or its corps' council objective: its targets or its goals). The map's balloon
// manager owns one of each for the session. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/mapinfo/city_balloons.h"
#include "screens/mapinfo/info_text.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/marker_strings.h"

class CBalloonGaikouInfoWinBase : public CMapCityBalloonBase {
public:
    static constexpr int kWidth = 310;
    static constexpr int kHeight = 108;
    // The set-up, with its two relation markers placed, hidden.
    bool Init();
    // The markers' texts (alliance, truce) shown.
    void Refresh() override;
    void Draw() override;

    std::array<CCmnMarkerString, 2> markers;
    struct SPrims {
        CPrimStretch9 frame;
        SForceFlagPrims flag;
        std::array<CPrimFont, 17> texts;
    } prims;

private:
    CInfoTextRun texts_;
};

// The appointment balloon: its city and up to five of the officers it lists.
class CBalloonNinmenInfoWinBase : public CMapCityBalloonBase {
public:
    static constexpr int kWidth = 326;
    static constexpr int kHeight = 156;
    static constexpr std::size_t kRows = 5;
    // The set-up, with the five post markers placed, hidden, and the list emptied.
    bool Init();
    // The list copied and sorted (the officer-list column 112 first, then 141, then 0), then
    // refreshed. Ids out of range stay in the list and show as empty rows.
    void SetBushouList(const std::vector<int>& ids);
    // The list emptied and its memory given back.
    void ClearEntryList() { std::vector<int>().swap(officers); }
    // The post markers of the first five officers; an officer without a post has his hidden.
    void Refresh() override;
    void Draw() override;

    std::vector<int> officers;
    std::array<CCmnMarkerString, kRows> markers;
    struct SPrims {
        CPrimStretch9 frame;
        std::array<CPrimFont, 30> texts;
    } prims;

private:
    CInfoTextRun texts_;
};

// The post an officer's marker shows: system text 774-779 by his highest post, -1 for none.
[[nodiscard]] int GetNinmenBalloonPostText(const CBushou* officer);

// The council balloon's form: what objective it shows and its size.
enum class EHyoujouBalloonForm : std::uint8_t { kPlain, kTargets, kOneTarget, kGoals };
struct SHyoujouBalloonForm {
    EHyoujouBalloonForm form = EHyoujouBalloonForm::kPlain;
    int kind = 0;  // the objective kind read
    int width = 272;
    int height = 36;
};
// With the proposal flag the objective of the city's corps (kinds below 5), else the city's own
// (kinds below 4).
[[nodiscard]] SHyoujouBalloonForm GetHyoujouBalloonForm(const CCity* city, bool proposal);
// The remaining amount of goal n (0-3) of the objective kind (2 development, 3 military): the
// city's target less its current value in screen mode 27 and the close map view, the corps'
// target less its cities' sum in screen mode 28 (proposal); never below 0.
[[nodiscard]] int GetHyoujouBalloonGoalLeft(const CCity* city, int kind, int goal, bool proposal);

class CBalloonHyoujouInfoWinBase : public CMapCityBalloonBase {
public:
    // Its size taken from the form of the city's objective.
    void Refresh() override;
    void Update() override;
    void Draw() override;

    // Set in the council's second mode by the balloon manager, and cleared by it at every other
    // opening.
    std::uint8_t councilFlag = 0;
    struct SPrims {
        CPrimStretch9 frame;
        SForceFlagPrims flag;
        std::array<SForceFlagPrims, 5> targetFlags;
        std::array<CPrimFont, 12> texts;
    } prims;

private:
    CInfoTextRun texts_;
};
