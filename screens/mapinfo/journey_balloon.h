// The balloon of an officer travelling alone: near the pointer over his journey, it shows his
// force's flag and his name, where the journey goes and how far it still is. Main thread only.
#pragma once

#include <array>
#include <cstddef>

#include "screens/mapinfo/map_balloon_windows.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/text_label.h"

class CBalloonBushouInfoWinBase : public CMapArmyBalloonBase {
public:
    static constexpr int kWidth = 158;
    static constexpr int kHeight = 84;

    // While shown, the screen's placement request moves it beside the pointer.
    void Update() override;
    // The frame, the flag, the name and the two rows of destination and distance.
    void Draw() override;

    CPrimStretch9 frame;
    SForceFlagPrims flag;
    std::array<CTextLabel, 5> texts{};
};

using COfficerBalloonWin = CMapBalloon<CCmnInitAnimeWindow<CBalloonBushouInfoWinBase>, kMapBalloonOfficer>;

// Where the officer balloon of the size stands for the pointer: 35 right of it and its height
// and 10 above it, fitted into the map's free area.
[[nodiscard]] SViewPoint PlaceJourneyBalloonAtPointer(SViewPoint pointer, SViewSize size);

// The place the journey heads for (below 2500), -1 without one.
[[nodiscard]] int GetJourneyTargetPlace(int armyId);
// The journey's distance as the balloon shows it: the route length and its unit, or the no-way
// text (system text 648) without a destination. Into out (size bytes, at least 1).
void FormatJourneyDistance(int armyId, char* out, std::size_t size);
