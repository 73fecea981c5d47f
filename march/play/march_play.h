// What the flows and the strategy loop ask of the march logic over the game's records: the army
// figure manager and a battle's resolution on the map.
//
// Provisional: until the army figures are built the manager's pool is empty (no army gets a
// formation, each step does nothing), a disbanded army's formation is only marked, and a side is
// resolved by recording it on its battlefield. Main thread only.
#pragma once

#include <cstdint>

#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"

class CBattleBase;
class CBattlefield;
class CEffectSlot;
class CGunzeiFunc;

// Formation flag bits.
namespace formation_flag {
inline constexpr std::uint32_t kVisible = 0x1;
inline constexpr std::uint32_t kFading = 0x10;     // fading out
inline constexpr std::uint32_t kDismissed = 0x20;  // its army is disbanded
inline constexpr std::uint32_t kHidden = 0x400;
}  // namespace formation_flag

// An army's formation on the map.
class CGunzeiFormation {
public:
    static constexpr int kPopupFrames = 120;
    static constexpr std::uint8_t kNoEffect = 127;
    // The effect of a disbanded army, played at a quarter of the usual size.
    static constexpr std::uint8_t kDisbandEffect = 242;
    static constexpr std::uint16_t kFadeMs = 500;

    // The pop-up text over the army for 120 frames: a tactic's name, or a system text.
    void ShowTacticName(int tactic) { ShowPopup(tactic, -1); }
    void ShowLabel(int textId) { ShowPopup(-1, textId); }

    // The pending effect plays at once at the formation: with a valid army, a heading, visible and
    // not hidden; then none is pending.
    void PlayPendingEffect();
    void StartFadeOut() {
        flags |= formation_flag::kFading;
        fadeTimer = 0;
        fadeLength = kFadeMs;
    }

    // Bit 0 placed, bit 1 moving, bit 10 hidden.
    std::uint32_t flags = 0;
    CGunzeiFunc* army = nullptr;  // null when detached
    float scale = 1.0f;
    std::uint16_t fadeTimer = 1;
    std::uint16_t fadeLength = 1;
    std::uint8_t pendingEffect = kNoEffect;
    CEffectSlot* effectHandle = nullptr;  // the last effect played at it (its owner handle)
    int popupTactic = -1;
    int popupText = -1;
    int popupFrames = 0;

private:
    void ShowPopup(int tactic, int textId) {
        popupTactic = tactic;
        popupText = textId;
        popupFrames = kPopupFrames;
    }
};
[[nodiscard]] inline bool IsFormationShown(const CGunzeiFormation* f) { return f != nullptr && (f->flags & 0x401) == 0x1; }
void PlaceFormationAtArmy(CGunzeiFormation* formation, const CGunzeiFunc* army);



// Flag word bit of an army's map object: the player has been asked about its battle.
inline constexpr std::uint32_t kGunzeiFlagAsked = 0x200;

// For tests: the markers back to the start.
void ResetMarchPlay();
