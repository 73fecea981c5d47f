// The quest confirmation window: the player's current quest (its name, objective and target)
// with image buttons to the quest's officer (relationship screen, visit) or toward its place, and
// two action buttons: give up the quest, or close. The header window runs it over the map
// screen. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "screens/mission_button_set.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kQuestConfirmWidth = 366;
inline constexpr int kQuestConfirmHeight = 128;
inline constexpr int kQuestConfirmLayer = 16;
inline constexpr int kQuestGiveUpId = 3071;
inline constexpr int kQuestCloseId = 3072;
inline constexpr int kQuestRelationsId = 3073;
inline constexpr int kQuestMoveId = 3074;
inline constexpr std::size_t kQuestTargetTextBytes = 64;

// The quest's target as one line into out (size bytes, at least 1; cut between characters):
// "-" unless a quest runs in state 0 or 1, else by the quest's type its officer, place, city,
// item, amount or region. Returns out.
const char* GetQuestTargetText(char* out, std::size_t size);

class CIraiKakuninWinBase : public CCmnWindow {
public:
    CIraiKakuninWinBase();

    void Update() override;
    void Draw() override;
    void Input() override;
    void Open() override;
    void Close() override;

    void SetupImageButtons();
    // The modal loop; the runner reads the acted byte.
    bool RunLoop();
    void OnMove();
    void OnRelations();
    void OnVisit();

    SWinBack9 back;
    CPrimStretch3 separator;
    CCmnNinmujouButtonSet actions;
    std::array<CKoumokuParamString, 3> rows{};
    CImageButton relations;
    CImageButton moveOrVisit;
    // The handler of the move-or-visit button: true a visit.
    bool visits = false;
    std::uint8_t running = 1;
    std::uint8_t result = 0;
    std::uint8_t acted = 0;

private:
    void HideForAction(bool* filterWasShown);
    void ShowAfterAction(bool filterWasShown);
    void OnMoveOrVisit();
    void GiveUp();
    std::array<char, kQuestTargetTextBytes> target_{};
};

class CIraiKakuninWin : public CCmnAnimeWindowWithFilter<CIraiKakuninWinBase> {};

// Runs the window with its top left corner at (x, y) and returns its acted byte.
[[nodiscard]] std::uint8_t RunIraiKakuninWin(int x, int y);
