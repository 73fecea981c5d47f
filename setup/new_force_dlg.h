// The new forces of a new game: up to four forces 50-53 (corps 116-119), each with a ruler from
// the entry officers, a base city and a colour, configured in order. Every choice is written
// into the records at once; the dialog is left through its back button.
#pragma once

#include <vector>

#include "ui/prims/prim.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CBushou;
class CCity;
class CForce;

inline constexpr int kNewForceGuideText = 104;
inline constexpr int kForceColourGuideText = 105;
inline constexpr int kNewForceFirstButtonId = 10101;
inline constexpr int kNewForceBackId = 20000;
inline constexpr int kFirstNewForceColour = 50;
inline constexpr int kNewForceColourCount = 10;

// The entry officers who could rule a new force: post 0, 12 or 14 and of age.
[[nodiscard]] int CountNewForceRulerCandidates();
// The new forces with a ruler, counted from force 50 up to the first without one.
[[nodiscard]] int CountConfiguredNewForces();
// The officers panel k may take as its ruler, in entry-list order.
[[nodiscard]] std::vector<CBushou*> NewForceRulerCandidates(int k);
// The cities panel k may take as its base, in id order.
[[nodiscard]] std::vector<CCity*> NewForceBaseCandidates(int k);
// The choices' writes: the ruler (the old one freed), the base city (the post-12 entry officers
// of the old base go along) and the colour (a force of 50-59 that had it takes the old one).
void SetNewForceRuler(int k, CBushou* officer);
void MoveNewForceBase(int k, int city);
void SetNewForceColour(int k, int colour);

class CNewForceInputWin : public CCmnControl {
public:
    void Draw() override;
    const CForce* force = nullptr;
    SWinBack9 back;
    CPrimStretch9 faceFrame;
    CPrimSprt portrait;
    CPrimSprt swatch;
    CCmnString labels[3];
    CCmnString values[2];
};

class CNewForceManageDlg : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    // A right click or the cancel key presses back.
    void Input() override;
    void Run();
    void RefreshButtons();
    void ChooseRuler(int k);
    void ChooseBaseCity(int k);
    void ChooseColour(int k);

    CNewForceInputWin panels[4];
    CStringButton buttons[4][3];
    CImageButton back;
};

class CForceColorSelDlg : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    void Input() override;
    // Colour 50-59, or -1 when the player backed out.
    [[nodiscard]] int Run();

    SWinBack9 plate;
    CPrimSprt swatches[kNewForceColourCount];
    CStringButton buttons[kNewForceColourCount];
    CImageButton back;
};

// Runs the new-force dialog over the entry selection.
void RunNewForceManageDlg();

// For tests: the dialogs' clicks in place of the player's. The new-force dialog takes one per
// pass, 3 x panel + button (0 ruler, 1 base, 2 colour), or -1 for back (a used-up script backs
// out); the colour dialog takes the colour it returns (50-59 or -1).
void ScriptNewForceDlg(std::vector<int> clicks, std::vector<int> colours);
