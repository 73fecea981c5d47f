// The page (0..22) that a story event last turned the main city panel to, -1 until one does. The
// panel has three pages (its tabs 334-336), which none of these page numbers names, so nothing
// reads it. Main thread only.
#pragma once

inline constexpr int kCityPanelPageSlots = 23;

// Pages 0..22 are kept; any other changes nothing.
void SelectCityPanelPage(int page);
[[nodiscard]] int GetSelectedCityPanelPage();
// For tests: back to none.
void ResetCityPanelPage();
