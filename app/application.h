// The application object: the single-instance lock, the screen settings read from the settings
// key and fitted to the desktop and the display modes, the main window with its procedure and
// cursors, the input system, the probe of the graphics device, the user folders, and the
// screen-mode changes (window style and placement, device reset, cursor).
//
// Files: application.cpp (start, shutdown, settings, display modes, probes, device reset),
// main_window.cpp (the window, its procedure, cursors), user_folders.cpp (the user folders).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/device/graphics_device.h"
#include "platform/gfx/types.h"
#include "platform/input.h"
#include "platform/instance.h"
#include "platform/window.h"

// The names the running instance is known by.
inline constexpr const char* kInstanceMutexName = "VH_ZORVENHALD_13_MUTEX";
inline constexpr const char* kMainWindowClassName = "VH_ZORVENHALD_13_WINDOW_NAME";
// The window's title, Big5 like every text of the game.
inline constexpr const char* kMainWindowTitleBig5 = "\xA6\xF5\xB9\x70\xBA\xB8";

// Tells the application about a reset of the graphics device.
class CDeviceLostResolver final : public vhgl::IDX9DeviceLostResolver {
public:
    ~CDeviceLostResolver() override = default;
    // Unbinds the 16 texture stages and lets the stage drop its device resources.
    void OnBeforeReset();
    // Sets the reset-done mark; the stage and the unit-model drawing manager rebuild theirs.
    void OnAfterReset();

    void OnDeviceLost(vhgl::CDX9GraphicsDevice* device) override;
    void OnDeviceReset(vhgl::CDX9GraphicsDevice* device) override;

    [[nodiscard]] bool IsResetDone() const { return resetDone_; }
    void ClearResetDone() { resetDone_ = false; }

private:
    bool resetDone_ = false;
};

// What the probe of the graphics device found.
struct DeviceProbe {
    platform::gfx::Caps caps;
    bool hardwareVertexProcessing = false;
};

class CApplication {
public:
    CApplication() = default;
    ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Takes the instance lock, reads the settings, makes the window, the input system, probes
    // the device and makes the user folders. False on the first failing step, and when another
    // instance runs (that one is asked to come to the front).
    [[nodiscard]] bool Init();
    // Init stopped because another instance holds the lock (and was asked to come to the front).
    [[nodiscard]] bool AnotherInstanceRunning() const { return anotherInstanceRuns_; }
    // What failed in Init and why; empty when it succeeded or another instance runs.
    [[nodiscard]] const std::string& StartFailure() const { return startFailure_; }
    // Drops the input system, destroys the window, clears title and class name, releases the lock.
    void Shutdown();
    // Handles every waiting message of the main window (and the front requests of later starts).
    void PumpMessages();
    // At most one message, as the frame step does; false when none waited.
    bool HandleOneMessage();

    // Reads the settings key into the screen settings, fits them to the desktop and the display
    // modes and writes the fitted values back.
    void ReadScreenSettings();
    [[nodiscard]] bool IsDisplayModeAvailable(int width, int height, bool fullScreen) const;
    [[nodiscard]] bool CreateMainWindow();
    [[nodiscard]] bool CreateDirectInput();
    [[nodiscard]] platform::gfx::Result ProbeDirect3D();

    void ApplyWindowStyle();
    void ApplyWindowMode();
    [[nodiscard]] bool ResetDevice();
    void ApplyCursorMode();
    void UpdateCursor();
    // Once per frame: finishes the work of a device reset that the resolver reported.
    void ApplyPendingScreenMode();

    // The window procedure's part; true when the message is handled.
    bool HandleMessage(platform::Window& window, const platform::Message& message);
    // The main window procedure; 0 always.
    int WindowProc(platform::Window& window, const platform::Message& message);

    [[nodiscard]] platform::Window* GetWindow() const { return window_.get(); }
    [[nodiscard]] CDeviceLostResolver& GetResolver() { return resolver_; }
    [[nodiscard]] const std::string& GetTitle() const { return title_; }
    [[nodiscard]] const std::string& GetClassName() const { return className_; }
    [[nodiscard]] const DeviceProbe& GetDeviceProbe() const { return probe_; }
    [[nodiscard]] const platform::DeviceInstance& KeyboardDescriptor() const { return keyboard_; }
    [[nodiscard]] const platform::DeviceInstance& MouseDescriptor() const { return mouse_; }
    [[nodiscard]] bool HasInputSystem() const { return input_ != nullptr; }
    [[nodiscard]] platform::InputSystem* GetInputSystem() const { return input_.get(); }
    [[nodiscard]] platform::FrameExtras GetFrameExtras() const { return frameExtras_; }
    [[nodiscard]] bool IsMouseInside() const { return mouseInside_; }
    [[nodiscard]] bool IsMuted() const { return muted_; }
    [[nodiscard]] int CurrentCursor() const { return cursor_; }

private:
    // Asks the quit question of a close held while closing was not allowed, once it is.
    void AskHeldClose();
    void ServeFrontRequests();
    void RememberPlacement();
    void CommonMessagePart(platform::Window& window);

    // Keeps why for StartFailure; false.
    bool Fail(std::string why);
    [[nodiscard]] std::string WhyNoWindow() const;

    platform::SingleInstance instance_;
    bool anotherInstanceRuns_ = false;
    std::string startFailure_;
    std::string probeFailure_;
    std::string title_;
    std::string className_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::InputSystem> input_;
    platform::DeviceInstance keyboard_;
    platform::DeviceInstance mouse_;
    DeviceProbe probe_;
    CDeviceLostResolver resolver_;

    // Remembered placement of the window mode.
    std::uint32_t style_ = platform::kWindowStyleFramed;
    platform::WindowRect windowRect_;
    platform::WindowRect clientRect_;
    platform::FrameExtras frameExtras_;
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;

    int cursor_ = 0;
    bool cursorsLoaded_ = false;
    bool mouseInside_ = false;
    bool muted_ = false;
    bool closeAllowedKnown_ = false;
    bool closeAllowed_ = true;
    bool pendingModeRunning_ = false;
};

// Builds the application object on the first call and runs its Init; later calls give the
// result of that start again.
[[nodiscard]] bool CreateApplication();
// The application object, null before CreateApplication and after DestroyApplication.
[[nodiscard]] CApplication* GetApplication();
// The application's start stopped because another instance runs: this one ends quietly.
[[nodiscard]] bool AnotherInstanceRuns();
// What stopped CreateApplication and why (empty when nothing did).
[[nodiscard]] std::string GetApplicationFailure();
// Shuts the application down and destroys it (the end of the program, and tests).
void DestroyApplication();

// The device reset with its fall-back to a 1280 x 720 window, the window mode and the cursor.
void ApplyScreenSettings();
// The application's ApplyPendingScreenMode when it exists.
void ApplyPendingScreenMode();

// Gives the cursor of that kind (0-5) to the graphics device as its hardware cursor.
[[nodiscard]] platform::gfx::Result SetDeviceCursorFromIcon(int cursor);

// The procedure the main window is made with: the application's WindowProc.
int MainWindowProc(platform::Window& window, const platform::Message& message);

// The user folders: documents/VarnHolt/Zorel and its subfolders.
[[nodiscard]] bool CreateUserDataFolder();
[[nodiscard]] bool CreateUserDataSubfolder(const char* name);
[[nodiscard]] bool GetUserDataFolder(std::string& folder);
[[nodiscard]] bool GetRegisteredOfficerFolder(std::string& folder);
