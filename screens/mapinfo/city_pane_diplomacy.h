// The city plate's panes of diplomacy. A diplomacy command picks its target force by one of its
// cities, and only the capital stands for the force: on the capital of each candidate force the
// plate shows the player's standing toward that force (goodwill, the running agreements) and what
// the command would bring (the gold or food of a demand, the captives held). In the ordinary view
// the diplomacy pane shows the rulers' intimacy with the goodwill and marks for the agreements.
// A pane whose city is not its force's capital hides itself as it refreshes. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/mapinfo/city_pane_base.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"

class CBushou;

// What the diplomacy panes read of a city: F its force (valid only when the city is F's capital),
// P the player's force (-1 none), the goodwill text and P's three values toward F (0 when absent;
// the third capped at 10).
struct SPaneDiplomacy {
    bool valid = false;
    std::int32_t force = -1;
    std::int32_t playerForce = -1;
    std::int32_t d1 = 0;
    std::int32_t d2 = 0;
    std::int32_t d3 = 0;
    std::array<char, 32> goodwillText{};
};
[[nodiscard]] SPaneDiplomacy ReadPaneDiplomacy(int cityId);

// Marker kinds and their texts.
inline constexpr int kPaneMarkerAlliance = 1;
inline constexpr int kPaneMarkerTruce = 4;
inline constexpr int kPaneMarkerTarget = 5;
inline constexpr int kPaneAllianceText = 977;
inline constexpr int kPaneTruceText = 1192;
inline constexpr int kPaneGoodwillCaption = 979;

// The offset e of the diplomacy pane's labels after the intimacy: each character fewer than four
// moves them 10 units left (-100 gives 0, -10 to -99 and 100 give -10, 0 to 9 give -30, the rest
// -20).
[[nodiscard]] int GetIntimacyLabelOffset(int intimacy);

// The goodwill pane, also the reinforcement pane's body.
class CInfoCityShinzenWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 6> kLayout{{
        {0, 0, 130, 32}, {14, 4, 108, 24}, {-16, 0, 146, 32}, {0, 2, 28, 28}, {30, 6, 60, 20}, {94, 6, 20, 20},
    }};

    void Setup() override;
    void Refresh() override;

    std::array<CCmnString, 2> labels;  // caption, value
};

class CInfoCityYouseiWin : public CInfoCityShinzenWin {};

class CInfoCityYoukyuuWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 8> kLayout{{
        {0, 0, 144, 52}, {14, 24, 108, 24}, {-16, 20, 146, 32}, {0, 22, 28, 28},
        {30, 26, 60, 20},  // goodwill caption
        {94, 26, 20, 20},  // goodwill value
        {30, 0, 40, 20},   // gold or food caption
        {74, 0, 70, 20},   // gold or food value
    }};

    void Setup() override;
    void Refresh() override;

    // Labels: goodwill caption and value, gold caption and value, food caption and value.
    std::array<CCmnString, 6> labels;
    // 0 gold, 1 food; written by the plate before it refreshes the pane.
    std::int32_t demandMode = 0;
};

class CInfoCityYoukyuuHoryoWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 9> kLayout{{
        {0, 0, 150, 54}, {14, 26, 108, 24}, {-16, 22, 146, 32}, {0, 24, 28, 28},
        {30, 28, 60, 20},   // goodwill caption
        {94, 28, 20, 20},   // goodwill value
        {30, 2, 40, 20},    // prisoner caption
        {74, 2, 40, 20},    // prisoner count
        {118, 0, 32, 24},   // list button
    }};

    void Setup() override;
    void Refresh() override;
    // Refresh and the labels, then the list button shown exactly when captives are listed.
    void Update() override;
    void OnListButton();
    // The player's force's officers held in the city's force's cities.
    void CollectCaptives(std::vector<CBushou*>& out) const;

    std::array<CCmnString, 4> labels;
    CImageButton listButton;
};

class CInfoCityDoumeiWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 8> kLayout{{
        {0, 0, 206, 32}, {14, 4, 184, 24}, {-16, 0, 222, 32}, {0, 2, 28, 28},
        {30, 6, 60, 20},   // goodwill caption
        {94, 6, 20, 20},   // goodwill value
        {118, 4, 48, 24},  // marker
        {170, 6, 20, 20},  // second value
    }};

    void Setup() override;
    void Refresh() override;
    // D3 of the last refresh.
    [[nodiscard]] int GetGoodwill() const { return goodwill; }

    std::array<CCmnString, 3> labels;  // goodwill caption, goodwill value, second value
    CCmnMarkerString marker;
    std::int32_t goodwill = 0;

protected:
    // The alliance's second value: force list column 15 of F toward P; the truce's column 16 of P
    // toward F.
    virtual const char* SecondValue(const SPaneDiplomacy& d) const;
    [[nodiscard]] virtual int MarkerText() const { return kPaneAllianceText; }
    [[nodiscard]] virtual int MarkerKind() const { return kPaneMarkerAlliance; }
};

class CInfoCityTeisenWin : public CInfoCityDoumeiWin {
protected:
    const char* SecondValue(const SPaneDiplomacy& d) const override;
    [[nodiscard]] int MarkerText() const override { return kPaneTruceText; }
    [[nodiscard]] int MarkerKind() const override { return kPaneMarkerTruce; }
};

class CInfoCityHakiWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 8> kLayout{{
        {0, 0, 198, 32}, {14, 4, 176, 24}, {-16, 0, 214, 32}, {0, 2, 28, 28},
        {30, 4, 48, 24},   // first marker
        {82, 6, 20, 20},   // first value
        {110, 4, 48, 24},  // second marker
        {162, 6, 20, 20},  // second value
    }};

    void Setup() override;
    void Refresh() override;
    [[nodiscard]] int GetDiploValue1() const { return diplo1; }

    std::array<CCmnString, 2> labels;  // first value, second value
    CCmnMarkerString firstMarker;
    CCmnMarkerString secondMarker;
    std::int32_t diplo1 = 0;
};

class CInfoCityKankokuWin : public CCityPaneBase {
public:
    static constexpr SPaneRect kLabelRect{30, 0, 100, 20};

    void Setup() override;
    void Refresh() override;

    CCmnString label;
};

class CInfoCityGaikouInfoWin : public CCityPaneBase {
public:
    static constexpr std::array<SPaneRect, 10> kLayout{{
        {0, 0, 260, 44}, {14, 16, 238, 24}, {-16, 12, 276, 32}, {0, 14, 28, 28},
        {0, 0, 0, 0},
        {56, 18, 40, 20},   // intimacy
        {100, 18, 20, 20},  // caption
        {124, 18, 20, 20},  // goodwill
        {148, 16, 48, 24},  // first marker
        {196, 16, 48, 24},  // second marker
    }};
    static constexpr int kBackSprite = 896;
    static constexpr int kMiddleCaption = 1797;
    static constexpr int kNoIntimacyText = 648;
    static constexpr int kLeaderText = 1798;
    static constexpr int kMemberText = 1072;
    static constexpr int kTargetText = 1053;

    void Setup() override;
    void Refresh() override;
    [[nodiscard]] bool HasDiploValue1() const { return diplo1 != 0; }
    [[nodiscard]] bool HasDiploValue2() const { return diplo2 != 0; }

    std::array<CCmnString, 3> labels;  // intimacy, caption, goodwill
    CCmnMarkerString firstMarker;
    CCmnMarkerString secondMarker;
    CPrimSprt back;
    std::int32_t diplo1 = 0;
    std::int32_t diplo2 = 0;
    // The offset of the last refresh (after the goodwill's own step).
    std::int32_t offset = 0;

protected:
    void DrawBehind() override;
};
