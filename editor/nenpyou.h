// The chronology: for an officer's birth and death years, his age in each of the six scenarios
// (their start years and titles), or a mark that he is not yet born or already dead.
#pragma once

#include <array>
#include <cstddef>

#include "data/scenario.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kNenpyouRows = 6;

// The start years shown and compared lie in -400..350.
[[nodiscard]] int BoundNenpyouYear(int year);
// The age column for a scenario that starts in `year`: the age (year - birth + 1) and text 1420,
// text 1421 before the birth year, text 1422 after the death year.
void FormatNenpyouAge(int year, int birthYear, int deathYear, char* out, std::size_t size);

// The six scenarios' records read by the chronology (the first headers present of entries
// 647-652) and whether all read.
[[nodiscard]] const std::array<CScenario, kNenpyouRows>& GetNenpyouScenarios();
[[nodiscard]] bool AreNenpyouRowsLoaded();
// The background job: reads the six headers; an absent entry is skipped and the next takes its
// row; one that does not read leaves the rows unloaded.
void LoadChronologyScenarios();

// 278 x 198, placed and put on its layer by its host, which sets the years.
class CRegistrationBushouNenpyou : public CCmnWindow {
public:
    // Loads the rows on the background reader, pumping frames until the job is done; a frame
    // that ends first cancels it.
    void Open() override;
    void Draw() override;
    // Placed at the rectangle of the host, on its layer, opened, shown and not blocking it.
    void PlaceOn(CCmnWindow& host, const SViewRect& rect);

    CPrimStretch9 frame;
    std::array<CTextLabel, kNenpyouRows> years;
    std::array<CTextLabel, kNenpyouRows> titles;
    std::array<CTextLabel, kNenpyouRows> ages;
    int birthYear = 0;
    int deathYear = 0;
};
