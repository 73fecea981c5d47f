// The coalition participation selection: the strategic map shown while a coalition is formed
// against a force, with both sides lit on the stage, a pane naming the coalition's target and its
// first member (and a button listing every member), and either the join and decline buttons or a
// single acknowledge button. The player may browse the map meanwhile; the answer is the joined
// flag the caller reads after the run. Built on the caller's stack; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "screens/commands/select_info_win.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/icon_controls.h"

inline constexpr int kRengouSankaSelectKind = 31;
inline constexpr int kRengouSankaButtonBase = 979;
inline constexpr int kRengouSankaJoinId = 980;
inline constexpr int kRengouSankaDeclineId = 981;
inline constexpr int kRengouSankaMembersId = 983;

// The pane: the target force and the first member force by name, and the member-list button.
class CInfoRengouSankaButtonSet : public CCmnControl {
public:
    static constexpr int kWidth = 206;
    static constexpr int kHeight = 102;
    // At (px, py), 206 x 102, the member-list button at (47, 74), pointed at the target force and
    // the member list, on the layer with its button.
    void Setup(int px, int py, int targetForce, const std::vector<int>* members, int toLayer);
    // Off its layers with its button.
    void Unregister();
    void Draw() override;
    // Hovered itself or through its button.
    [[nodiscard]] bool IsHovered() const override;

    CStringButtonListSys memberButton;
    struct SPrims {
        SWinBack9 back;
        std::array<CPrimFont, 4> texts;
    } prims;
    std::int32_t targetForce = -1;
    const std::vector<int>* members = nullptr;
};

class CCmnSelectStageRengouSankaWinBase : public CCmnSelectInfoWinBase {
public:
    CCmnSelectStageRengouSankaWinBase();
    ~CCmnSelectStageRengouSankaWinBase() override;
    CCmnSelectStageRengouSankaWinBase(const CCmnSelectStageRengouSankaWinBase&) = delete;
    CCmnSelectStageRengouSankaWinBase& operator=(const CCmnSelectStageRengouSankaWinBase&) = delete;

    // The member forces (ids), the target force and whether the player is only told; the target
    // list holds the target force when it is 0..59. Called before Open.
    void SetCoalition(const std::vector<int>& memberForces, int target, bool onlyNotify);
    // No camera steps of its own: the open sets the camera at once.
    void UpdateCamera() override {}
    void Open() override;
    void Close() override;
    // 980 joins (after its question) or, told only, ends the run; 981 declines after its
    // question; 983 lists the members; any other id goes on.
    bool OnControlClick(int controlId) override;

    CCmnButtonSet coalitionButtons;
    CInfoRengouSankaButtonSet pane;
    std::int32_t targetForce = -1;
    std::vector<int> members;
    std::vector<int> targets;
    std::uint8_t joined = 0;
    std::uint8_t notifyOnly = 0;
    std::uint8_t savedDiplomacyView = 0;
};

class CCmnSelectStageRengouSankaWin final : public CCmnAnimeWindowSelectStage<CCmnSelectStageRengouSankaWinBase> {
public:
    ~CCmnSelectStageRengouSankaWin() override {
        if (IsSelectionOpen()) Close();
    }
};

// The camera's distance over the focus city while the window is open.
inline constexpr double kRengouSankaCameraDistance = 174000.0;
