/*
 * Computes the one scale and the centring offset that carry the design frame onto a screen.
 */
#include "ui/instances/prim_frame.h"

#include "app/screen_settings.h"

SDesignFrameMap MapDesignFrame(float screenWidth, float screenHeight, bool fitWholeFrame) {
    const float ratio = screenHeight / screenWidth;
    SDesignFrameMap map;
    // 1024 x 768 has ratio 0.75 against 0.5625: covering gives scale 1.067 and offsetX about -171,
    // fitting gives scale 0.8 and offsetY 96.
    if ((ratio >= kDesignFrameHeight / kDesignFrameWidth) != fitWholeFrame) {
        map.scale = screenHeight / kDesignFrameHeight;
        map.offsetX = (screenWidth - kDesignFrameWidth * map.scale) * 0.5f;
    } else {
        map.scale = screenWidth / kDesignFrameWidth;
        map.offsetY = (screenHeight - kDesignFrameHeight * map.scale) * 0.5f;
    }
    return map;
}

SDesignFrameMap MapDesignFrame(bool fitWholeFrame) {
    return MapDesignFrame(static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()), fitWholeFrame);
}
