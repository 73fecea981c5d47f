/*
 * Holds one process-wide table of function pointers through which the frame step reaches the
 * window, the sound and the graphics device, beside a quit flag and a log of calls. The default
 * services note their name in the log, all but the device query, and then forward to the game's
 * own code; those that need a device do nothing without one. Installing a table replaces the whole
 * of it, and a reset restores the defaults together with the flag and the log.
 */
#include "app/frame_services.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "app/application.h"
#include "app/frame.h"
#include "engine/device/graphics_device.h"
#include "sound/engine/sound_device.h"
#include "sound/game_sound.h"

namespace frame_services {

// ---------------------------------------------------------------------------------------------
// The call log

namespace {

// Both fields are touched only with the lock held, so a call may be noted from another thread than
// the one that takes the log.
struct CallLog {
    std::mutex lock;
    bool running = false;
    std::vector<std::string> calls;
};

// Built at the first use, so a call noted during static initialisation still finds a constructed
// log.
CallLog& Log() {
    static CallLog log;
    return log;
}

}  // namespace

void StartFrameCallLog() {
    CallLog& log = Log();
    std::lock_guard guard(log.lock);
    log.running = true;
    log.calls.clear();
}

void StopFrameCallLog() {
    CallLog& log = Log();
    std::lock_guard guard(log.lock);
    log.running = false;
    log.calls.clear();
}

void RecordFrameCall(std::string_view name) {
    CallLog& log = Log();
    std::lock_guard guard(log.lock);
    if (log.running) log.calls.emplace_back(name);
}

std::vector<std::string> TakeFrameCallLog() {
    CallLog& log = Log();
    std::lock_guard guard(log.lock);
    // The exchange leaves an empty list and does not touch the running flag: after three noted
    // calls one take returns three names and the next returns none.
    return std::exchange(log.calls, {});
}

// ---------------------------------------------------------------------------------------------
// The quit flag

namespace {

// Set on the main thread; the file layer looks at it from the background jobs' thread too.
std::atomic<bool> g_quitRequested{false};

}  // namespace

void RequestQuit() { g_quitRequested = true; }
bool IsQuitRequested() { return g_quitRequested; }
void ClearQuitRequest() { g_quitRequested = false; }

// ---------------------------------------------------------------------------------------------
// The defaults

FrameServices DefaultFrameServices() {
    FrameServices s;
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    s.handleOneWindowMessage = [] {
        RecordFrameCall("window message");
        if (CApplication* application = GetApplication()) (void)application->HandleOneMessage();
    };
    s.attachFrameWindows = [](CFrame& frame) {
        RecordFrameCall("attach frame windows");
        frame.message.AttachToFrame();
    };
    s.detachFrameWindows = [](CFrame& frame) {
        RecordFrameCall("detach frame windows");
        frame.message.DetachFromFrame();
    };
    s.updateSound = [] {
        RecordFrameCall("sound");
        UpdateSound();
    };
    s.applyPendingScreenMode = [] {
        RecordFrameCall("screen mode");
        ApplyPendingScreenMode();
    };

    s.deviceExists = [] { return vhgl::GetGraphicsDevice() != nullptr; };
    s.beginScene = [](std::uint32_t flags, std::uint32_t color, float depth, std::uint32_t stencil) {
        RecordFrameCall("begin scene");
        vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
        // False stands both for no device and for a scene the device refused; the log has the
        // entry in either case, as it is written before the test.
        return device != nullptr && device->BeginScene(flags, color, depth, stencil);
    };
    s.endScene = [] {
        RecordFrameCall("end scene");
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) device->EndScene();
    };
    s.present = [] {
        RecordFrameCall("present");
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
            vhgl::CommitSoundAndPresent(device, nullptr, nullptr);
        }
    };
    s.setViewport = [](std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, float minZ,
                       float maxZ) {
        RecordFrameCall("viewport");
        if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
            device->SetViewport(x, y, width, height, minZ, maxZ);
        }
    };
    return s;
}

namespace {

FrameServices& Services() {
    static FrameServices services = DefaultFrameServices();
    return services;
}

}  // namespace

const FrameServices& GetFrameServices() { return Services(); }
// Copies into the same object, so a reference from GetFrameServices stays valid and sees the new
// pointers. A null in the given table replaces a default too; to change one call, start from
// DefaultFrameServices.
void InstallFrameServices(const FrameServices& services) { Services() = services; }

void ResetFrameServices() {
    Services() = DefaultFrameServices();
    g_quitRequested = false;
    StopFrameCallLog();
}

}  // namespace frame_services
