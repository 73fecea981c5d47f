// The birth-year and life-span page: the registered officer's birth year (135-250) and life span
// (30-100), stepped by their arrows or typed on the number pad; the death year follows from both.
// OK submits the years to the relation rule and copies the registered officers into the game;
// Cancel puts back the years the page opened with.
#pragma once

#include <array>

#include "editor/edit_page.h"
#include "editor/nenpyou.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kSeibotsuBirthButton = 2999;
inline constexpr int kSeibotsuBirthDown = 3000;
inline constexpr int kSeibotsuBirthUp = 3001;
inline constexpr int kSeibotsuSpanButton = 3002;
inline constexpr int kSeibotsuSpanDown = 3003;
inline constexpr int kSeibotsuSpanUp = 3004;
inline constexpr int kSeibotsuOk = 3005;
inline constexpr int kSeibotsuCancel = 3006;
inline constexpr int kSeibotsuGuide = 123;

class CBushouSeibotsuEditWin : public CBushouEditPage {
public:
    CBushouSeibotsuEditWin();
    void Open() override;
    void Close() override;
    void Draw() override;
    // The arrows under a left press or its auto-repeat, and a right click or Escape as Cancel.
    void Input() override;
    // Until OK with years the relation rule takes, Cancel, or the end of the frame.
    bool RunLoop();
    void RefreshValues();
    // The years the page opened with, and the working span from them.
    void TakeBackup();

    // One arrow step by id (a fresh click wraps, a repeat stops at the ends); false when it
    // stood still. A repeat that moves plays sound 4 (the caller's part).
    bool StepArrow(int arrowId, bool fresh);
    // The birth year typed: stored, then the death year put right for the working span.
    void TakeTypedBirth(int typed);
    // OK: true when the relation rule takes the years (the game copies then follow).
    [[nodiscard]] bool Confirm();
    void Restore();

    std::array<CStringButton, 2> values;
    std::array<CImageButton, 4> arrows;
    CRegistrationBushouNenpyou nenpyou;
    CPrimStretch3 separator;
    std::array<CTextLabel, 10> texts;
    int lifeSpan = 0;
    int backupBirth = 0;
    int backupDeath = 0;
};
