// The screen size in effect set for a scope, and the settings back to their defaults after it.
#pragma once

#include <cstdint>

#include "app/screen_settings.h"

namespace zorel::test {

class ScreenSize {
public:
    ScreenSize(int width, int height) {
        GetScreenSettings().width = static_cast<std::uint16_t>(width);
        GetScreenSettings().height = static_cast<std::uint16_t>(height);
    }
    ~ScreenSize() { ResetScreenSettings(); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
};

}  // namespace zorel::test
