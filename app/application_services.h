// The calls of other parts of the game that the application object and its window procedure
// make: the sound volumes, the quit confirmation and the close-allowed flag, the text-input
// dialog's message hook, the current frame's cursor kind and the cursor pictures, and the
// device-side work of a screen-mode change (the stage, the unit-model drawing manager, the
// post-effect manager, the views, the render textures and the graphics device's reset itself).
//
// Each is one function pointer, set by default to the game's own code; a null pointer is a call
// that is skipped. Tests install their own through InstallApplicationServices to watch the
// order of a reset or to make one fail.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {
class Window;
struct Message;
}  // namespace platform

namespace application_services {

// A cursor picture: a colour image and a mask, rows top to bottom. A pixel whose mask entry is
// nonzero is transparent.
struct CursorImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t hotX = 0;
    std::uint32_t hotY = 0;
    std::vector<std::uint32_t> colour;  // 0x00RRGGBB, width x height
    std::vector<std::uint8_t> mask;     // width x height
};

struct ApplicationServices {
    // Test observers of the sound's silencing while minimised (SilenceSound) and the volumes put
    // back (ApplySoundVolumes), which the application calls itself first.
    void (*silenceSound)() = nullptr;
    void (*applySoundVolumes)() = nullptr;

    // Quit: whether it has been requested, whether a close of the window may start the quit
    // confirmation now, and the quit confirmation itself (defaults: the game's own).
    bool (*isQuitRequested)() = nullptr;
    bool (*isCloseAllowed)() = nullptr;
    void (*quitConfirm)() = nullptr;

    // The text-input dialog sees every window message first; true when it handled it (none by
    // default).
    bool (*textInputHook)(platform::Window& window, const platform::Message& message) = nullptr;

    // The current frame's cursor kind (0-5, 6 to keep the current one). Default: the active
    // frame's window layers.
    int (*currentCursorKind)() = nullptr;
    // The picture of a cursor kind (0-5). Default: a plain arrow for every kind.
    bool (*cursorImage)(int kind, CursorImage* image) = nullptr;

    // A device reset: the stage drops and rebuilds its device resources (the latter on a device
    // that indexes at least 65532 vertices); the unit-model drawing manager has its flags and
    // pieces painted again.
    void (*stageDeviceLost)() = nullptr;
    void (*stageDeviceReset)() = nullptr;
    void (*unitModelDeviceReset)() = nullptr;
    // The post-effect manager, while it is active: drops and rebuilds its device resources.
    bool (*isPostEffectActive)() = nullptr;
    void (*postEffectDeviceLost)() = nullptr;
    void (*postEffectDeviceReset)() = nullptr;
    // The view set refreshes its views after a reset. Default: the view set's own.
    void (*refreshViews)() = nullptr;
    // Every render texture of the set is cleared once (ClearRenderTargetTextures); and the
    // surfaces saved before a loss are copied back and dropped (none is saved by default).
    void (*clearRenderTextures)() = nullptr;
    void (*restoreSavedRenderSurfaces)() = nullptr;
    // Resets the graphics device to a back buffer of that size, windowed or full screen, with
    // the rest of the graphics system's creation parameters unchanged, and keeps them as the new
    // ones. Default: the process-wide graphics device, false without one.
    bool (*resetGraphicsDevice)(int width, int height, bool windowed) = nullptr;
};

// Every call set to the game's own.
[[nodiscard]] ApplicationServices DefaultApplicationServices();
[[nodiscard]] const ApplicationServices& GetApplicationServices();
void InstallApplicationServices(const ApplicationServices& services);
void ResetApplicationServices();

}  // namespace application_services
