// The bulk birth-year change: the player ticks registered officers, picks one of them as the
// reference, sets the reference's new birth year, and every ticked officer moves by the same
// number of years within 135..250, keeping his life span.
#pragma once

#include <vector>

#include "editor/edit_page.h"
#include "editor/nenpyou.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

class CEntryBushou;

inline constexpr int kBundleBirthYearButton = 2950;
inline constexpr int kBundleBirthEarlier = 2951;
inline constexpr int kBundleBirthLater = 2952;
inline constexpr int kBundleBirthOk = 2953;
inline constexpr int kBundleBirthBack = 2954;
inline constexpr int kBundleBirthGuide = 126;
inline constexpr int kBundleBirthLowest = 135;
inline constexpr int kBundleBirthHighest = 250;

// Death minus birth (each read as 0..350): below 30 (or negative) 30, above 100 100.
[[nodiscard]] int EntryLifeSpan(int birthYear, int deathYear);

// Moves every record by newBirth - referenceBirth years: later ones at most to 250, earlier ones
// (or unmoved) at least to 135; each keeps his span where 350 allows. Then the relations the new
// years break go without a question. Nothing is applied or written here.
void ApplyBundleBirthChange(const std::vector<CEntryBushou*>& records, int newBirth, int referenceBirth);

class CBundleChangeBirthWindow : public CBushouEditPage {
public:
    CBundleChangeBirthWindow();
    void Open() override;
    void Close() override;
    void Draw() override;
    // The arrows under a left press or its auto-repeat, and a right click or Escape as back.
    void Input() override;
    // Until OK with both questions answered yes (decided), back, or the end of the frame.
    bool RunLoop();

    // The starting and the current birth year, the span and the death year that follows.
    void SetYears(int birth, int death);
    void RefreshYears();
    // One arrow step: a fresh click wraps between the bounds, a repeat stops at them (then
    // false: no step, no sound).
    bool StepYear(bool later, bool fresh);

    CStringButton yearButton;
    CImageButton earlier;
    CImageButton later;
    CRegistrationBushouNenpyou nenpyou;
    CTextLabel firstLabel;
    CTextLabel secondLabel;
    CTextLabel deathLabel;
    int referenceId = -1;
    int birthYear = 0;
    int deathYear = 0;
    int lifeSpan = 0;
    int startBirthYear = 0;
    int highestBirth = 0;
    int lowestBirth = 0;
    int upperBound = 0;
    int lowerBound = 0;
    bool decided = false;
};

// Menu command 2945: the tick list, the reference list, the window, the change applied and the
// edit data written.
void RunBundleChangeBirth();
