#include "command/main_screen_layers.h"

#include <array>

#include "ui/play_windows.h"

void ShowMainScreenLayers(bool on, bool animated) {
    const std::array<LayerSwitch, 5> layers = {{{7, on}, {8, on}, {3, on}, {2, on}, {1, on}}};
    SetLayersActive(layers.data(), static_cast<int>(layers.size()), animated);
}
