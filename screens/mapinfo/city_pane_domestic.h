// The city plate's panes of the domestic commands: the move order (how many officers the order
// may move out of the city and how many it plans there), the transfer proposal (the officers
// serving in the city), the provisions trade (the city's gold and food) and the redistribution
// (the planned gold and food, typed in through two buttons). The move-order and redistribution
// panes read the plans the map screen keeps. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/mapinfo/city_pane_base.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/buttons.h"

class CBushou;

// The list button of the officer panes (image kind 7) and the input buttons (image kind 9).
inline constexpr int kPaneListButtonKind = 7;
inline constexpr int kPaneInputButtonKind = 9;
// The highest amount the redistribution input offers.
inline constexpr std::int32_t kPaneInputMaximum = 1000000;

// The officers' order in the panes' officer lists: three stable sorts, so that column 112 decides
// first, then 141, then 124.
void SortPaneOfficerList(std::vector<CBushou*>& list);
// The officer information list over the sorted list (nothing for an empty one); with the filter,
// over a dimming filter with the caption kind and message on the caption, else hiding the layers.
void RunPaneOfficerList(std::vector<CBushou*>& list, int captionKind, int message, bool withFilter);

class CIdouHosokuWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 8> kLayout{{
        {0, 0, 162, 52},
        {0, 24, 28, 28},
        {30, 2, 40, 20},   // caption A
        {74, 2, 10, 20},   // value A
        {88, 2, 20, 20},   // caption B
        {112, 2, 10, 20},  // value B
        {126, 0, 32, 24},  // list button
        {0, 0, 162, 58},
    }};
    static constexpr int kCaptionA = 783;
    static constexpr int kCaptionB = 785;
    static constexpr int kListMessage = 11392;
    static constexpr int kListCaptionKind = 23;

    void Setup() override;
    void Refresh() override;
    // Refresh and the labels, then the list button shown exactly when officers are planned here.
    void Update() override;
    // The officers planned to come here, sorted, in the officer information list.
    void OnListButton();
    // The officers of the move-order plan whose destination is the city.
    void CollectDestined(std::vector<CBushou*>& out) const;

    std::array<CCmnString, 4> labels;
    CImageButton listButton;
};

class CIdouTeianHosokuWin : public CCityPaneBase {
public:
    static constexpr int kListMessage = 11413;
    static constexpr int kListCaptionKind = 24;

    void Setup() override;
    void Refresh() override;
    void Update() override;
    void OnListButton();
    // The officers serving in the city (its state-3 list).
    void CollectServing(std::vector<CBushou*>& out) const;

    std::array<CCmnString, 2> labels;
    CImageButton listButton;
};

class CInfoBusshiryouWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 8> kLayout{{
        {0, 0, 162, 74},
        {0, 46, 28, 28},
        {30, 24, 40, 20},  // food caption
        {74, 24, 70, 20},  // food value
        {30, 0, 40, 20},   // gold caption
        {74, 0, 70, 20},   // gold value
        {0, 0, 180, 76},
        {0, 48, 28, 28},
    }};

    void Setup() override;
    void Refresh() override;

    std::array<CCmnString, 4> labels;
};

class CInfoBusshiInputWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 10> kLayout{{
        {0, 0, 180, 76},
        {0, 48, 28, 28},
        {6, 26, 24, 20},    // food mark
        {30, 26, 40, 20},   // food caption
        {74, 26, 70, 20},   // food value
        {148, 24, 32, 24},  // food button
        {6, 2, 24, 20},     // gold mark
        {30, 2, 40, 20},    // gold caption
        {74, 2, 70, 20},    // gold value
        {148, 0, 32, 24},   // gold button
    }};
    static constexpr int kMarkSprite = 259;

    void Setup() override;
    void Refresh() override;
    // The number input for the city's planned gold or food; the change made to the pool (0 when
    // cancelled or the plan has no entry for the city).
    int OnGoldButton();
    int OnFoodButton();

    std::array<CCmnString, 4> labels;
    CImageButton foodButton;
    CImageButton goldButton;
    CPrimSprt foodMark;
    CPrimSprt goldMark;

protected:
    void DrawOwn() override;

private:
    void OnGoldClick() { (void)OnGoldButton(); }
    void OnFoodClick() { (void)OnFoodButton(); }
    int RunInput(bool gold);
};
