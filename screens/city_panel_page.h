// The page (0..22) that a story event last turned the main city panel of the map screen to, -1
// until one does. The panel shows its three tabs (334-336) by its own buttons; the page a story
// event chose is kept here for the screen. Main thread only.
#pragma once

inline constexpr int kCityPanelPageSlots = 23;

// Pages 0..22 are kept; any other changes nothing.
void SelectCityPanelPage(int page);
[[nodiscard]] int GetSelectedCityPanelPage();
// For tests: back to none.
void ResetCityPanelPage();
