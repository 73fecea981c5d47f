// The city plate's sortie pane: while the sortie dialog picks the cities that give armies, the
// plate of each such city previews the army that will leave it (an army plate of its own, kept
// visible) with a button that takes the city out of the plan. A click on the preview opens the
// composition of the city's army. Main thread only.
#pragma once

#include <cstdint>

#include "dialogs/sortie_dialog_link.h"
#include "screens/mapinfo/army_plate.h"
#include "screens/mapinfo/city_pane_base.h"
#include "ui/toolkit/buttons.h"

class CInfoCityShutsugekiWin : public CCityPaneBase {
public:
    static constexpr int kRemoveButtonKind = 117;
    static constexpr int kRemoveButtonX = 4;
    static constexpr int kRemoveButtonY = 29;
    static constexpr int kArmyPlateX = 44;
    // The preview zone, beside the army plate's left edge (exclusive bounds).
    static constexpr int kPreviewLeft = 44;
    static constexpr int kPreviewRight = 92;
    static constexpr int kPreviewBottom = 49;

    void Setup() override;
    // Stores the city and asks the sortie dialog for its preview; the army plate follows it.
    void SetCity(int city) override;
    void Refresh() override;
    // While shown and valid: the army plate's and the button's updates.
    void Update() override;
    // Clears the drawn-this-frame byte; while shown and valid sets it and draws the army plate,
    // then the button.
    void Draw() override;
    void DrawPass() override;
    // A left press inside the preview zone opens the composition of the city's army (the plate
    // forwards input only in a frame in which the pane was drawn).
    void Input() override;
    void OnRemoveButton();
    // Strictly inside the zone right of the pane's x + 44, left of x + 92, below y, above y + 49.
    [[nodiscard]] bool IsInPreview(int px, int py) const;

    CImageButton removeButton;
    // The preview's own army plate, kept visible.
    COnMapGunzeiInfoWinBase armyPlate;
    std::uint8_t valid = 0;
    std::uint8_t editable = 0;
    std::uint8_t drawnThisFrame = 0;
    SSortieCityInfo preview;
};
