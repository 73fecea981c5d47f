/*
 * Brings the one application object up and down, fits the screen settings to the display and
 * resets the graphics device. CreateApplication runs Init once and keeps its result;
 * ApplyScreenSettings can follow, since ResetDevice takes its size and mode from the screen
 * settings that Init has read and fitted. Work that belongs to other parts of the game goes
 * through optional function pointers in the application services. The resolver's reset-done mark
 * links a device reset to ApplyPendingScreenMode, which finishes the work later.
 * DestroyApplication ends it all and lets a later CreateApplication start afresh.
 */
#include "app/application.h"

#include <algorithm>
#include <clocale>

#include "app/app_main.h"
#include "app/application_services.h"
#include "app/graphics_services.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/gfx/device.h"
#include "platform/settings.h"

namespace gfx = platform::gfx;
using application_services::GetApplicationServices;

namespace {

// Stays set after a failed Init, so that AnotherInstanceRuns and GetApplicationFailure can still
// tell why until DestroyApplication.
std::unique_ptr<CApplication> g_application;
bool g_applicationStarted = false;

// A service that nobody has registered is null and is skipped, so callers need no check of their
// own.
void Call(void (*service)()) {
    if (service != nullptr) service();
}

bool PostEffectActive() {
    auto active = GetApplicationServices().isPostEffectActive;
    return active != nullptr && active();
}

// A number of the settings key, used only when it exists, is a number and lies in its range.
bool ReadSetting(const platform::SettingsStore& store, const SettingsValueRange& range, std::uint32_t& out) {
    if (!store.IsOpen()) return false;
    // Read into a local first: out changes only on success, and a false result sends the caller to
    // its own fallback.
    std::uint32_t value = 0;
    if (store.QueryNumber(range.name, value) != platform::SettingResult::Ok) return false;
    if (value < range.low || value > range.high) return false;
    out = value;
    return true;
}

// Each write rewrites the key's file safely (with its flushes to the disk), so a value the key
// already holds is left alone.
void WriteSetting(platform::SettingsStore& store, const SettingsValueRange& range, std::uint32_t value) {
    // The same range as in ReadSetting, so a value that the next start would reject is not
    // written.
    if (!store.IsOpen() || value < range.low || value > range.high) return;
    std::uint32_t stored = 0;
    if (store.QueryNumber(range.name, stored) == platform::SettingResult::Ok && stored == value) return;
    (void)store.SetNumber(range.name, value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The resolver

void CDeviceLostResolver::OnBeforeReset() {
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) {
        // Unbound before the stage drops its resources, so that the device no longer refers to a
        // texture that is about to go.
        for (std::uint32_t stage = 0; stage < 16; ++stage) device->SetTexture(stage, nullptr);
    }
    Call(GetApplicationServices().stageDeviceLost);
}

void CDeviceLostResolver::OnAfterReset() {
    // The mark stays until ClearResetDone. ResetDevice clears it at once because it does the
    // remaining work itself; after a reset that arrives through OnDeviceReset it waits for
    // ApplyPendingScreenMode.
    resetDone_ = true;
    Call(GetApplicationServices().stageDeviceReset);
    Call(GetApplicationServices().unitModelDeviceReset);
}

void CDeviceLostResolver::OnDeviceLost(vhgl::CDX9GraphicsDevice*) { OnBeforeReset(); }

void CDeviceLostResolver::OnDeviceReset(vhgl::CDX9GraphicsDevice*) { OnAfterReset(); }

// ---------------------------------------------------------------------------------------------
// Start and shutdown

CApplication::~CApplication() { Shutdown(); }

bool CApplication::Init() {
    title_ = platform::Cp950ToUtf8(kMainWindowTitleBig5);
    className_ = kMainWindowClassName;

    // Another instance that runs has been asked to come to the front.
    const platform::InstanceResult instance = instance_.Acquire(kInstanceMutexName);
    // Only a lock error leaves a reason in startFailure_. When another instance runs, Init returns
    // false with an empty reason, and AppMain then ends with result 0 and no error line.
    anotherInstanceRuns_ = instance == platform::InstanceResult::AnotherRuns;
    if (instance == platform::InstanceResult::Error) return Fail("the single-instance lock: " + instance_.FailureReason());
    if (instance != platform::InstanceResult::First) return false;

    // Character classes follow the user's environment; the game's texts stay Big5 bytes and are
    // converted only where they meet the system.
    (void)std::setlocale(LC_CTYPE, "");

    ReadScreenSettings();
    if (!CreateMainWindow()) return Fail("the main window: " + WhyNoWindow());
    if (!CreateDirectInput()) return Fail("the input devices");
    // The window must stand by now: the probe makes its trial device on it.
    if (const gfx::Result probed = ProbeDirect3D(); probed != gfx::Result::Ok) {
        return Fail("the graphics device probe: " + probeFailure_);
    }
    std::string documents = platform::DocumentsFolder();
    // Used for the failure messages alone; CreateUserDataFolder finds the folder by itself.
    const std::string folder = (documents.empty() ? std::string("(no documents folder)") : documents) + "/" +
                               platform::kUserFolderName;
    if (!CreateUserDataFolder()) return Fail("the player's folder " + folder + " cannot be made");
    for (const char* sub : {platform::kSaveDataFolderName, platform::kRegisteredOfficerFolderName}) {
        if (!CreateUserDataSubfolder(sub)) return Fail("the player's folder " + folder + "/" + sub + " cannot be made");
    }
    return true;
}

// Returns false so that Init can record the reason and leave in one statement.
bool CApplication::Fail(std::string why) {
    startFailure_ = std::move(why);
    return false;
}

// Runs twice at a normal end, from DestroyApplication and again from the destructor, where the
// input system and window are already null. The lock goes last, so that a new start cannot become
// the first instance while this window still exists.
void CApplication::Shutdown() {
    input_.reset();
    if (window_ != nullptr) {
        window_->Destroy();
        window_.reset();
    }
    title_.clear();
    className_.clear();
    instance_.Release();
}

// ---------------------------------------------------------------------------------------------
// Screen settings

void CApplication::ReadScreenSettings() {
    platform::SettingsStore store;
    (void)store.Open(platform::kSystemConfigKey);  // a key that cannot be opened gives no values
    ScreenSettings& settings = GetScreenSettings();

    std::uint32_t value = 0;
    // A stored value wins when ReadSetting accepts it; otherwise the value already in the screen
    // settings is brought into range. The other settings below follow the same pattern.
    int width = ReadSetting(store, kSettingScreenWidth, value) ? static_cast<int>(value)
                                                               : ClampScreenWidth(settings.configuredWidth);
    int height = ReadSetting(store, kSettingScreenHeight, value) ? static_cast<int>(value)
                                                                 : ClampScreenHeight(settings.configuredHeight);
    int mode = ReadSetting(store, kSettingScreenMode, value) ? static_cast<int>(value)
                                                             : std::min<int>(settings.screenMode, 1);
    const int quality = ReadSetting(store, kSettingCgQuality, value) ? static_cast<int>(value)
                                                                     : std::min<int>(settings.cgQuality, 2);
    const int cursorMode = ReadSetting(store, kSettingCursorMode, value) ? static_cast<int>(value)
                                                                         : std::min<int>(settings.cursorMode, 2);
    const int filmMode = ReadSetting(store, kSettingMovieMode, value) ? static_cast<int>(value)
                                                                      : std::min<int>(settings.filmMode, 2);

    // A size larger than the desktop falls back to a size the desktop holds.
    const platform::ScreenInfo screen = platform::Window::Screen();
    // One side too large is enough to replace both. With 1920 x 1200 stored and a 1920 x 1080
    // desktop, the height fails and the size becomes 1280 x 720.
    if (screen.width < width || screen.height < height) {
        if (screen.width >= 1280 && screen.height >= 720) {
            width = 1280;
            height = 720;
        } else {
            width = 1024;
            height = 768;
        }
    }

    // A mode the display cannot show: the other mode at the same size, else a standard one.
    const bool full = mode == kScreenModeFull;
    if (!IsDisplayModeAvailable(width, height, full)) {
        if (IsDisplayModeAvailable(width, height, !full)) {
            mode = full ? kScreenModeWindow : kScreenModeFull;
        } else {
            struct Fallback {
                int width;
                int height;
                int mode;
            };
            constexpr Fallback kFallbacks[] = {
                {1280, 720, kScreenModeWindow},
                {1024, 768, kScreenModeWindow},
                {1280, 720, kScreenModeFull},
                {1024, 768, kScreenModeFull},
            };
            // These values stand when none of the fallbacks is available. The list is tried in
            // order, so both window sizes come before full screen.
            width = 1280;
            height = 720;
            mode = kScreenModeWindow;
            for (const Fallback& fallback : kFallbacks) {
                if (IsDisplayModeAvailable(fallback.width, fallback.height, fallback.mode == kScreenModeFull)) {
                    width = fallback.width;
                    height = fallback.height;
                    mode = fallback.mode;
                    break;
                }
            }
        }
    }

    // The configured and the current size start out equal; ApplyScreenSettings also changes the
    // two pairs together when it falls back.
    settings.configuredWidth = static_cast<std::uint16_t>(ClampScreenWidth(width));
    settings.configuredHeight = static_cast<std::uint16_t>(ClampScreenHeight(height));
    settings.width = settings.configuredWidth;
    settings.height = settings.configuredHeight;
    settings.screenMode = static_cast<std::uint8_t>(std::min(mode, 1));
    settings.cgQuality = static_cast<std::uint8_t>(std::min(quality, 2));
    settings.cursorMode = static_cast<std::uint8_t>(std::min(cursorMode, 2));
    settings.filmMode = static_cast<std::uint8_t>(std::min(filmMode, 2));

    // The fitted values replace the stored ones, so a start on a smaller desktop also changes what
    // the next start reads.
    WriteSetting(store, kSettingScreenWidth, settings.configuredWidth);
    WriteSetting(store, kSettingScreenHeight, settings.configuredHeight);
    WriteSetting(store, kSettingScreenMode, settings.screenMode);
    WriteSetting(store, kSettingCgQuality, settings.cgQuality);
    WriteSetting(store, kSettingCursorMode, settings.cursorMode);
    WriteSetting(store, kSettingMovieMode, settings.filmMode);
}

bool CApplication::IsDisplayModeAvailable(int width, int height, bool fullScreen) const {
    // A window needs a desktop mode that holds its frame too, while full screen needs an exact
    // match. With a frame of, say, 16 x 39, a 1280 x 720 window needs a mode of at least 1296 x
    // 759.
    if (!fullScreen) {
        width += frameExtras_.Width();
        height += frameExtras_.Height();
    }
    // Checked before the casts: a negative number would turn into a huge unsigned one, and a zero
    // size would fit every mode in the window test.
    if (width <= 0 || height <= 0) return false;
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);

    auto system = gfx::Ref<gfx::System>::Adopt(gfx::CreateSystem());
    if (!system) return false;
    const std::uint32_t count = system->AdapterModeCount(0, gfx::Format::X8R8G8B8);
    for (std::uint32_t i = 0; i < count; ++i) {
        gfx::DisplayMode mode;
        // A mode that cannot be read is passed over; a later one may still fit.
        if (system->EnumAdapterMode(0, gfx::Format::X8R8G8B8, i, &mode) != gfx::Result::Ok) continue;
        const bool fits = fullScreen ? (mode.width == w && mode.height == h) : (mode.width >= w && mode.height >= h);
        if (!fits) continue;
        // The size alone is not enough: the hardware device must also take X8R8G8B8 textures under
        // that mode's format.
        if (system->CheckDeviceFormat(0, gfx::DeviceType::Hardware, mode.format, 0, gfx::ResourceType::Texture,
                                      gfx::Format::X8R8G8B8) == gfx::Result::Ok) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Input and the device probe

namespace {

// Returns false after one copy so that the first device found is kept; a further call would
// overwrite it.
bool TakeFirstDevice(const platform::DeviceInstance& device, void* context) {
    *static_cast<platform::DeviceInstance*>(context) = device;
    return false;
}

}  // namespace

bool CApplication::CreateDirectInput() {
    input_ = std::make_unique<platform::InputSystem>();
    // Cleared first, because the callback fills a descriptor only when a device is found. The
    // mouse gets its class by hand for the same reason, and finding no device is not a failure.
    keyboard_ = platform::DeviceInstance{};
    mouse_ = platform::DeviceInstance{};
    mouse_.deviceClass = platform::DeviceClass::Pointer;
    input_->EnumerateDevices(platform::DeviceClass::Keyboard, &TakeFirstDevice, &keyboard_);
    input_->EnumerateDevices(platform::DeviceClass::Pointer, &TakeFirstDevice, &mouse_);
    return true;
}

// The trial device is local to the probe; only its capabilities and the kind of vertex processing
// outlive the call, in probe_.
gfx::Result CApplication::ProbeDirect3D() {
    probeFailure_.clear();
    auto system = gfx::Ref<gfx::System>::Adopt(gfx::CreateSystem());
    if (!system) {
        probeFailure_ = "no graphics system";
        return gfx::Result::Failed;
    }
    gfx::DisplayMode desktop;
    const gfx::Result modeResult = system->GetAdapterDisplayMode(0, &desktop);
    if (modeResult != gfx::Result::Ok) {
        probeFailure_ = "the desktop's display mode cannot be read";
        return modeResult;
    }

    auto tryDevice = [&](std::uint32_t behaviour) {
        gfx::PresentParameters params;
        params.windowed = true;
        // The trial runs in a window, so its back buffer takes the desktop's own format.
        params.backBufferFormat = desktop.format;
        params.swapEffect = gfx::SwapEffect::Discard;
        params.deviceWindow = window_.get();
        return gfx::Ref<gfx::Device>::Adopt(
            system->CreateDevice(0, gfx::DeviceType::Hardware, window_.get(), behaviour, &params));
    };
    // Hardware vertex processing is tried first and software only when that fails; the flag
    // records which of them gave the device.
    bool hardware = true;
    gfx::Ref<gfx::Device> device = tryDevice(gfx::kCreateHardwareVertexProcessing);
    if (!device) {
        hardware = false;
        device = tryDevice(gfx::kCreateSoftwareVertexProcessing);
    }
    if (!device) {
        probeFailure_ = "no device on the window: " + gfx::DeviceCreateFailure();
        return gfx::Result::Failed;
    }
    (void)device->GetDeviceCaps(&probe_.caps);
    probe_.hardwareVertexProcessing = hardware;
    return gfx::Result::Ok;
}

// ---------------------------------------------------------------------------------------------
// Device reset and the pending screen mode

bool CApplication::ResetDevice() {
    const auto& services = GetApplicationServices();
    ApplyWindowStyle();

    // Everything tied to the device is let go before the reset and rebuilt after it: the stage,
    // then the post effect, then the render targets. New device resources need a place on both
    // sides.
    resolver_.OnBeforeReset();
    if (PostEffectActive()) Call(services.postEffectDeviceLost);
    RenderTargetSet* set = GetRenderTargetSet();
    if (set != nullptr) ReleaseRenderTargets(*set);

    const bool windowed = GetScreenSettings().screenMode == kScreenModeWindow;
    if (services.resetGraphicsDevice == nullptr ||
        !services.resetGraphicsDevice(GetScreenWidth(), GetScreenHeight(), windowed)) {
        // Leaves with the render targets released and nothing rebuilt. ApplyScreenSettings answers
        // this with a second full pass at the default size.
        return false;
    }

    if (set != nullptr) (void)RecreateRenderTargets(*set);
    if (PostEffectActive()) Call(services.postEffectDeviceReset);
    Call(services.refreshViews);

    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device != nullptr) {
        Call(services.clearRenderTextures);
        // Render states do not survive a device reset, so the defaults are set again.
        device->SetDefaultRenderStates();
    }
    resolver_.OnAfterReset();
    // Left set, the mark would make the next ApplyPendingScreenMode rebuild the post effect a
    // second time.
    resolver_.ClearResetDone();
    return true;
}

void CApplication::ApplyPendingScreenMode() {
    // The mark is cleared only after the services have run, so a nested call from one of them
    // would still find it set; pendingModeRunning_ turns that call away.
    if (!resolver_.IsResetDone() || pendingModeRunning_) return;
    pendingModeRunning_ = true;
    const auto& services = GetApplicationServices();
    if (GetRenderTargetSet() != nullptr) {
        Call(services.clearRenderTextures);
        Call(services.restoreSavedRenderSurfaces);
    }
    if (PostEffectActive()) Call(services.postEffectDeviceReset);
    resolver_.ClearResetDone();
    ApplyCursorMode();
    pendingModeRunning_ = false;
}

// ---------------------------------------------------------------------------------------------
// The one application object

bool CreateApplication() {
    if (g_application == nullptr) {
        g_application = std::make_unique<CApplication>();
        // A failed start is remembered like a good one: another attempt needs DestroyApplication
        // first.
        g_applicationStarted = g_application->Init();
    }
    return g_applicationStarted;
}

CApplication* GetApplication() { return g_application.get(); }

bool AnotherInstanceRuns() { return g_application != nullptr && g_application->AnotherInstanceRunning(); }

// Gives a copy, which AppMain can still print after the application is destroyed.
std::string GetApplicationFailure() { return g_application != nullptr ? g_application->StartFailure() : std::string(); }

void DestroyApplication() {
    DropHeldCloseRequest();
    // Called before the reset because unique_ptr empties itself before it deletes: this way
    // GetApplication still finds the object while the window is being destroyed.
    if (g_application != nullptr) g_application->Shutdown();
    g_application.reset();
    g_applicationStarted = false;
}

void ApplyScreenSettings() {
    CApplication* application = GetApplication();
    if (application == nullptr) return;
    ScreenSettings& settings = GetScreenSettings();
    if (!application->ResetDevice()) {
        // The fallback changes the settings in memory only; the settings key keeps what
        // ReadScreenSettings wrote.
        settings.screenMode = kScreenModeWindow;
        settings.configuredWidth = settings.width = kScreenDefaultWidth;
        settings.configuredHeight = settings.height = kScreenDefaultHeight;
        (void)application->ResetDevice();
    }
    // Tested after the fallback, so a full-screen start whose reset failed gets the window
    // placement as well.
    if (settings.screenMode == kScreenModeWindow) application->ApplyWindowMode();
    application->ApplyCursorMode();
}

void ApplyPendingScreenMode() {
    if (CApplication* application = GetApplication()) application->ApplyPendingScreenMode();
}
