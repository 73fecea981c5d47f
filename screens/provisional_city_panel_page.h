// Stand-in until the main city panel has the strategic-map screen's whole set of pages: the page
// (0..22) that a story event last turned the panel to, -1 until one does. Our panel has three
// pages, which none of these page numbers names yet, so nothing reads it. Main thread only.
#pragma once

inline constexpr int kCityPanelPageSlots = 23;

// Pages 0..22 are kept; any other changes nothing.
void SelectCityPanelPage(int page);
[[nodiscard]] int GetSelectedCityPanelPage();
// For tests: back to none.
void ResetCityPanelPage();
