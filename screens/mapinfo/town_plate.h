// The town's plate that floats over it while the map camera is close (its kind icon, its name,
// the player's force's share of it, and an allegiance bar while it is being won over) and the
// balloon that the pointer over a town opens: its owner, kind, the forces sharing its allegiance
// and the cities it is tied to. The map screen holds one plate per town and, before it places
// them each frame, lists the armies that may hold a town; the map's balloon manager holds the one
// balloon. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screens/on_map_plates.h"
#include "screens/town_record_helpers.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CTown;

inline constexpr int kTownPlateWidth = 176;
inline constexpr int kTownPlateHeight = 40;
inline constexpr int kTownBalloonWidth = 208;
inline constexpr int kTownBalloonHeight = 272;
inline constexpr int kTownBalloonRow = 24;

// The town's allegiance records (force, share 0-1), one per force in the order of its share list;
// -1 and 0 for the empty ones. False without a town.
bool GetTownAllegianceSegments(const CTown* town, TownShareList* out);

// The armies that may hold a town this frame: every army record without the journey flag whose
// leader is an officer, in index order. RebuildTownArmyList fills it anew.
[[nodiscard]] std::vector<std::int32_t>& GetTownArmyList();
void RebuildTownArmyList();
// The forces (each once, in list order) of the listed armies that hold the town: standing at its
// graph node in the town-holding state.
[[nodiscard]] std::vector<std::int32_t> GetTownHoldingForces(int townId);

// The town actions (scheduled actions of kinds 40 and 41 whose first officer's mission letter
// aims at a town) by town, built once per game hour.
struct STownActions {
    // The strongest kind per force (41 over 40; 0 none).
    std::array<std::uint8_t, 60> kindByForce{};
    // Some such action aims at the town.
    bool any = false;
};
[[nodiscard]] const STownActions& GetTownActions(int townId);
// Builds the index again at the next question.
void InvalidateTownActions();

// The plate's share text: the share as the format of system text 549 when it is 1-99, else
// nothing (false). Its style: 9 on a town of another force, else 11 up to 70 and 9 above.
bool FormatTownShareText(int share, char* out, std::size_t size);
[[nodiscard]] int GetTownShareStyle(int share, bool townOfPlayersForce);
// The balloon's height: 272 less a row for each empty allegiance record and a row for each two
// city slots without a city.
[[nodiscard]] int GetTownBalloonHeight(int emptyRecords, int missingCities);

class COnMapTownInfoWinBase : public CStrategyInfoWindow {
public:
    using CCmnWindow::Setup;
    // Set up once: id -1, (0, 0, 176, 40) on layer 2, the parts placed, hidden.
    bool Setup();
    bool Init() { return Setup(); }
    void ClearEntryList() {}
    // Kept for the screen's frame step: the town-army list is rebuilt.
    static void PrepareFrame() { RebuildTownArmyList(); }

    // The town shown (an id outside 0-299: none), resolved at once.
    void SetRecord(int townId);
    [[nodiscard]] int TownId() const { return ref.townId; }
    [[nodiscard]] const void* GetRecord() const override;
    // The town's place; none without a town or a place below 2500.
    [[nodiscard]] STargetRef GetMapTarget() const override;
    void SetZoomLevel(int /*level*/) override {}

    // While shown and not hidden: flag, kind icon width, both labels, the width, the bar.
    void Refresh() override;
    void Open() override;
    void Update() override;
    void Draw() override;
    void DrawPass() override;

    CIconFlagMapShuurakuWin flagIcon;
    CJuuzokuBarWin bar;
    CCmnString nameLabel;
    CCmnString shareLabel;
    CMrkTargetNinmuWin marker;
    TownInfoRef ref;
    CPrimStretch3 highlight;
    CPrimSprt kindIcon;
    CPrimStretch9 faceFrame;
    SFacePlatePrims face;
    std::int32_t pulse = 0;
    // The base's selectionLock is the lock byte, its ending flag the hidden flag.
    // The kind icon's width this refresh.
    std::int32_t iconWidth = 0;
    char shareText[40] = {};

    // A label's last measured text and its width: a text is measured once while it stays.
    struct SMeasure {
        std::array<char, kTextLabelBytes + 1> text{};
        std::int32_t width = 0;
        bool valid = false;
    };

protected:
    [[nodiscard]] const char* PlateName() const override;
    [[nodiscard]] int PlateColour() const override;

private:
    void RefreshBar();
    SMeasure nameMeasure_;
    SMeasure shareMeasure_;
    [[nodiscard]] bool IsPlayerWinningOver() const;
};

class CBalloonTownInfoWinBase : public CCmnWindow {
public:
    CBalloonTownInfoWinBase();
    // Set up once on its layer of the current frame (id 370, 208 x 272), hidden.
    bool Init();
    // The town shown (an id outside 0-299: none), resolved, and the balloon laid out.
    void SetTown(int townId);
    // The home-city box and the height (GetTownBalloonHeight); id 370, width 208.
    void Layout();
    void Refresh() { Layout(); }
    void Open() override;
    void Update() override;
    void Draw() override;
    // The text id of a row's marker: 1718 when an army of the force holds the town, else 749 for
    // an action of kind 40 and 750 for kind 41; -1 none.
    [[nodiscard]] int GetRowMarkerText(int force) const;

    std::array<CCmnMarkerString, 5> markers;
    CJuuzokuBarWin bar;
    TownInfoRef ref;
    CPrimStretch9 frame;
    std::array<CPrimStretch3, 2> separators;
    struct SRowPrims {
        SForceFlagPrims flag;
        CTextLabel name;
        CTextLabel share;
    };
    SForceFlagPrims ownerFlag;
    std::array<SRowPrims, 4> rows;
    std::array<SRowPrims, 4> cities;
    CPrimSprt kindIcon;
    CTextLabel townName;
    CTextLabel kindName;
    CTextLabel caption1;
    CTextLabel caption2;
    TownShareList segments{};
    std::array<char[40], 4> shareTexts{};
    std::array<char[40], 4> forceNames{};
    // Its slot of the map's balloon table.
    int balloonSlot = -1;
};
