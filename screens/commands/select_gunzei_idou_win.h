// The pick of an army's move target on the map, for one army or a group: a city, town or gate,
// a road node or another army. The selection runs its own loop: the map balloons follow the
// pointer, a left click takes the pointed target (a moving army or an officer's own journey
// cannot be taken), a right click or the cancel button (494) gives up. Over a target of a force
// hostile to the player's the pointer takes cursor kind 3. Built on its caller's stack; main
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "march/target_ref.h"
#include "screens/commands/select_stage_base.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"

inline constexpr int kSelectIdouCancelId = 494;
inline constexpr int kSelectIdouCancelAltId = 493;
inline constexpr int kSelectHostileCursor = 3;

class CCmnSelectGunzeiIdouWinBase : public CCmnSelectStageWinBase {
public:
    // The base opened, the army-move flag of the screen set while the player's officer travels
    // alone, nothing chosen, the cancel button placed and on the window's layer.
    void Open() override;
    // The cancel button off, the cursor back to kind 0, the list forgotten, the flag cleared.
    void Close() override;
    // The loop reads the pointer itself.
    void Input() override {}
    bool RunPick() override { return RunSelection(); }

    // The loop; true when a target was taken. False at once for an army id above 999.
    bool RunSelection();
    // One pass's pointer: the target under it, the clicks.
    void HandlePointer();
    void OnLeftClick();
    // A click on one of the map's plates: a place or node taken (the plate's own click then
    // runs), another army taken, a moving army dropped. True when the click was used up.
    bool OnMapWindowClick();
    void OnRightClick();
    void OnButtonClick();
    // The map's cursor kind 3 over a hostile target, else 0, applied on a change only.
    void UpdateCursor();
    [[nodiscard]] STargetRef GetResult() const { return chosen; }
    // The army is one of those that move (the list's, else the army alone).
    [[nodiscard]] bool IsMovingArmy(int armyId) const;

    int army = -1;
    const std::vector<int>* armyList = nullptr;
    STargetRef chosen;
    CImageButton cancelButton;
    std::uint8_t running = 0;
    float lastX = -1.0f;
    float lastY = -1.0f;
    // The cursor kind the selection last applied (-1 none yet).
    int appliedCursor = -1;
    // How often the cursor was applied (for the tests).
    int cursorChanges = 0;

private:
    void Take(const STargetRef& target);
    // The plates of the moving armies (the army and the group's) marked or let go.
    void MarkMovingPlates(std::uint8_t value) const;
    bool flagSet_ = false;
};

class CCmnSelectGunzeiIdouWin : public CCmnAnimeWindowSelectStage<CCmnSelectGunzeiIdouWinBase> {};

// The force a target belongs to: an army's leader's, a city's, a town's or a gate's; -1 none.
[[nodiscard]] int GetTargetForceId(const STargetRef& target);
// The army windows' pick: the selection built, opened, given the army (and the group), run; true
// with the target in out when one was taken.
[[nodiscard]] bool RunGunzeiMoveTargetPick(int armyId, const std::vector<int>* group, STargetRef* out);
