// The headless graphics back end: its configuration, the system object, device creation, the
// counting of objects, loss and reset, present, and the test-facing functions of gfx_headless.h.
#include "platform/headless/gfx_headless.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <unordered_set>

#include "platform/headless/gfx_headless_internal.h"

namespace platform::gfx {
namespace headless {

// The capabilities a Config starts from unless a test replaces them with SetCaps. The adapter
// number is left alone here: HeadlessSystem::GetDeviceCaps and the device's constructor and Reset
// write it, together with the device type, over whatever the configuration holds.
Caps DefaultCaps() {
    Caps caps;
    caps.deviceType = DeviceType::Hardware;
    caps.presentIntervals = kPresentIntervalImmediate | kPresentIntervalOne | kPresentIntervalTwo |
                            kPresentIntervalThree | kPresentIntervalFour;
    caps.cursorCaps = kCursorColor;
    caps.devCaps = kDevHardwareTransformAndLight | kDevPureDevice;
    caps.primitiveMiscCaps = kMiscIndependentWriteMasks | kMiscSeparateAlphaBlend;
    caps.textureCaps = kTextureCubeMap | kTextureVolumeMap | kTextureCubeMapPow2 | kTextureVolumeMapPow2;
    caps.maxTextureWidth = 8192;
    caps.maxTextureHeight = 8192;
    caps.maxVolumeExtent = 2048;
    caps.maxTextureAspectRatio = 8192;
    caps.maxAnisotropy = 16;
    caps.maxTextureBlendStages = 8;
    caps.maxSimultaneousTextures = 8;
    caps.maxUserClipPlanes = 6;
    caps.maxVertexBlendMatrices = 4;
    caps.maxVertexBlendMatrixIndex = 0;
    caps.maxPointSize = 256.0f;
    caps.maxPrimitiveCount = 0xFFFFFF;
    caps.maxVertexIndex = 0xFFFFFF;
    caps.maxStreams = 16;
    caps.maxStreamStride = 255;
    caps.maxInstanceCount = 0xFFFF;
    caps.vertexShaderVersion = VertexProgramVersion(3, 0);
    caps.maxVertexShaderConstants = 1024;  // the register map's whole float file
    caps.pixelShaderVersion = PixelProgramVersion(3, 0);
    caps.vertexShader20Caps = 1;
    caps.pixelShader20Caps = 1;
    caps.numSimultaneousRenderTargets = 4;
    caps.maxPixelShaderConstants = 224;
    return caps;
}

// Five sizes in two formats make ten modes, all at 60 Hz, with the five X8R8G8B8 ones first. The
// order matters: EnumAdapterMode counts its index along this list, and ModeFor takes the first
// match.
std::vector<DisplayMode> DefaultDisplayModes() {
    std::vector<DisplayMode> modes;
    const std::uint32_t sizes[][2] = {{1024, 768}, {1280, 720}, {1280, 1024}, {1600, 900}, {1920, 1080}};
    for (Format format : {Format::X8R8G8B8, Format::R5G6B5}) {
        for (const auto& size : sizes) modes.push_back(DisplayMode{size[0], size[1], 60, format});
    }
    return modes;
}

}  // namespace headless

namespace hl {
namespace {

// Sized from the last enumerator, so Cursor has to stay the last one of Failure: a value added
// behind it would index past the end of the failures array.
constexpr std::size_t kFailureCount = static_cast<std::size_t>(Failure::Cursor) + 1;

// The settings shared by the whole process, with mutex guarding the other three members. A device
// copies its part of config when it is made and again in Reset, so a later SetCaps does not reach
// a living device before its next successful Reset. failures and unsupported are looked up at the
// time of the call instead.
struct Global {
    std::mutex mutex;
    Config config;
    std::array<bool, kFailureCount> failures{};
    std::unordered_set<std::uint32_t> unsupported;
};

Global& TheGlobal() {
    static Global global;
    return global;
}

}  // namespace

// Returns a copy, so that a caller checks many fields against one consistent configuration without
// keeping the global lock, even while another thread changes the settings.
Config ConfigSnapshot() {
    Global& g = TheGlobal();
    std::lock_guard lock(g.mutex);
    return g.config;
}

// Takes the global lock itself, so the caller must not hold it. Reset calls this with the device's
// lock held, which fixes the order as device first, then global; code that holds the global lock
// must therefore not go on to lock a device.
bool Failing(Failure failure) {
    Global& g = TheGlobal();
    std::lock_guard lock(g.mutex);
    return g.failures[static_cast<std::size_t>(failure)];
}

// Only the refused formats are stored, so a format that no test has mentioned counts as supported,
// and clearing the set supports everything again.
bool FormatSupported(Format format) {
    Global& g = TheGlobal();
    std::lock_guard lock(g.mutex);
    return g.unsupported.count(static_cast<std::uint32_t>(format)) == 0;
}

bool IsRenderTargetFormat(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::A8B8G8R8:
        case Format::X8B8G8R8:
        case Format::A2B10G10R10:
        case Format::A2R10G10B10:
        case Format::G16R16:
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4:
        case Format::A16B16G16R16:
        case Format::R16F:
        case Format::G16R16F:
        case Format::A16B16G16R16F:
        case Format::R32F:
        case Format::G32R32F:
        case Format::A32B32G32R32F:
            return true;
        default:
            return false;
    }
}

// Each of these is also in IsRenderTargetFormat, which a back buffer needs because it is created
// with render-target usage and bound as target 0.
bool IsBackBufferFormat(Format format) {
    return format == Format::A8R8G8B8 || format == Format::X8R8G8B8 || format == Format::R5G6B5 ||
           format == Format::X1R5G5B5 || format == Format::A1R5G5B5 || format == Format::A2R10G10B10;
}

bool IsDisplayFormat(Format format) {
    return format == Format::X8R8G8B8 || format == Format::R5G6B5 || format == Format::X1R5G5B5 ||
           format == Format::A2R10G10B10;
}

namespace {

// The display format a back-buffer format is shown in.
Format DisplayFormatOf(Format format) {
    // A display mode has no alpha, so the two formats with an alpha twin are looked up as their X
    // form: an A8R8G8B8 back buffer is shown in an X8R8G8B8 mode. The rest, A2R10G10B10 included,
    // stand for themselves.
    if (format == Format::A8R8G8B8) return Format::X8R8G8B8;
    if (format == Format::A1R5G5B5) return Format::X1R5G5B5;
    return format;
}

// Quality 0 is the only level there is, matching the one level that CheckDeviceMultisampleType
// reports. With maxMultisample 4, a type whose value is 4 is offered and one whose value is 8 is
// not; NonMaskable has no sample count to compare and just needs a maximum of 2 or more.
bool MultisampleOffered(MultisampleType multisample, std::uint32_t quality, std::uint32_t maxMultisample) {
    if (multisample == MultisampleType::None) return quality == 0;
    if (quality != 0) return false;
    if (multisample == MultisampleType::NonMaskable) return maxMultisample >= 2;
    return static_cast<std::uint32_t>(multisample) <= maxMultisample;
}

// Fills and checks presentation parameters against the adapter.
Result CheckPresentParameters(PresentParameters* p, const Config& config) {
    const auto swap = static_cast<std::uint32_t>(p->swapEffect);
    if (swap < 1 || swap > 3) return Result::InvalidCall;
    // Zero asks for the default of one buffer. The callers pass in a copy of their parameters and
    // hand it back only later, so values filled in here do not reach the application when the
    // parameters are refused.
    if (p->backBufferCount == 0) p->backBufferCount = 1;
    if (p->backBufferCount > 3) return Result::InvalidCall;
    if (p->swapEffect == SwapEffect::Copy && p->backBufferCount != 1) return Result::InvalidCall;
    if ((p->flags & ~(kPresentFlagLockableBackBuffer | kPresentFlagDiscardDepthStencil)) != 0) return Result::InvalidCall;
    if (p->multisample != MultisampleType::None) {
        // Multisampling goes only with the Discard effect and a back buffer that cannot be locked.
        // Breaking that is an invalid call, while a sample count beyond the adapter's is merely
        // not available, so the two checks stay in this order.
        if (p->swapEffect != SwapEffect::Discard || (p->flags & kPresentFlagLockableBackBuffer) != 0) {
            return Result::InvalidCall;
        }
        if (!MultisampleOffered(p->multisample, p->multisampleQuality, config.maxMultisample)) {
            return Result::NotAvailable;
        }
    } else if (p->multisampleQuality != 0) {
        return Result::InvalidCall;
    }
    if (p->autoDepthStencil && (!IsDepthFormat(p->autoDepthStencilFormat) || !FormatSupported(p->autoDepthStencilFormat))) {
        return Result::InvalidCall;
    }
    const std::uint32_t interval = p->presentInterval;
    // Accepts a single interval bit: 4 & 3 is 0 and passes, 6 & 5 is 4 and is refused. The default
    // value is exempted by name, here and in the check against the capabilities.
    if (interval != kPresentIntervalDefault && (interval & (interval - 1)) != 0) return Result::InvalidCall;
    if (interval != kPresentIntervalDefault && (config.caps.presentIntervals & interval) == 0) return Result::InvalidCall;
    if (p->windowed) {
        // A windowed device may leave size and format open: 0 by 0 with a configured window of 800
        // by 600 becomes 800 by 600, and Unknown becomes the desktop's format. This has to come
        // before the format and size checks further down, which look at the filled-in values.
        if (p->backBufferWidth == 0) p->backBufferWidth = config.windowWidth;
        if (p->backBufferHeight == 0) p->backBufferHeight = config.windowHeight;
        if (p->backBufferFormat == Format::Unknown) p->backBufferFormat = config.desktopMode.format;
        if (p->fullScreenRefreshRate != 0) return Result::InvalidCall;
        if (interval != kPresentIntervalDefault && interval != kPresentIntervalOne &&
            interval != kPresentIntervalImmediate) {
            return Result::InvalidCall;
        }
        if (!IsBackBufferFormat(p->backBufferFormat) || !FormatSupported(p->backBufferFormat)) {
            return Result::NotAvailable;
        }
    } else {
        if (p->backBufferWidth == 0 || p->backBufferHeight == 0 || !IsBackBufferFormat(p->backBufferFormat)) {
            return Result::InvalidCall;
        }
        // Full screen needs an exact mode from the list, compared in the shown format. With the
        // default modes, 1280 by 720 in A8R8G8B8 matches the X8R8G8B8 mode; a refresh rate of 0
        // accepts whatever the mode has, 60 matches too, and 75 gives NotAvailable.
        const Format shown = DisplayFormatOf(p->backBufferFormat);
        const bool found = std::any_of(config.modes.begin(), config.modes.end(), [&](const DisplayMode& m) {
            return m.width == p->backBufferWidth && m.height == p->backBufferHeight && m.format == shown &&
                   (p->fullScreenRefreshRate == 0 || m.refreshRate == p->fullScreenRefreshRate);
        });
        if (!found || !FormatSupported(p->backBufferFormat)) return Result::NotAvailable;
    }
    // Back buffers share the limit of textures. An exact edge passes: with a maximum width of
    // 8192, a width of 8192 is accepted and 8193 is not.
    if (p->backBufferWidth > config.caps.maxTextureWidth || p->backBufferHeight > config.caps.maxTextureHeight) {
        return Result::NotAvailable;
    }
    return Result::Ok;
}

// Expects parameters that CheckPresentParameters has accepted. A full-screen refresh rate of 0 is
// replaced by that of the first matching mode, 60 with the default list; for parameters that match
// no mode it would stay 0.
DisplayMode ModeFor(const PresentParameters& p, const Config& config) {
    if (p.windowed) return config.desktopMode;
    std::uint32_t refresh = p.fullScreenRefreshRate;
    if (refresh == 0) {
        for (const DisplayMode& m : config.modes) {
            if (m.width == p.backBufferWidth && m.height == p.backBufferHeight &&
                m.format == DisplayFormatOf(p.backBufferFormat)) {
                refresh = m.refreshRate;
                break;
            }
        }
    }
    return DisplayMode{p.backBufferWidth, p.backBufferHeight, refresh, DisplayFormatOf(p.backBufferFormat)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Counting

std::uint32_t AddRefObject(ObjectBase* object) {
    // The count is kept on the owner, so references to all objects with the same owner add up in
    // one number, and the object lives as long as that owner does.
    std::lock_guard lock(object->device_->mutex_);
    return ++object->owner_->refs_;
}

std::uint32_t ReleaseObject(ObjectBase* object) {
    // Read before anything is released, because CollectLocked may delete the object, and the
    // device is still needed afterwards to decide whether it goes as well.
    DeviceImpl* device = object->device_;
    std::uint32_t left = 0;
    bool die = false;
    {
        std::lock_guard lock(device->mutex_);
        ObjectBase* top = object->owner_;
        assert(top->refs_ > 0 && "released more often than referenced");
        // The assertion is gone when NDEBUG is defined; this return then keeps the unsigned count
        // from wrapping from 0 to 4294967295.
        if (top->refs_ == 0) return 0;
        left = --top->refs_;
        if (left == 0) {
            device->CollectLocked(top);
            die = device->ShouldDieLocked();
        }
    }
    // Deleted only after the block has let go of the lock, since the mutex is a member of the
    // device and must not be destroyed while it is locked. Release follows the same pattern.
    if (die) delete device;
    return left;
}

// A hold is the device's own claim on an object it has bound, counted apart from refs_ so that
// binding does not change the number AddRef and Release report to the caller.
void DeviceImpl::HoldLocked(ObjectBase* object) { ++object->owner_->holds_; }

// May delete the object, so the caller must not use the pointer afterwards unless it knows of
// another hold or reference. DropBindingsLocked empties its slots with that in mind.
void DeviceImpl::UnholdLocked(ObjectBase* object) {
    ObjectBase* top = object->owner_;
    assert(top->holds_ > 0);
    --top->holds_;
    CollectLocked(top);
}

// Takes an owner and deletes it once nothing claims it. A texture with one reference and one hold
// survives its Release, at refs_ 0 and holds_ 1, and goes when it is unbound. Device-owned
// surfaces are spared at zero, as the device deletes them itself. The object leaves objects_
// before it is deleted, so that later walks over the set do not meet a dead pointer.
void DeviceImpl::CollectLocked(ObjectBase* object) {
    if (object->refs_ != 0 || object->holds_ != 0 || object->deviceOwned_) return;
    objects_.erase(object);
    ForgetLocked(object);
    delete object;
}

// The device outlives its last reference while a resource is left: the final ReleaseObject then
// deletes it. Back buffers and the automatic depth surface do not keep it alive, unless the caller
// still holds a reference to one of them.
bool DeviceImpl::ShouldDieLocked() const {
    if (refs_ != 0) return false;
    return std::all_of(objects_.begin(), objects_.end(),
                       [](const ObjectBase* o) { return o->deviceOwned_ && o->refs_ == 0; });
}

std::uint32_t DeviceImpl::AddRef() {
    std::lock_guard lock(mutex_);
    return ++refs_;
}

std::uint32_t DeviceImpl::Release() {
    std::uint32_t left = 0;
    bool die = false;
    {
        std::lock_guard lock(mutex_);
        assert(refs_ > 0 && "device released more often than referenced");
        if (refs_ == 0) return 0;
        left = --refs_;
        if (left == 0) {
            // Has to come before the question of dying: an object that only a binding keeps alive
            // is collected here, and left in objects_ it would make ShouldDieLocked answer false.
            // The bindings also go when the device itself stays on for other resources.
            DropBindingsLocked();
            die = ShouldDieLocked();
        }
    }
    if (die) delete this;
    return left;
}

// ---------------------------------------------------------------------------------------------
// Life of the device

DeviceImpl::DeviceImpl(std::uint32_t adapter, DeviceType type, std::uint32_t behaviour, const Config& config,
                       const PresentParameters& params)
    : adapter_(adapter),
      type_(type),
      behaviour_(behaviour),
      caps_(config.caps),
      displayMode_(ModeFor(params, config)),
      pitchAlignment_(config.pitchAlignment),
      windowWidth_(config.windowWidth),
      windowHeight_(config.windowHeight),
      params_(params) {
    // Taken over once, when the device is made. SetCallLogForNewDevices therefore leaves living
    // devices alone, and SetCallLogEnabled changes a single one.
    logEnabled_ = config.logCalls;
    caps_.adapter = adapter;
    caps_.deviceType = type;
}

DeviceImpl::~DeviceImpl() {
    // Deletes directly instead of through CollectLocked, which would pass over the device-owned
    // surfaces. When Release or ReleaseObject gets here, those are the only objects left.
    for (ObjectBase* object : objects_) delete object;
    objects_.clear();
}

bool DeviceImpl::Init() {
    std::lock_guard lock(mutex_);
    // The state comes first because BuildBackBuffersLocked writes the viewport and the scissor
    // into state_, and ResetStateLocked replaces state_ as a whole.
    ResetStateLocked();
    return BuildBackBuffersLocked();
}

bool DeviceImpl::BuildBackBuffersLocked() {
    const bool lockable = (params_.flags & kPresentFlagLockableBackBuffer) != 0;
    for (std::uint32_t i = 0; i < params_.backBufferCount; ++i) {
        SurfaceImpl* surface =
            NewStandaloneSurfaceLocked(params_.backBufferWidth, params_.backBufferHeight, params_.backBufferFormat,
                                       kUsageRenderTarget, Pool::Default, params_.multisample,
                                       params_.multisampleQuality, lockable);
        if (surface == nullptr) return false;
        // Owned by the device and at zero references, a back buffer neither blocks Reset nor keeps
        // the device alive. GetBackBuffer raises the count to 1, and the matching Release brings
        // it back to 0 without deleting the surface.
        surface->deviceOwned_ = true;
        surface->refs_ = 0;
        backBuffers_.push_back(surface);
    }
    if (params_.autoDepthStencil) {
        autoDepth_ = NewStandaloneSurfaceLocked(params_.backBufferWidth, params_.backBufferHeight,
                                                params_.autoDepthStencilFormat, kUsageDepthStencil, Pool::Default,
                                                params_.multisample, params_.multisampleQuality, false);
        if (autoDepth_ == nullptr) return false;
        autoDepth_->deviceOwned_ = true;
        autoDepth_->refs_ = 0;
    }
    // The new device or the finished Reset starts with back buffer 0 as its target, held like any
    // other binding. The slots must be empty at this point, since a hold on an earlier target
    // would be overwritten and not given back.
    renderTargets_[0] = backBuffers_[0];
    HoldLocked(backBuffers_[0]);
    if (autoDepth_ != nullptr) {
        depthSurface_ = autoDepth_;
        HoldLocked(autoDepth_);
    }
    state_.viewport = Viewport{0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
    state_.scissor = Rect{0, 0, static_cast<std::int32_t>(params_.backBufferWidth),
                          static_cast<std::int32_t>(params_.backBufferHeight)};
    return true;
}

// The bindings must be dropped before this: the surfaces are deleted whatever their holds_, and a
// slot that still named one would make a later UnholdLocked write to freed memory. Reset keeps
// that order and refuses to run while a caller has a reference to one of them.
void DeviceImpl::DestroyBackBuffersLocked() {
    for (SurfaceImpl* surface : backBuffers_) {
        objects_.erase(surface);
        ForgetLocked(surface);
        delete surface;
    }
    backBuffers_.clear();
    if (autoDepth_ != nullptr) {
        objects_.erase(autoDepth_);
        ForgetLocked(autoDepth_);
        delete autoDepth_;
        autoDepth_ = nullptr;
    }
}

void DeviceImpl::ResetStateLocked() {
    // Built aside and moved in at the end, so that no value set by the application survives. It
    // reads params_, caps_ and behaviour_, which have to be up to date before the call.
    DeviceState fresh;
    for (std::uint32_t id = 0; id < kRenderStateIdCount; ++id) {
        if (IsKnownRenderState(id)) {
            // The default depends on whether the device has an automatic depth surface, so the
            // same state can start with another value after a Reset that changes that parameter.
            fresh.renderStates[id] = DefaultRenderStateValue(static_cast<RenderState>(id), params_.autoDepthStencil);
        }
    }
    for (auto& sampler : fresh.samplerStates) {
        for (std::uint32_t id = 1; id < kSamplerStateIdCount; ++id) {
            sampler[id] = DefaultSamplerStateValue(static_cast<SamplerState>(id));
        }
    }
    for (std::uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        for (std::uint32_t id = 0; id < kStageStateIdCount; ++id) {
            if (IsKnownStageState(id)) {
                fresh.stageStates[stage][id] = DefaultStageStateValue(stage, static_cast<StageState>(id));
            }
        }
    }
    fresh.textureTransforms.fill(IdentityMatrix());
    fresh.viewport = Viewport{0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
    fresh.scissor = Rect{0, 0, static_cast<std::int32_t>(params_.backBufferWidth),
                         static_cast<std::int32_t>(params_.backBufferHeight)};
    fresh.softwareVertexProcessing = (behaviour_ & kCreateSoftwareVertexProcessing) != 0;
    // A float register has four components: with the default capabilities that makes 1024 * 4 =
    // 4096 floats for vertex shaders and 224 * 4 = 896 for pixel shaders. The sizes follow caps_,
    // so a Reset under changed capabilities resizes them.
    fresh.vsFloat.assign(static_cast<std::size_t>(caps_.maxVertexShaderConstants) * 4, 0.0f);
    fresh.vsInt.assign(16 * 4, 0);
    fresh.vsBool.assign(16, 0);
    fresh.psFloat.assign(static_cast<std::size_t>(caps_.maxPixelShaderConstants) * 4, 0.0f);
    fresh.psInt.assign(16 * 4, 0);
    fresh.psBool.assign(16, 0);
    state_ = std::move(fresh);
}

void DeviceImpl::DropBindingsLocked() {
    for (SurfaceImpl*& target : renderTargets_) {
        // The slot is emptied before the hold is given up, because UnholdLocked may delete the
        // surface, and no slot should then still name it. An object bound in several slots has a
        // hold for each and goes with the last one.
        if (target != nullptr) UnholdLocked(std::exchange(target, nullptr));
    }
    if (depthSurface_ != nullptr) UnholdLocked(std::exchange(depthSurface_, nullptr));
    for (std::uint32_t i = 0; i < kMaxSamplers; ++i) {
        textureInterfaces_[i] = nullptr;
        if (textures_[i] != nullptr) UnholdLocked(std::exchange(textures_[i], nullptr));
    }
    for (StreamBinding& stream : streams_) {
        if (stream.buffer != nullptr) UnholdLocked(stream.buffer);
        stream = StreamBinding{};
    }
    if (indices_ != nullptr) UnholdLocked(std::exchange(indices_, nullptr));
    if (declaration_ != nullptr) UnholdLocked(std::exchange(declaration_, nullptr));
    if (vertexShader_ != nullptr) UnholdLocked(std::exchange(vertexShader_, nullptr));
    if (pixelShader_ != nullptr) UnholdLocked(std::exchange(pixelShader_, nullptr));
}

// Refused calls are recorded as well, with their result. The object is kept as a bare address for
// comparing and is not held, so it may have been deleted by the time a test reads the record. The
// list grows until ClearCalls.
void DeviceImpl::LogLocked(CallKind kind, Result result, const void* object, std::uint32_t a0, std::uint32_t a1,
                           std::uint32_t a2, std::uint32_t a3, std::uint32_t a4, std::uint32_t a5) {
    if (!logEnabled_) return;
    CallRecord record;
    record.kind = kind;
    record.result = result;
    record.object = object;
    record.args[0] = a0;
    record.args[1] = a1;
    record.args[2] = a2;
    record.args[3] = a3;
    record.args[4] = a4;
    record.args[5] = a5;
    calls_.push_back(record);
}

// ---------------------------------------------------------------------------------------------
// Loss, reset, present

void DeviceImpl::LoseLocked() {
    loss_ = LossState::Lost;
    for (ObjectBase* object : objects_) {
        // Loss reaches only resources in the default pool; those in other pools keep their
        // contents usable through it. The mark stays until a Reset succeeds.
        if (object->pool_ == Pool::Default && object->kind_ != ObjectKind::Other) object->lost_ = true;
    }
}

void DeviceImpl::MakeResettableLocked() {
    // Moves only from Lost to NotReset, so calling it on a working device changes nothing. A test
    // goes from LoseDevice through MakeResettable to Reset; without the middle step Reset answers
    // DeviceLost.
    if (loss_ == LossState::Lost) loss_ = LossState::NotReset;
}

Result DeviceImpl::TestCooperativeLevel() {
    std::lock_guard lock(mutex_);
    switch (loss_) {
        case LossState::Ok:
            return Result::Ok;
        case LossState::Lost:
            return Result::DeviceLost;
        case LossState::NotReset:
            break;
    }
    return Result::DeviceNotReset;
}

Result DeviceImpl::Reset(PresentParameters* params) {
    // Taken before the device's lock, and the one copy serves the whole call, so the parameters
    // are checked against the same settings the device then adopts.
    const Config config = ConfigSnapshot();
    std::lock_guard lock(mutex_);
    if (params == nullptr) {
        LogLocked(CallKind::Reset, Result::InvalidCall, nullptr);
        return Result::InvalidCall;
    }
    const auto log = [&](Result result) {
        LogLocked(CallKind::Reset, result, nullptr, params->backBufferWidth, params->backBufferHeight,
                  static_cast<std::uint32_t>(params->backBufferFormat), params->windowed ? 1 : 0);
        return result;
    };
    if (loss_ == LossState::Lost) return log(Result::DeviceLost);
    PresentParameters wanted = *params;
    Result result = CheckPresentParameters(&wanted, config);
    if (Succeeded(result)) {
        // A default-pool object the caller still references blocks the reset, and so does a back
        // buffer from GetBackBuffer that was not released. One that is merely bound, with refs_ at
        // 0, does not, because the bindings are dropped below.
        const bool held = std::any_of(objects_.begin(), objects_.end(), [](const ObjectBase* o) {
            return o->pool_ == Pool::Default && o->kind_ != ObjectKind::Other && o->refs_ > 0;
        });
        if (held) result = Result::InvalidCall;
    }
    if (Succeeded(result) && Failing(Failure::Reset)) result = Result::Failed;
    if (!Succeeded(result)) {
        // A failed reset costs even a working device its default-pool contents. LoseLocked marks
        // them and sets Lost; the next line turns that into NotReset, so that the caller may try
        // Reset again at once with other parameters.
        LoseLocked();
        loss_ = LossState::NotReset;
        return log(result);
    }

    inScene_ = false;
    // Bindings go first, while the surfaces they hold still exist, then the surfaces themselves.
    // The new caps_ and params_ must be stored before ResetStateLocked and BuildBackBuffersLocked,
    // which take their sizes from them.
    DropBindingsLocked();
    DestroyBackBuffersLocked();
    caps_ = config.caps;
    caps_.adapter = adapter_;
    caps_.deviceType = type_;
    pitchAlignment_ = config.pitchAlignment;
    windowWidth_ = config.windowWidth;
    windowHeight_ = config.windowHeight;
    displayMode_ = ModeFor(wanted, config);
    params_ = wanted;
    *params = wanted;
    for (ObjectBase* object : objects_) object->lost_ = false;
    ResetStateLocked();
    if (!BuildBackBuffersLocked()) {
        // By now the old surfaces are gone and the new parameters are stored, also in the caller's
        // structure, so there is no way back: the device waits for another Reset.
        LoseLocked();
        loss_ = LossState::NotReset;
        return log(Result::OutOfVideoMemory);
    }
    loss_ = LossState::Ok;
    ++stats_.resets;
    return log(Result::Ok);
}

Result DeviceImpl::Present(const Rect* source, const Rect* dest, Window* destWindow) {
    (void)destWindow;
    std::lock_guard lock(mutex_);
    const auto log = [&](Result result) {
        LogLocked(CallKind::Present, result, nullptr, params_.presentInterval);
        return result;
    };
    if (inScene_) return log(Result::InvalidCall);
    // Part of a buffer can be presented only with the Copy effect; with the others even a
    // rectangle covering the whole buffer is refused.
    if ((source != nullptr || dest != nullptr) && params_.swapEffect != SwapEffect::Copy) {
        return log(Result::InvalidCall);
    }
    if (source != nullptr) {
        // The signs are checked before the casts, where -1 would turn into 4294967295. The right
        // and bottom edges are exclusive: with a buffer 1280 wide, a right edge of 1280 passes and
        // 1281 does not. An empty rectangle, with left equal to right, is accepted.
        if (source->left < 0 || source->top < 0 || source->left > source->right || source->top > source->bottom ||
            static_cast<std::uint32_t>(source->right) > params_.backBufferWidth ||
            static_cast<std::uint32_t>(source->bottom) > params_.backBufferHeight) {
            return log(Result::InvalidCall);
        }
    }
    // Comes after the argument checks, so a wrong call is reported as such even on a lost device.
    // Lost and NotReset both read as DeviceLost here; TestCooperativeLevel tells them apart.
    if (loss_ != LossState::Ok) return log(Result::DeviceLost);
    PresentLocked(source, dest);
    ++stats_.presents;
    stats_.lastPresentInterval = params_.presentInterval;
    return log(Result::Ok);
}

Result DeviceImpl::GetDisplayMode(DisplayMode* mode) const {
    if (mode == nullptr) return Result::InvalidCall;
    if (Failing(Failure::DisplayMode)) return Result::Failed;
    std::lock_guard lock(mutex_);
    *mode = displayMode_;
    return Result::Ok;
}

Result DeviceImpl::GetDeviceCaps(Caps* caps) const {
    if (caps == nullptr) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    *caps = caps_;
    return Result::Ok;
}

Result DeviceImpl::GetPresentParameters(PresentParameters* params) const {
    if (params == nullptr) return Result::InvalidCall;
    std::lock_guard lock(mutex_);
    *params = params_;
    return Result::Ok;
}

Surface* DeviceImpl::GetBackBuffer(std::uint32_t index) {
    std::lock_guard lock(mutex_);
    if (index >= backBuffers_.size()) return nullptr;
    // The reference belongs to the caller, who has to release it before the next Reset. An index
    // past the last buffer gives null and counts nothing.
    ++backBuffers_[index]->refs_;
    return backBuffers_[index];
}

// ---------------------------------------------------------------------------------------------
// The system object

namespace {

// Answers the adapter queries from a fresh snapshot of the configuration each time, so a changed
// setting shows at once in an existing system. It starts with one reference, the creator's, and
// deletes itself when the last is released.
class HeadlessSystem final : public System {
public:
    explicit HeadlessSystem(DeviceMaker maker) : maker_(maker) {}

    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        // Decides by the result of its own atomic decrement. Reading refs_ again could see another
        // thread's release, or an object already deleted.
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    std::uint32_t AdapterCount() const override { return ConfigSnapshot().adapterCount; }

    Result GetAdapterDisplayMode(std::uint32_t adapter, DisplayMode* mode) const override {
        const Config config = ConfigSnapshot();
        if (mode == nullptr || adapter >= config.adapterCount) return Result::InvalidCall;
        if (Failing(Failure::DisplayMode)) return Result::Failed;
        *mode = config.desktopMode;
        return Result::Ok;
    }

    std::uint32_t AdapterModeCount(std::uint32_t adapter, Format format) const override {
        const Config config = ConfigSnapshot();
        if (adapter >= config.adapterCount) return 0;
        return static_cast<std::uint32_t>(std::count_if(config.modes.begin(), config.modes.end(),
                                                        [&](const DisplayMode& m) { return m.format == format; }));
    }

    Result EnumAdapterMode(std::uint32_t adapter, Format format, std::uint32_t index,
                           DisplayMode* mode) const override {
        const Config config = ConfigSnapshot();
        if (mode == nullptr || adapter >= config.adapterCount) return Result::InvalidCall;
        // The index counts only modes of the asked format. With the default list, R5G6B5 and index
        // 1 pass over the five X8R8G8B8 modes, count down at 1024 by 768 and return 1280 by 720.
        // An index past the last match falls out of the loop as InvalidCall.
        for (const DisplayMode& m : config.modes) {
            if (m.format != format) continue;
            if (index == 0) {
                *mode = m;
                return Result::Ok;
            }
            --index;
        }
        return Result::InvalidCall;
    }

    Result GetDeviceCaps(std::uint32_t adapter, DeviceType type, Caps* caps) const override {
        const Config config = ConfigSnapshot();
        if (caps == nullptr || adapter >= config.adapterCount) return Result::InvalidCall;
        if (type != DeviceType::Hardware) return Result::NotAvailable;
        *caps = config.caps;
        caps->adapter = adapter;
        caps->deviceType = type;
        return Result::Ok;
    }

    Result CheckDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat, std::uint32_t usage,
                             ResourceType resource, Format format) const override {
        const Config config = ConfigSnapshot();
        if (adapter >= config.adapterCount) return Result::InvalidCall;
        constexpr std::uint32_t kKnown = kUsageRenderTarget | kUsageDepthStencil | kUsageDynamic |
                                         kUsageAutoGenMipmap | kUsageQuerySrgbRead | kUsageQuerySrgbWrite;
        // Unknown usage bits are an error of the call, whereas the refusals below mean a proper
        // question answered with no.
        if ((usage & ~kKnown) != 0) return Result::InvalidCall;
        if (type != DeviceType::Hardware || !IsDisplayFormat(adapterFormat)) return Result::NotAvailable;
        if (format == Format::Unknown || !FormatSupported(format) || !FormatSupported(adapterFormat)) {
            return Result::NotAvailable;
        }
        const bool surfaceLike = resource == ResourceType::Surface || resource == ResourceType::Texture ||
                                 resource == ResourceType::CubeTexture;
        if (resource == ResourceType::VertexBuffer || resource == ResourceType::IndexBuffer ||
            resource == ResourceType::Volume) {
            return Result::NotAvailable;
        }
        // Depth formats and depth usage go together: either without the other is refused, so a
        // depth texture has to be asked for with kUsageDepthStencil. Cube and volume textures
        // cannot have it.
        if ((usage & kUsageDepthStencil) != 0) {
            if (!IsDepthFormat(format) || !surfaceLike || resource == ResourceType::CubeTexture) {
                return Result::NotAvailable;
            }
        } else if (IsDepthFormat(format)) {
            return Result::NotAvailable;
        }
        if ((usage & kUsageRenderTarget) != 0 && (!IsRenderTargetFormat(format) || !surfaceLike)) {
            return Result::NotAvailable;
        }
        const bool eightBit = format == Format::A8R8G8B8 || format == Format::X8R8G8B8 ||
                              format == Format::A8B8G8R8 || format == Format::X8B8G8R8;
        // Reading with sRGB conversion is offered for block-compressed formats too, but writing is
        // not, since those cannot be rendered to.
        if ((usage & kUsageQuerySrgbRead) != 0 && !eightBit && !IsBlockCompressed(format)) return Result::NotAvailable;
        if ((usage & kUsageQuerySrgbWrite) != 0 && !eightBit) return Result::NotAvailable;
        return Result::Ok;
    }

    Result CheckDeviceMultisampleType(std::uint32_t adapter, DeviceType type, Format format, bool windowed,
                                      MultisampleType multisample, std::uint32_t* qualityLevels) const override {
        (void)windowed;
        const Config config = ConfigSnapshot();
        // Cleared before the first check, so that a refusal leaves 0 levels and not an old value.
        // Success reports 1, which means that quality 0 is the only valid choice.
        if (qualityLevels != nullptr) *qualityLevels = 0;
        if (adapter >= config.adapterCount) return Result::InvalidCall;
        if (type != DeviceType::Hardware || !FormatSupported(format)) return Result::NotAvailable;
        if (!IsRenderTargetFormat(format) && !IsDepthFormat(format)) return Result::NotAvailable;
        if (!MultisampleOffered(multisample, 0, config.maxMultisample)) return Result::NotAvailable;
        if (qualityLevels != nullptr) *qualityLevels = 1;
        return Result::Ok;
    }

    Device* CreateDevice(std::uint32_t adapter, DeviceType type, Window* focusWindow, std::uint32_t behaviour,
                         PresentParameters* params) override {
        // Drops the reason of an earlier attempt on this thread, so that after a success
        // DeviceCreateFailure does not return an outdated one.
        SetDeviceCreateFailure({});
        const auto refuse = [](const char* why) -> Device* {
            SetDeviceCreateFailure(why);
            return nullptr;
        };
        const Config config = ConfigSnapshot();
        if (params == nullptr || adapter >= config.adapterCount || type != DeviceType::Hardware) {
            return refuse("no such adapter or device type");
        }
        if (Failing(Failure::CreateDevice)) return refuse("the device was made to fail");
        constexpr std::uint32_t kProcessing =
            kCreateSoftwareVertexProcessing | kCreateHardwareVertexProcessing | kCreateMixedVertexProcessing;
        const std::uint32_t processing = behaviour & kProcessing;
        // Comparing the masked bits with each single flag refuses both none of them and a
        // combination of two.
        if (processing != kCreateSoftwareVertexProcessing && processing != kCreateHardwareVertexProcessing &&
            processing != kCreateMixedVertexProcessing) {
            return refuse("no single kind of vertex processing asked for");
        }
        if ((behaviour & ~(kProcessing | kCreateFpuPreserve | kCreateMultithreaded | kCreatePureDevice)) != 0) {
            return refuse("unknown creation flags");
        }
        // Mixed processing needs the hardware too, so only the pure software kind gets past these
        // conditions untested.
        if (processing != kCreateSoftwareVertexProcessing) {
            if ((config.caps.devCaps & kDevHardwareTransformAndLight) == 0 ||
                Failing(Failure::HardwareVertexProcessing)) {
                return refuse("no hardware vertex processing");
            }
        }
        // A pure device goes with hardware processing alone; mixed processing is refused here even
        // when the adapter offers pure devices.
        if ((behaviour & kCreatePureDevice) != 0 &&
            (processing != kCreateHardwareVertexProcessing || (config.caps.devCaps & kDevPureDevice) == 0)) {
            return refuse("no pure device");
        }
        PresentParameters wanted = *params;
        if (!Succeeded(CheckPresentParameters(&wanted, config))) return refuse("the presentation parameters are refused");
        // The maker lets another back end supply its own kind of DeviceImpl; without one the plain
        // device is made. Either gets the filled-in copy of the parameters, and Init is called
        // here afterwards, so a maker must not call it itself.
        DeviceImpl* device = maker_ != nullptr ? maker_(adapter, type, behaviour, config, wanted, focusWindow)
                                               : new DeviceImpl(adapter, type, behaviour, config, wanted);
        if (device == nullptr) {
            // A maker that has already given its own reason keeps it; the general one fills in
            // only when there is none.
            if (DeviceCreateFailure().empty()) SetDeviceCreateFailure("the driver makes no device");
            return nullptr;
        }
        if (!device->Init()) {
            // Gives up the new device, with the back buffers it may already have. The caller's
            // parameters are still as they were, because they are written only after Init has
            // succeeded.
            device->Release();
            return refuse("the new device does not start");
        }
        *params = wanted;
        return device;
    }

private:
    DeviceMaker maker_;
    std::atomic<std::uint32_t> refs_{1};
};

// Gives null for a null pointer and for a device of another class, which the test functions below
// treat as nothing to do. The const is cast away because even the reading functions have to lock
// the device's mutex.
DeviceImpl* AsImpl(const Device* device) { return dynamic_cast<DeviceImpl*>(const_cast<Device*>(device)); }

SurfaceImpl* AsSurface(Surface* surface) { return dynamic_cast<SurfaceImpl*>(surface); }

}  // namespace

System* NewSystem(DeviceMaker maker) { return new HeadlessSystem(maker); }

namespace {
// One for each thread, so devices made at the same time do not mix up their reasons; the reason
// must be asked for on the thread that called CreateDevice.
thread_local std::string t_deviceCreateFailure;
}  // namespace

void SetDeviceCreateFailure(std::string why) { t_deviceCreateFailure = std::move(why); }

}  // namespace hl

std::string DeviceCreateFailure() { return hl::t_deviceCreateFailure; }

System* CreateHeadlessSystem() {
    if (hl::Failing(headless::Failure::CreateSystem)) return nullptr;
    return hl::NewSystem(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The test-facing functions

namespace headless {

// Devices that already exist keep the values they copied, but the cleared failures and formats
// count for them from their next call on.
void ResetConfig() {
    hl::Global& g = hl::TheGlobal();
    std::lock_guard lock(g.mutex);
    g.config = Config{};
    g.failures.fill(false);
    g.unsupported.clear();
}

Config GetConfig() { return hl::ConfigSnapshot(); }

// Replaces the whole configuration, including what SetCaps, SetDisplayModes and the other single
// setters changed before. Failures and unsupported formats are stored outside it and stay as they
// are.
void SetConfig(const Config& config) {
    hl::Global& g = hl::TheGlobal();
    std::lock_guard lock(g.mutex);
    g.config = config;
}

void SetCaps(const Caps& caps) {
    hl::Global& g = hl::TheGlobal();
    std::lock_guard lock(g.mutex);
    g.config.caps = caps;
}

void SetDisplayModes(const std::vector<DisplayMode>& modes) {
    hl::Global& g = hl::TheGlobal();
    std::lock_guard lock(g.mutex);
    g.config.modes = modes;
}

void SetDesktopMode(const DisplayMode& mode) {
    hl::Global& g = hl::TheGlobal();
    std::lock_guard lock(g.mutex);
    g.config.desktopMode = mode;
}

void SetCallLogForNewDevices(bool on) {
    hl::Global& g = hl::TheGlobal();
    std::lock_guard lock(g.mutex);
    g.config.logCalls = on;
}

void SetFormatSupported(Format format, bool supported) {
    hl::Global& g = hl::TheGlobal();
    std::lock_guard lock(g.mutex);
    if (supported) {
        g.unsupported.erase(static_cast<std::uint32_t>(format));
    } else {
        g.unsupported.insert(static_cast<std::uint32_t>(format));
    }
}

void SetFailure(Failure failure, bool on) {
    hl::Global& g = hl::TheGlobal();
    std::lock_guard lock(g.mutex);
    g.failures[static_cast<std::size_t>(failure)] = on;
}

bool IsHeadlessDevice(const Device* device) { return device != nullptr && hl::AsImpl(device) != nullptr; }

void LoseDevice(Device* device) {
    if (hl::DeviceImpl* d = hl::AsImpl(device)) {
        // LoseLocked walks the device's objects, which another thread could otherwise be creating
        // or releasing meanwhile.
        std::lock_guard lock(d->mutex_);
        d->LoseLocked();
    }
}

void MakeResettable(Device* device) {
    if (hl::DeviceImpl* d = hl::AsImpl(device)) {
        std::lock_guard lock(d->mutex_);
        d->MakeResettableLocked();
    }
}

std::vector<CallRecord> Calls(const Device* device) {
    hl::DeviceImpl* d = hl::AsImpl(device);
    if (d == nullptr) return {};
    std::lock_guard lock(d->mutex_);
    // The return value is copied while the lock is held, so the caller's list stays as it is when
    // the device records more.
    return d->calls_;
}

std::size_t CallCount(const Device* device, CallKind kind) {
    hl::DeviceImpl* d = hl::AsImpl(device);
    if (d == nullptr) return 0;
    std::lock_guard lock(d->mutex_);
    return static_cast<std::size_t>(
        std::count_if(d->calls_.begin(), d->calls_.end(), [kind](const CallRecord& r) { return r.kind == kind; }));
}

void ClearCalls(Device* device) {
    if (hl::DeviceImpl* d = hl::AsImpl(device)) {
        std::lock_guard lock(d->mutex_);
        d->calls_.clear();
    }
}

void SetCallLogEnabled(Device* device, bool enabled) {
    if (hl::DeviceImpl* d = hl::AsImpl(device)) {
        std::lock_guard lock(d->mutex_);
        d->logEnabled_ = enabled;
    }
}

Stats GetStats(const Device* device) {
    hl::DeviceImpl* d = hl::AsImpl(device);
    if (d == nullptr) return {};
    std::lock_guard lock(d->mutex_);
    return d->stats_;
}

std::uint32_t LiveResourceCount(const Device* device, Pool pool) {
    hl::DeviceImpl* d = hl::AsImpl(device);
    if (d == nullptr) return 0;
    std::lock_guard lock(d->mutex_);
    // Counts what callers still reference, which makes it a test for leaks: an object that was
    // released but is still bound has refs_ 0 and is left out, and so are back buffers nobody has
    // asked for.
    return static_cast<std::uint32_t>(std::count_if(d->objects_.begin(), d->objects_.end(), [pool](const hl::ObjectBase* o) {
        return o->kind_ != hl::ObjectKind::Other && o->pool_ == pool && o->refs_ > 0;
    }));
}

std::uint64_t HostPixelBytes(const Device* device, Pool pool) {
    hl::DeviceImpl* d = hl::AsImpl(device);
    if (d == nullptr) return 0;
    std::lock_guard lock(d->mutex_);
    std::uint64_t bytes = 0;
    // Adds up the bytes that are really allocated and not what the dimensions would need. Unlike
    // LiveResourceCount it ignores the references, so back buffers and objects that are only bound
    // are included.
    const auto add = [&bytes](const std::vector<hl::Level>& levels) {
        for (const hl::Level& level : levels) bytes += level.bytes.size();
    };
    for (const hl::ObjectBase* o : d->objects_) {
        if (o->pool_ != pool) continue;
        switch (o->kind_) {
            case hl::ObjectKind::Surface: bytes += static_cast<const hl::SurfaceImpl*>(o)->own_.bytes.size(); break;
            case hl::ObjectKind::Texture: add(static_cast<const hl::TextureImpl*>(o)->levels_); break;
            case hl::ObjectKind::CubeTexture: add(static_cast<const hl::CubeTextureImpl*>(o)->levels_); break;
            case hl::ObjectKind::VolumeTexture: add(static_cast<const hl::VolumeTextureImpl*>(o)->levels_); break;
            default: break;
        }
    }
    return bytes;
}

CursorState GetCursor(const Device* device) {
    hl::DeviceImpl* d = hl::AsImpl(device);
    if (d == nullptr) return {};
    std::lock_guard lock(d->mutex_);
    return d->cursor_;
}

namespace {

// The texel's bytes of a surface, or null when (x, y) is outside; under the device's lock.
const std::uint8_t* TexelLocked(const hl::SurfaceImpl* s, std::uint32_t x, std::uint32_t y) {
    hl::Level& level = *s->level_;
    // MakePixels comes before any use of level.bytes, and when it fails the texel reads as
    // missing, just like one outside the surface.
    if (x >= level.width || y >= level.height || !hl::MakePixels(&level)) return nullptr;
    if (IsBlockCompressed(s->format_)) {
        // Gives the start of the 4 by 4 block the texel lies in. For (6, 5) that is one pitch
        // down, as 5 / 4 is 1, and the bytes of four texels in, as 6 / 4 * 4 is 4: the second
        // block of the second row.
        return level.bytes.data() + static_cast<std::size_t>(y / 4) * level.pitch + FormatRowBytes(s->format_, x / 4 * 4);
    }
    return level.bytes.data() + static_cast<std::size_t>(y) * level.pitch + FormatRowBytes(s->format_, x);
}

}  // namespace

bool ReadColor(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    hl::SurfaceImpl* s = hl::AsSurface(surface);
    // Formats that do not store one colour per texel are turned away before locking; a remaining
    // format that DecodeColor cannot read also ends in false.
    if (s == nullptr || argb == nullptr || IsBlockCompressed(s->format_) || IsDepthFormat(s->format_)) return false;
    std::lock_guard lock(s->device_->mutex_);
    const std::uint8_t* texel = TexelLocked(s, x, y);
    return texel != nullptr && hl::DecodeColor(s->format_, texel, argb);
}

bool ReadDepth(Surface* surface, std::uint32_t x, std::uint32_t y, float* depth) {
    hl::SurfaceImpl* s = hl::AsSurface(surface);
    if (s == nullptr || depth == nullptr || !IsDepthFormat(s->format_)) return false;
    std::lock_guard lock(s->device_->mutex_);
    const std::uint8_t* texel = TexelLocked(s, x, y);
    if (texel == nullptr) return false;
    *depth = hl::DecodeDepth(s->format_, texel);
    return true;
}

bool ReadStencil(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* stencil) {
    hl::SurfaceImpl* s = hl::AsSurface(surface);
    // Stricter than ReadDepth: a depth format without stencil bits is refused.
    if (s == nullptr || stencil == nullptr || !HasStencil(s->format_)) return false;
    std::lock_guard lock(s->device_->mutex_);
    const std::uint8_t* texel = TexelLocked(s, x, y);
    if (texel == nullptr) return false;
    *stencil = hl::DecodeStencil(s->format_, texel);
    return true;
}

bool ReadTexelBytes(Surface* surface, std::uint32_t x, std::uint32_t y, void* out, std::size_t size) {
    hl::SurfaceImpl* s = hl::AsSurface(surface);
    if (s == nullptr || out == nullptr) return false;
    // The buffer must match exactly: for a compressed format one whole block, for the others one
    // texel, such as 4 bytes at 32 bits. A format of fewer than 8 bits per texel comes out as 0
    // and is refused.
    const std::size_t expected =
        IsBlockCompressed(s->format_) ? FormatRowBytes(s->format_, 4) : FormatBitsPerTexel(s->format_) / 8;
    if (size != expected || expected == 0) return false;
    std::lock_guard lock(s->device_->mutex_);
    const std::uint8_t* texel = TexelLocked(s, x, y);
    if (texel == nullptr) return false;
    std::memcpy(out, texel, size);
    return true;
}

}  // namespace headless
}  // namespace platform::gfx
