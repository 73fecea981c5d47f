#include "command/main_screen_layers.h"

#include <array>

#include "ui/toolkit/window_layers.h"

void ShowMainScreenLayers(bool on, bool wait) {
    const std::array<SLayerSwitch, 5> layers = {
        {{7, on, false}, {8, on, false}, {3, on, false}, {2, on, false}, {1, on, false}}};
    GetWindowLayers().SetLayersActive(layers.data(), static_cast<int>(layers.size()), wait, false);
}
