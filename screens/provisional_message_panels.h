// Stand-in until the map information windows are built.
// The two side panels of the message window: the officer panel beside the middle face and the
// skill panel of an officer's level-up.
//
// Provisional: until the map information windows are built the panels keep the values the
// message window sets and show and hide; neither queues anything. Main thread only.
#pragma once

#include <cstdint>

#include "ui/toolkit/window.h"

class CBushou;

class CTypeRadarChartWin : public CCmnWindow {
public:
    void Open() override { SetVisible(true); }
    void Close() override { SetVisible(false); }
    void Draw() override {}
    // The officer's record and, unless he is the player's officer, the relation to him.
    void Recompute();

    std::int32_t officer = -1;
    const CBushou* record = nullptr;
    std::int32_t relation = 11;
    std::int32_t values[3] = {};
};

class CSkillLvUpWin : public CCmnWindow {
public:
    void Open() override { SetVisible(true); }
    void Close() override { SetVisible(false); }
    void Draw() override {}
    // After use: the four prims hidden and the four values -1.
    void Clear();

    std::int32_t officer = -1;
    std::int32_t value = -1;
    std::int32_t skill = -1;
    std::int32_t second = -1;
    CPrimSprt prims[4];
};
