// The battle's mission window at the bottom left of the screen: a stack of up to ten mission
// lines (at most three entering or shown at a time) under a speech plate. A new mission slides
// in on top of the stack while its giver speaks his order and a sound plays; an achieved one gets
// the success stamp and the player's officer answers, a failed one the failure stamp; a line
// whose stamp has finished slides out, and the lines above it slide down into its place.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "battle/screen/mission_lines.h"
#include "ui/toolkit/window.h"

class CWarUnit;

inline constexpr int kMissionInfoLines = 10;

class CBattlePutSimplifiedNinmuInfoManager : public CCmnWindow {
public:
    CBattlePutSimplifiedNinmuInfoManager();

    void Open() override;
    void Close() override;
    void Update() override;
    // Every line free at the bottom of the stack and the speech plate cleared (the open's lay-out).
    void ResetLines();

    // At battle begin: the open missions shown in place, the newest key on top, with no speech,
    // sound or voice.
    void Rebuild();
    // A mission opened: the line that shows it (the one it already has, or a new one), null when
    // three lines are entering or shown, or when there is no player officer.
    CBattlePutSimplifiedNinmuInfo* AddMission(int mission);
    // A mission achieved or failed: every line that shows it gets its stamp (a line already
    // stamped or leaving keeps its look), its sound and, when achieved, the player's answer.
    void ShowMissionResult(int mission, bool achieved);

    // Fewer than three lines entering or shown.
    [[nodiscard]] bool HasRoom() const;
    [[nodiscard]] CBattlePutSimplifiedNinmuInfo* FindFreeLine();
    // Where a line of the stacking order starts: directly above the line below it.
    [[nodiscard]] SViewPoint StartPosition(int order) const;
    void CompactOrders();

    [[nodiscard]] CBattlePutSimplifiedNinmuInfo& Line(int i) { return lines_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const CBattlePutSimplifiedNinmuInfo& Line(int i) const { return lines_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] CBattlePutNinmuSerihu& Speech() { return speech_; }

    // Told of each mission added and each result shown (for the tools that play the game without a
    // person); result -1 for an added mission, 1 achieved, 0 failed.
    using Watcher = void (*)(int mission, int result);
    static void SetWatcher(Watcher watcher);

private:
    static void FreeLine(CBattlePutSimplifiedNinmuInfo& line);
    [[nodiscard]] int NextOrder() const;

    std::array<CBattlePutSimplifiedNinmuInfo, kMissionInfoLines> lines_;
    CBattlePutNinmuSerihu speech_;
};

// The battle root's mission window; null outside a battle root.
[[nodiscard]] CBattlePutSimplifiedNinmuInfoManager* GetMissionInfoWindow();

// Whether an open mission aims at the battle unit, the camp (0-7) or the gate place (8-11).
[[nodiscard]] bool IsMissionTargetUnit(const CWarUnit* unit);
[[nodiscard]] bool IsMissionTargetCamp(int camp);
[[nodiscard]] bool IsMissionTargetPlace(int place);
