// The graphics device: creation and destruction, display settings and reset, present, the
// capabilities and the device's own objects.
#include "engine/device/graphics_device.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "engine/device/device_internal.h"
#include "engine/device/draw2d.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"

namespace vhgl {

namespace gfx = platform::gfx;

namespace {

// The one device shared by the whole process, or null. CreateGraphicsDevice and
// DestroyGraphicsDevice test and change it under the global resource lock, while GetGraphicsDevice
// reads it with no lock and adds no reference. A caller that wants to keep the pointer has to take
// its own reference.
CDX9GraphicsDevice* g_device = nullptr;

// The adapter a device of these parameters uses: -1 is the last one.
std::uint32_t CreationAdapter(const S_DX9_GD_CREATE_PARAM& params, gfx::System* nativeGfx) {
    // Any negative value, not just -1, selects the last adapter. With three adapters -1 gives 2,
    // while a null system or one that reports no adapters gives 0.
    if (params.adapter >= 0) return static_cast<std::uint32_t>(params.adapter);
    const std::uint32_t count = nativeGfx != nullptr ? nativeGfx->AdapterCount() : 0;
    return count > 0 ? count - 1 : 0;
}

// Taking the pointer by reference lets the field be cleared together with its release, so a second
// call on the same field does nothing. The teardown paths rely on this when they run over objects
// that were partly built.
template <class T>
void ReleaseObject(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

// Runs one of the installable creation callbacks, giving it the user value stored beside it. An
// index out of range or an empty slot yields -1. After any negative result *out is null, so
// callers may ignore the return value and test only the pointer, as RestoreListedObjects does.
std::int32_t CDX9GraphicsDevice::CallCreationHook(std::uint32_t index, void** out, const void* params) const {
    *out = nullptr;
    if (index >= kCreationHookCount || hooks_.hook[index] == nullptr) return -1;
    const std::int32_t result = hooks_.hook[index](out, params, hooks_.user[index]);
    if (result < 0) *out = nullptr;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

CDX9GraphicsDevice::CDX9GraphicsDevice() = default;
CDX9GraphicsDevice::~CDX9GraphicsDevice() = default;

CDX9GraphicsDevice* GetGraphicsDevice() { return g_device; }

// The device's memory is taken and given back outside the global resource lock: the allocators
// that may serve it take a lock of their own, under which their users take references (and so
// the resource lock). Only the device pointer's test and setting happen under the resource lock.
CDX9GraphicsDevice* CreateGraphicsDevice(const S_DX9_GD_CREATE_PARAM* params, IMemoryAllocator* allocator) {
    // Returns the shared device with one added reference, or makes it if there is none. An
    // existingDevice in the parameters takes precedence and becomes the shared device. When a
    // device is already present, the rest of the parameters and the allocator are ignored.
    if (params == nullptr) return nullptr;
    {
        platform::CriticalSectionGuard guard(GetGlobalResourceLock());
        if (params->existingDevice != nullptr) {
            g_device = params->existingDevice;
            g_device->AddRef();
            return g_device;
        }
        if (g_device != nullptr) {
            g_device->AddRef();
            return g_device;
        }
    }
    // The allocator is kept in the device and used for all its later blocks, so one that doesn't
    // report itself thread-safe is refused before anything is allocated.
    allocator = ResolveAllocator(allocator);
    CDX9System* system = GetSystem();
    if (allocator == nullptr || !allocator->IsThreadSafe() || system == nullptr) return nullptr;
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(CDX9GraphicsDevice)), kDeviceTag);
    if (memory == nullptr) return nullptr;
    CDX9GraphicsDevice* made = nullptr;
    {
        platform::CriticalSectionGuard guard(GetGlobalResourceLock());
        // Another thread may have made the device meanwhile: that one is shared.
        if (g_device != nullptr) {
            // The block allocated above is now surplus. Control falls through to the Free after
            // the lock, and the other thread's device is returned with a reference for this
            // caller.
            g_device->AddRef();
            made = g_device;
        } else {
            auto* device = new (memory) CDX9GraphicsDevice();
            g_device = device;
            device->createParams_ = *params;
            device->createParams_.existingDevice = nullptr;
            device->presentValues_ = params->present;
            device->allocator_ = allocator;
            device->deviceLock_ = system->CreateCriticalSection();
            // Both branches leave platformSystem_ holding one reference of its own: the caller's
            // object gets an AddRef, a created one arrives with its reference. Teardown can
            // therefore release it without knowing where it came from.
            if (params->nativeGfx != nullptr) {
                // The stand-in has no second interface form, so a given system object is never Ex.
                params->nativeGfx->AddRef();
                device->platformSystem_ = params->nativeGfx;
            } else {
                device->platformSystem_ = gfx::CreateSystem();
            }
            // Only a complete device gets its first reference. The reference on the system keeps
            // it alive as long as the device and is paired with the Release at the end of
            // DestroyGraphicsDevice. The default hooks go in before the resource lock is left, so
            // a thread that waited for that lock finds them installed.
            if (device->platformSystem_ != nullptr && device->deviceLock_ != nullptr) {
                device->AddRef();
                system->AddRef();
                if (device->isEx_ != 0) {
                    InstallDefaultHooksEx(device);
                } else {
                    InstallDefaultHooks(device);
                }
                return device;
            }
            // No reference was ever counted on this device, so OnLastRelease can't clean up.
            // Whichever of the two parts exists is released by hand, the object is destroyed and
            // the shared pointer cleared while still under the lock. The memory is freed below,
            // and made is still null.
            if (device->deviceLock_ != nullptr) device->deviceLock_->Release();
            if (device->platformSystem_ != nullptr) device->platformSystem_->Release();
            device->~CDX9GraphicsDevice();
            g_device = nullptr;
        }
    }
    allocator->Free(memory);
    return made;
}

// Teardown runs from users to the things they use. The device objects go first because releasing
// the vertex declaration enters deviceLock_, and their platform resources are released before the
// platform device, which in turn goes before the platform system.
void DestroyGraphicsDevice(CDX9GraphicsDevice* device) {
    CDX9System* system = GetSystem();
    device->ReleaseDeviceObjects(true);
    // Copied out now because the destructor ends the life of the field, yet the allocator is still
    // needed afterwards to free the device's own memory.
    IMemoryAllocator* allocator = device->allocator_;
    {
        platform::CriticalSectionGuard guard(GetGlobalResourceLock());
        ReleaseObject(device->deviceLock_);
        ReleaseObject(device->platformDevice_);
        ReleaseObject(device->platformSystem_);
        device->~CDX9GraphicsDevice();
        // The shared pointer may name another device by now, since creation with an existingDevice
        // replaces it. It is cleared only if it still names this one.
        if (g_device == device) g_device = nullptr;
    }
    allocator->Free(device);
    if (system != nullptr) system->Release();
}

void CDX9GraphicsDevice::OnLastRelease() {
    // Dropped first, while the device is still whole, because the override shader's own release
    // may be its last. ReleaseDeviceObjects does not touch this reference.
    SetOverrideShader(nullptr);
    DestroyGraphicsDevice(this);
}

void CDX9GraphicsDevice::SetOverrideShader(CResource* shader) {
    // The new shader is referenced before the old one is released. If the same shader is set again
    // and the device holds its only reference, the count goes 1, 2, 1 rather than reaching 0 and
    // destroying the object about to be stored. Null just clears the override.
    if (shader != nullptr) (void)shader->AddRef();
    if (overrideShader_ != nullptr) (void)overrideShader_->Release();
    overrideShader_ = shader;
}

void CDX9GraphicsDevice::LockDevice() { deviceLock_->Enter(); }
void CDX9GraphicsDevice::UnlockDevice() { deviceLock_->Leave(); }

std::int32_t CDX9GraphicsDevice::AddRefDeviceResource(CDX9VertexDeclaration* declaration) {
    DeviceLockGuard lock(*this);
    // Takes the same lock as ReleaseDeviceResource, so a declaration found in the cache can't drop
    // to zero on another thread while its count is being raised here.
    return AsResource(declaration)->AddRef();
}

std::int32_t CDX9GraphicsDevice::ReleaseDeviceResource(CDX9VertexDeclaration* declaration) {
    // The last release runs inside the (recursive) device lock, so no other thread can take the
    // declaration out of the cache between the count reaching 0 and its removal.
    DeviceLockGuard lock(*this);
    return AsResource(declaration)->Release();
}

// ---------------------------------------------------------------------------------------------
// Capabilities and formats

void CDX9GraphicsDevice::DetectCapabilities() {
    // Before the platform device exists adapter_ hasn't been chosen yet, so the adapter is worked
    // out from the creation parameters. ApplyDisplayParams calls this ahead of device creation,
    // which makes that the path of the first run.
    const std::uint32_t adapter = platformDevice_ != nullptr ? adapter_ : CreationAdapter(createParams_, platformSystem_);
    gfx::Caps caps;
    // When the query fails the method returns without touching any field, so the limits from an
    // earlier successful call, or the initial ones, stay in force.
    if (platformSystem_ == nullptr ||
        !gfx::Succeeded(platformSystem_->GetDeviceCaps(adapter, static_cast<gfx::DeviceType>(createParams_.deviceType), &caps))) {
        return;
    }
    // Reported limits are forced into the range the engine handles: 8 simultaneous targets become
    // 4, and 0 becomes 1. The instance count below likewise never drops under 1.
    maxRenderTargets_ = std::clamp<std::uint32_t>(caps.numSimultaneousRenderTargets, 1, 4);
    independentWriteMasks_ = (caps.primitiveMiscCaps & gfx::kMiscIndependentWriteMasks) != 0 ? 1 : 0;
    separateAlphaBlend_ = (caps.primitiveMiscCaps & gfx::kMiscSeparateAlphaBlend) != 0 ? 1 : 0;
    // With hardware vertex processing requested at creation the limit is fixed at 4 and the
    // reported number is ignored. Otherwise the reported number is used as it is.
    maxVertexBlendMatrices_ = (createParams_.behaviourFlags & gfx::kCreateHardwareVertexProcessing) != 0
                                  ? 4
                                  : caps.maxVertexBlendMatrices;
    textureCaps_ = caps.textureCaps;
    maxInstanceCount_ = std::max<std::uint32_t>(caps.maxInstanceCount, 1);
}

bool CDX9GraphicsDevice::RequiresPowerOfTwoTextures() const { return (textureCaps_ & gfx::kTexturePow2) != 0; }

// Answers for colour and depth formats alike, since TargetUsageOf derives the usage from the
// format code. Both the multisample type and the surface usage must be accepted for the adapter
// the device uses or would use. The result depends on the window mode in presentValues_, and sRGB
// writing is queried only when srgb is exactly 1.
bool CDX9GraphicsDevice::CheckRenderTargetFormat(std::uint32_t formatCode, std::uint32_t multisampleCode,
                                                 std::uint32_t srgb) {
    const gfx::Format format = FormatOfCode(formatCode);
    if (format == gfx::Format::Unknown || platformSystem_ == nullptr) return false;
    const std::uint32_t adapter = platformDevice_ != nullptr ? adapter_ : CreationAdapter(createParams_, platformSystem_);
    const auto type = static_cast<gfx::DeviceType>(createParams_.deviceType);
    gfx::DisplayMode mode;
    const bool modeRead = gfx::Succeeded(platformSystem_->GetAdapterDisplayMode(adapter, &mode));
    // X8R8G8B8 merely gives the format query a valid argument when the display mode can't be read.
    // The answer is false in that case whatever the queries say, because modeRead is part of the
    // result.
    const gfx::Format adapterFormat = modeRead ? mode.format : gfx::Format::X8R8G8B8;
    const bool samples = gfx::Succeeded(platformSystem_->CheckDeviceMultisampleType(
        adapter, type, format, presentValues_.windowed != 0, MultisampleOfCode(multisampleCode), nullptr));
    std::uint32_t usage = TargetUsageOf(formatCode);
    if (srgb == 1) usage |= gfx::kUsageQuerySrgbWrite;
    const bool formatOk =
        gfx::Succeeded(platformSystem_->CheckDeviceFormat(adapter, type, adapterFormat, usage, gfx::ResourceType::Surface, format));
    return modeRead && samples && formatOk;
}

// Surfaces always come from the creation hook, whatever restoreMode says, so a replaced hook sees
// back buffer depth surfaces and listed render targets too. Null means there is no platform device
// or the hook refused. Otherwise the caller owns the surface.
gfx::Surface* CDX9GraphicsDevice::CreateD3DSurface(std::uint32_t width, std::uint32_t height, std::uint32_t formatCode,
                                                   std::uint32_t multisampleCode, std::uint32_t srgb) {
    if (platformDevice_ == nullptr) return nullptr;
    const S_DX9_HOOK_SURFACE params{platformDevice_, width, height, formatCode, multisampleCode, srgb};
    void* out = nullptr;
    if (CallCreationHook(kCreateSurfaceHook, &out, &params) < 0) return nullptr;
    return static_cast<gfx::Surface*>(out);
}

// Wraps a platform surface in an engine object and returns it with one reference. Ownership of the
// surface passes in on every path: it ends up in the object or is released on failure, so the
// caller must not release it after this call.
CDX9Surface* CDX9GraphicsDevice::CreateSurfaceObject(std::uint32_t width, std::uint32_t height,
                                                     std::uint32_t formatCode, std::uint32_t multisampleCode,
                                                     std::uint32_t srgb, gfx::Surface* surface,
                                                     CDX9Surface* successor, bool putInList) {
    if (surface == nullptr) return nullptr;
    // The object takes the stand-in surface over, so a refusal gives it back as well.
    if (!CheckRenderTargetFormat(formatCode, multisampleCode, srgb)) {
        surface->Release();
        return nullptr;
    }
    void* memory = allocator_->AllocZero(static_cast<std::int32_t>(sizeof(CDX9Surface)), kDeviceTag);
    if (memory == nullptr) {
        surface->Release();
        return nullptr;
    }
    DeviceLockGuard lock(*this);
    auto* object = new (memory) CDX9Surface();
    object->platformSurface = surface;
    // The new object becomes the head of the render target list when putInList is set, and
    // successor becomes its tail. A caller that lists the object must therefore pass the current
    // head, or the surfaces already in the list would be cut off from it.
    object->next = successor;
    object->formatCode = formatCode;
    object->multisampleCode = multisampleCode;
    object->srgb = static_cast<std::uint8_t>(srgb);
    object->listed = putInList ? 1 : 0;
    gfx::SurfaceDesc desc;
    // The size the platform reports wins over the requested one, which serves only as a fallback.
    // The viewport and scissor below are set from the resulting size, so they cover the whole
    // surface in either case.
    if (gfx::Succeeded(surface->GetDesc(&desc))) {
        object->width = desc.width;
        object->height = desc.height;
    } else {
        object->width = width;
        object->height = height;
    }
    object->viewport = S_DX9_SURFACE_RECT{0, 0, object->width, object->height};
    object->scissor = object->viewport;
    object->AddRef();
    if (putInList) renderTargetSurfaces_ = object;
    return object;
}

bool CDX9GraphicsDevice::SetCursor(gfx::Surface* image, std::uint32_t hotX, std::uint32_t hotY) {
    if (platformDevice_ == nullptr || image == nullptr) return false;
    return gfx::Succeeded(platformDevice_->SetCursorProperties(hotX, hotY, image));
}

// ---------------------------------------------------------------------------------------------
// Device objects

void CDX9GraphicsDevice::ReleaseDeviceObjects(bool rebuild) {
    // A full rebuild, and destruction, drop the bound streams, shaders, back buffer set and quad
    // index buffer. With rebuild false these stay, and only what must be made anew after a plain
    // reset goes: the pushed target sets, the 2D objects and the target stack.
    if (rebuild) {
        ReleaseObject(indexStream_);
        for (S_DX9_STREAM_BINDING& binding : streams_) {
            if (binding.stream != nullptr) AsResource(binding.stream)->Release();
            binding = S_DX9_STREAM_BINDING{};
        }
        softwareStreamBits_ = 0;
        if (vertexDeclaration_ != nullptr) {
            // The field is cleared before the release, so if this was the last reference, code run
            // by the declaration's destruction doesn't find a dying declaration still bound to the
            // device.
            CDX9VertexDeclaration* declaration = vertexDeclaration_;
            vertexDeclaration_ = nullptr;
            (void)ReleaseDeviceResource(declaration);
        }
        ReleaseObject(vertexShader_);
        ReleaseObject(vertexShader2D_);
        ReleaseObject(pixelShader_);
        ReleaseObject(pixelShader2D_);
        batch_.stagePixelShader = nullptr;
    }
    // Sets still pushed (a scene left open) give their surfaces back before the stack goes.
    while (rtStack_ != nullptr && rtStackPointer_ > 0) PopRenderTargets();
    if (rebuild) {
        // Comes after the pops above, so sets left on the stack have given up their surfaces
        // before the back buffer set drops its own references.
        ReleaseBackBufferSet();
        ReleaseObject(quadIndexBuffer_);
        quadCapacity_ = 0;
    }
    Release2DObjects();
    if (rtStack_ != nullptr) allocator_->Free(rtStack_);
    rtStack_ = nullptr;
    rtStackPointer_ = 0;
    rtStackDepth_ = 0;
    // Both pointers are dropped along with the stack and the target sets, so that later code can't
    // follow them into storage that has been freed.
    currentSet_ = nullptr;
    viewportSource_ = nullptr;
}

void CDX9GraphicsDevice::Release2DObjects() {
    // A non-null write pointer means the batch buffer is still locked. It is unlocked before its
    // release, and the pointers are cleared because the memory they address belongs to that lock.
    if (batch_.vertexWrite != nullptr && batchVertexBuffer_ != nullptr) (void)batchVertexBuffer_->Unlock();
    if (batch_.indexWrite != nullptr && batchIndexBuffer_ != nullptr) (void)batchIndexBuffer_->Unlock();
    batch_.vertexWrite = nullptr;
    batch_.indexWrite = nullptr;
    ReleaseObject(decl2DTransformed_);
    ReleaseObject(decl2DUntransformed_);
    ReleaseObject(batchVertexBuffer_);
    ReleaseObject(batchIndexBuffer_);
}

// Makes the two vertex layouts and the two dynamic buffers that 2D batches are written to. If any
// creation fails the others stay in their fields, and the next Release2DObjects frees them. It
// requires an existing platform device.
bool CDX9GraphicsDevice::Create2DObjects() {
    using gfx::ElementType;
    using gfx::ElementUsage;
    // Both layouts are 28 bytes long and agree from byte 16 on: four bytes of colour at 16 and two
    // floats of texture coordinates at 20. They differ only in the first 16 bytes, a transformed
    // Float4 position here against a Float3 position plus one blend weight below, so one buffer
    // can serve either.
    const gfx::VertexElement transformed[] = {
        {0, 0, ElementType::Float4, 0, ElementUsage::PositionTransformed, 0},
        {0, 16, ElementType::ColorArgb, 0, ElementUsage::Color, 0},
        {0, 20, ElementType::Float2, 0, ElementUsage::TexCoord, 0},
    };
    const gfx::VertexElement untransformed[] = {
        {0, 0, ElementType::Float3, 0, ElementUsage::Position, 0},
        {0, 12, ElementType::Float1, 0, ElementUsage::BlendWeight, 0},
        {0, 16, ElementType::ColorArgb, 0, ElementUsage::Color, 0},
        {0, 20, ElementType::Float2, 0, ElementUsage::TexCoord, 0},
    };
    decl2DTransformed_ = platformDevice_->CreateVertexDeclaration(transformed, 3);
    decl2DUntransformed_ = platformDevice_->CreateVertexDeclaration(untransformed, 4);
    batchVertexBuffer_ = platformDevice_->CreateVertexBuffer(kBatchVertexBytes, gfx::kUsageDynamic | gfx::kUsageWriteOnly,
                                                         0, gfx::Pool::Default);
    batchIndexBuffer_ = platformDevice_->CreateIndexBuffer(kBatchIndexBytes, gfx::kUsageDynamic | gfx::kUsageWriteOnly,
                                                       gfx::IndexFormat::Index16, gfx::Pool::Default);
    return decl2DTransformed_ != nullptr && decl2DUntransformed_ != nullptr && batchVertexBuffer_ != nullptr &&
           batchIndexBuffer_ != nullptr;
}

bool CDX9GraphicsDevice::BuildQuadIndexBuffer() {
    const std::uint32_t capacity = presentValues_.quadCapacity;
    // An existing buffer is kept if its capacity is unchanged, which is the usual case after a
    // reset without rebuild. A capacity of 0 is valid too: it leaves no buffer and still counts as
    // success.
    if (quadIndexBuffer_ != nullptr && quadCapacity_ == capacity) return true;
    ReleaseObject(quadIndexBuffer_);
    quadCapacity_ = 0;
    if (capacity == 0) return true;
    const bool ex = isEx_ != 0;
    // Each quad takes six 16-bit indices, hence 12 bytes; 100 quads need 1200. A device that is
    // not Ex uses the Managed pool, whose contents survive a Direct3D 9 reset. Ex devices have no
    // such pool, so theirs is a dynamic Default buffer.
    gfx::IndexBuffer* buffer = platformDevice_->CreateIndexBuffer(
        capacity * 12, ex ? (gfx::kUsageDynamic | gfx::kUsageWriteOnly) : 0, gfx::IndexFormat::Index16,
        ex ? gfx::Pool::Default : gfx::Pool::Managed);
    if (buffer == nullptr) return false;
    void* data = nullptr;
    if (!gfx::Succeeded(buffer->Lock(0, 0, &data, 0)) || data == nullptr) {
        buffer->Release();
        return false;
    }
    auto* indices = static_cast<std::uint16_t*>(data);
    for (std::uint32_t quad = 0; quad < capacity; ++quad) {
        // Four vertices per quad give two triangles that share the diagonal from the first to the
        // third corner. Quad 1 has base 4 and yields 4, 5, 6 and 4, 6, 7. With 16-bit indices,
        // quad 16383 uses vertices 65532 to 65535, the highest that can be named.
        const auto base = static_cast<std::uint16_t>(quad * 4);
        const std::uint16_t six[6] = {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                      base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
        std::memcpy(indices + quad * 6, six, sizeof six);
    }
    (void)buffer->Unlock();
    quadIndexBuffer_ = buffer;
    quadCapacity_ = capacity;
    return true;
}

// Reads its sizes and formats from display_, so ApplyDisplayParams must store the new settings
// before calling it. After a reset without rebuild the set still exists and is kept;
// RestoreListedObjects then gives its objects new platform surfaces.
bool CDX9GraphicsDevice::BuildBackBufferSet() {
    if (backBufferSet_ != nullptr) return true;
    const std::uint32_t count = display_.backBufferCount;
    // One block holds two sets, each with three leading words followed by its colour targets. With
    // two back buffers the first takes 5 words, and appliedSet_ begins at word 5. Since
    // appliedSet_ points into this block, it must never be freed by itself.
    const std::uint32_t words = (3 + count) + (3 + kMaxAppliedTargets);
    void* memory = allocator_->AllocZero(static_cast<std::int32_t>(words * sizeof(std::uintptr_t)), kDeviceTag);
    if (memory == nullptr) return false;
    backBufferSet_ = static_cast<std::uintptr_t*>(memory);
    appliedSet_ = backBufferSet_ + 3 + count;
    gfx::Surface* depth = CreateD3DSurface(display_.depthWidth, display_.depthHeight, display_.depthFormat,
                                           display_.multisample, 0);
    if (depth == nullptr) return false;
    // The depth and back buffer objects are created unlisted. They belong to this set, and the
    // reset code handles them through it; on the render target list they would be recreated as
    // ordinary surfaces.
    CDX9Surface* depthObject = CreateSurfaceObject(display_.depthWidth, display_.depthHeight, display_.depthFormat,
                                                   display_.multisample, 0, depth, nullptr, false);
    if (depthObject == nullptr) return false;
    TargetSet set(backBufferSet_);
    set.SetDepth(depthObject);
    for (std::uint32_t i = 0; i < count; ++i) {
        gfx::Surface* buffer = platformDevice_->GetBackBuffer(i);
        if (buffer == nullptr) return false;
        CDX9Surface* object = CreateSurfaceObject(display_.width, display_.height, display_.backBufferFormat,
                                                  display_.multisample, display_.srgb, buffer, nullptr, false);
        if (object == nullptr) return false;
        set.SetColor(i, object);
        // The count grows only after its object is stored. If a later buffer fails,
        // ReleaseBackBufferSet walks the colours that are really there and doesn't reach an empty
        // slot.
        set.SetColorCount(i + 1);
    }
    return true;
}

void CDX9GraphicsDevice::ReleaseBackBufferSet() {
    if (backBufferSet_ == nullptr) return;
    TargetSet set(backBufferSet_);
    if (set.Depth() != nullptr) AsResource(set.Depth())->Release();
    for (std::uint32_t i = 0; i < set.ColorCount(); ++i) AsResource(set.Color(i))->Release();
    allocator_->Free(backBufferSet_);
    backBufferSet_ = nullptr;
    // appliedSet_ lies in the block just freed, so it is cleared as well. ApplyDisplayParams tests
    // it for null before wiping it.
    appliedSet_ = nullptr;
}

// After a present, the surface behind each back buffer index is fetched again, and the engine
// object swaps its old platform surface for the new one. The engine objects themselves stay the
// same, so pointers obtained from GetBackBuffer keep naming the same index.
void CDX9GraphicsDevice::RefreshBackBufferSurfaces() {
    if (backBufferSet_ == nullptr || platformDevice_ == nullptr) return;
    TargetSet set(backBufferSet_);
    for (std::uint32_t i = 0; i < set.ColorCount(); ++i) {
        gfx::Surface* buffer = platformDevice_->GetBackBuffer(i);
        CDX9Surface* object = set.Color(i);
        if (object->platformSurface != nullptr) object->platformSurface->Release();
        object->platformSurface = buffer;
    }
}

std::uint32_t CDX9GraphicsDevice::GetBackBufferCount() const {
    return backBufferSet_ != nullptr ? TargetSet(backBufferSet_).ColorCount() : 0;
}

// Returns the set's own object without adding a reference. It stays valid only as long as the back
// buffer set, which a reset with rebuild releases. An index past the count gives null.
CDX9Surface* CDX9GraphicsDevice::GetBackBuffer(std::uint32_t index) const {
    if (backBufferSet_ == nullptr) return nullptr;
    const TargetSet set(backBufferSet_);
    return index < set.ColorCount() ? set.Color(index) : nullptr;
}

CDX9Surface* CDX9GraphicsDevice::GetBackBufferDepth() const {
    return backBufferSet_ != nullptr ? TargetSet(backBufferSet_).Depth() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Listed objects around a reset

void CDX9GraphicsDevice::ReleaseListedObjects(bool rebuild) {
    // Only the platform resources go; the engine objects stay on their lists with size, format and
    // usage, from which RestoreListedObjects makes replacements. Direct3D 9 refuses a reset while
    // Default pool resources exist, so this has to finish before Reset is called on the platform
    // device.
    DeviceLockGuard lock(*this);
    for (CDX9Surface* surface = renderTargetSurfaces_; surface != nullptr; surface = surface->next) {
        ReleaseObject(surface->platformSurface);
    }
    for (CDX9Texture* texture = renderTargetTextures_; texture != nullptr; texture = texture->next) {
        ReleaseTextureObjects(*texture, 1);
    }
    // On a rebuild ReleaseDeviceObjects has already released the whole set. Otherwise its objects
    // survive and just their platform surfaces are given up here.
    if (!rebuild && backBufferSet_ != nullptr) {
        TargetSet set(backBufferSet_);
        if (set.Depth() != nullptr) ReleaseObject(set.Depth()->platformSurface);
        for (std::uint32_t i = 0; i < set.ColorCount(); ++i) ReleaseObject(set.Color(i)->platformSurface);
    }
    for (CDX9Texture* texture = renderTargetCubeTextures_; texture != nullptr; texture = texture->next) {
        ReleaseTextureObjects(*texture, 6);
    }
    for (CDX9VertexStream* stream = dynamicVertexStreams_; stream != nullptr; stream = stream->next) {
        ReleaseObject(stream->buffer);
    }
    for (CDX9IndexStream* stream = dynamicIndexStreams_; stream != nullptr; stream = stream->next) {
        ReleaseObject(stream->buffer);
    }
    for (CDX92DStreamset* set = dynamic2DStreamsets_; set != nullptr; set = set->next_) {
        // A set caught in the middle of being written is unlocked first, and both write pointers
        // are cleared since they address the locked memory. What had been written to it is not
        // carried over to the new buffer.
        if (set->write_ != nullptr) (void)set->buffer_->Unlock();
        set->write_ = nullptr;
        set->end_ = nullptr;
        ReleaseObject(set->buffer_);
    }
}

// Walks the same lists as ReleaseListedObjects and fills the emptied objects again. A render
// target surface or texture that can't be made is left without its platform object and the walk
// goes on, whereas a missing back buffer, depth surface, stream buffer or 2D buffer ends it with
// false.
bool CDX9GraphicsDevice::RestoreListedObjects(bool rebuild) {
    DeviceLockGuard lock(*this);
    // Bit 0 of restoreMode chooses whether textures and buffers are recreated through the creation
    // hooks or directly on the platform device. Listed surfaces and the depth surface use the hook
    // in both modes.
    const bool hooks = (createParams_.restoreMode & 1) != 0;
    for (CDX9Surface* surface = renderTargetSurfaces_; surface != nullptr; surface = surface->next) {
        surface->platformSurface = CreateD3DSurface(surface->width, surface->height, surface->formatCode,
                                               surface->multisampleCode, surface->srgb);
    }
    for (CDX9Texture* texture = renderTargetTextures_; texture != nullptr; texture = texture->next) {
        RestoreTextureObjects(*texture, false, hooks);
    }
    if (!rebuild && backBufferSet_ != nullptr) {
        TargetSet set(backBufferSet_);
        // Objects of a set built in this same call already have theirs.
        CDX9Surface* depth = set.Depth();
        if (depth != nullptr && depth->platformSurface == nullptr) {
            depth->platformSurface = CreateD3DSurface(display_.depthWidth, display_.depthHeight, display_.depthFormat,
                                                 display_.multisample, 0);
            if (depth->platformSurface == nullptr) return false;
            gfx::SurfaceDesc desc;
            if (gfx::Succeeded(depth->platformSurface->GetDesc(&desc))) {
                depth->width = desc.width;
                depth->height = desc.height;
            }
        }
        // Back buffers are fetched from the device, not created, as the platform reset has already
        // made them. Sizes are read again because the new settings may differ from those the
        // objects were built with.
        for (std::uint32_t i = 0; i < set.ColorCount(); ++i) {
            CDX9Surface* object = set.Color(i);
            if (object->platformSurface != nullptr) continue;
            object->platformSurface = platformDevice_->GetBackBuffer(i);
            if (object->platformSurface == nullptr) return false;
            gfx::SurfaceDesc desc;
            if (gfx::Succeeded(object->platformSurface->GetDesc(&desc))) {
                object->width = desc.width;
                object->height = desc.height;
            }
        }
    }
    for (CDX9Texture* texture = renderTargetCubeTextures_; texture != nullptr; texture = texture->next) {
        RestoreTextureObjects(*texture, true, hooks);
    }
    for (CDX9VertexStream* stream = dynamicVertexStreams_; stream != nullptr; stream = stream->next) {
        void* out = nullptr;
        if (hooks) {
            const S_DX9_HOOK_VERTEX_BUFFER params{platformDevice_, stream->size, stream->usage};
            (void)CallCreationHook(kCreateVertexBufferHook, &out, &params);
        } else {
            // The usage word carries two things: BufferUsageOf translates it into platform flags,
            // and its upper 16 bits are passed on separately as the third argument. The hook gets
            // the word unsplit.
            out = platformDevice_->CreateVertexBuffer(stream->size, BufferUsageOf(stream->usage, true), stream->usage >> 16,
                                                 gfx::Pool::Default);
        }
        stream->buffer = static_cast<gfx::VertexBuffer*>(out);
        if (stream->buffer == nullptr) return false;
    }
    for (CDX9IndexStream* stream = dynamicIndexStreams_; stream != nullptr; stream = stream->next) {
        // The size in bytes is recomputed from element size and count, so 300 two-byte indices
        // need 600 bytes. For the hook, the element size is turned into a code: 2 for four-byte
        // indices and 1 for the rest.
        const std::uint32_t size = stream->indexSize * stream->indexCount;
        void* out = nullptr;
        if (hooks) {
            const S_DX9_HOOK_INDEX_BUFFER params{platformDevice_, size, stream->indexSize == 4 ? 2u : 1u, stream->usage};
            (void)CallCreationHook(kCreateIndexBufferHook, &out, &params);
        } else {
            std::uint32_t usage = gfx::kUsagePoints | gfx::kUsageDynamic | gfx::kUsageWriteOnly;
            if ((stream->usage & 0x80) != 0) usage |= gfx::kUsageSoftwareProcessing;
            out = platformDevice_->CreateIndexBuffer(size, usage, stream->indexFormat, gfx::Pool::Default);
        }
        stream->buffer = static_cast<gfx::IndexBuffer*>(out);
        if (stream->buffer == nullptr) return false;
    }
    for (CDX92DStreamset* set = dynamic2DStreamsets_; set != nullptr; set = set->next_) {
        void* out = nullptr;
        if (hooks) {
            const S_DX9_HOOK_2D_VERTEX_BUFFER params{platformDevice_, 0, set->capacity_, set->kind_};
            (void)CallCreationHook(kCreate2DVertexBufferHook, &out, &params);
        } else {
            out = platformDevice_->CreateVertexBuffer(set->capacity_ * k2DVertexStride,
                                                 gfx::kUsageDynamic | gfx::kUsageWriteOnly, 0, gfx::Pool::Default);
        }
        set->buffer_ = static_cast<gfx::VertexBuffer*>(out);
        if (set->buffer_ == nullptr) return false;
    }
    return true;
}

// Drops the surfaces of every level before the texture that contains them. The levels array and
// its descriptive fields stay, as RestoreTextureObjects takes the multisample code and sRGB
// setting from its first entry. A cube passes 6 faces, so 3 levels mean 18 entries.
void CDX9GraphicsDevice::ReleaseTextureObjects(CDX9Texture& texture, std::uint32_t faces) {
    const std::uint32_t levels = TextureLevelCount(texture.entry);
    if (texture.levels != nullptr) {
        for (std::uint32_t i = 0; i < levels * faces; ++i) ReleaseObject(texture.levels[i].platformSurface);
    }
    ReleaseObject(texture.entry.platformTexture);
}

// Recreates the platform texture from the engine texture's own fields, then reconnects each
// level's surface. ReleaseTextureObjects must have run before, since the pointers here are
// overwritten without a release. The multisample code reaches only the hooks; the direct calls
// have no parameter for it.
void CDX9GraphicsDevice::RestoreTextureObjects(CDX9Texture& texture, bool cube, bool hooks) {
    const std::uint32_t levels = TextureLevelCount(texture.entry);
    const std::uint32_t formatCode = texture.entry.formatWord & 0xFFu;
    const std::uint32_t multisample = texture.levels != nullptr ? texture.levels[0].multisampleCode : 0;
    const std::uint32_t srgb = texture.levels != nullptr ? texture.levels[0].srgb : texture.entry.sampler.srgb;
    void* out = nullptr;
    if (hooks) {
        if (cube) {
            const S_DX9_HOOK_RT_CUBE_TEXTURE params{platformDevice_, texture.entry.width, levels, formatCode, multisample,
                                                    srgb};
            (void)CallCreationHook(kCreateRenderTargetCubeTextureHook, &out, &params);
        } else {
            const S_DX9_HOOK_RT_TEXTURE params{platformDevice_,  texture.entry.width, texture.entry.height, levels,
                                               formatCode, multisample,          srgb};
            (void)CallCreationHook(kCreateRenderTargetTextureHook, &out, &params);
        }
    } else if (FormatOfCode(formatCode) != gfx::Format::Unknown) {
        if (cube) {
            out = platformDevice_->CreateCubeTexture(texture.entry.width, levels, TargetUsageOf(formatCode),
                                                FormatOfCode(formatCode), gfx::Pool::Default);
        } else {
            out = platformDevice_->CreateTexture(texture.entry.width, texture.entry.height, levels, TargetUsageOf(formatCode),
                                            FormatOfCode(formatCode), gfx::Pool::Default);
        }
    }
    if (out == nullptr) return;  // the texture stays without a stand-in object
    if (cube) {
        // The pointer has passed through void*, so a hook must store exactly a gfx::CubeTexture
        // pointer here, or a gfx::Texture pointer in the other branch. A pointer to some other
        // base or derived type need not survive the cast.
        auto* made = static_cast<gfx::CubeTexture*>(out);
        texture.entry.platformTexture = made;
        if (texture.levels != nullptr) {
            for (std::uint32_t level = 0; level < levels; ++level) {
                for (std::uint32_t face = 0; face < 6; ++face) {
                    // Faces lie together within each level, so level 2, face 3 is entry 15. Each
                    // entry holds its own surface reference, which ReleaseTextureObjects later
                    // gives back over the same levels * 6 range.
                    texture.levels[level * 6 + face].platformSurface =
                        made->GetCubeMapSurface(static_cast<gfx::CubeFace>(face), level);
                }
            }
        }
    } else {
        auto* made = static_cast<gfx::Texture*>(out);
        texture.entry.platformTexture = made;
        if (texture.levels != nullptr) {
            for (std::uint32_t level = 0; level < levels; ++level) {
                texture.levels[level].platformSurface = made->GetSurfaceLevel(level);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Display settings, reset, present

bool CDX9GraphicsDevice::ApplyDisplayParams(const S_DX9_GD_DISPLAY_PARAM& settings, bool rebuild) {
    if (platformSystem_ == nullptr) return false;
    ++displayApplied_;
    S_DX9_GD_DISPLAY_PARAM s = settings;
    // Works on a copy, so the caller's settings stay as given. The Copy swap effect permits a
    // single back buffer in Direct3D 9; otherwise a count of 0 becomes 2, and 1 or more is kept.
    if (presentValues_.swapEffect == static_cast<std::uint32_t>(gfx::SwapEffect::Copy)) {
        s.backBufferCount = 1;
    } else if (s.backBufferCount < 1) {
        s.backBufferCount = 2;
    }
    if (s.backBufferFormat != kFormatCodeA8R8G8B8 && s.backBufferFormat != kFormatCodeX8R8G8B8) {
        s.backBufferFormat = kFormatCodeA8R8G8B8;
    }
    s.depthFormat = kFormatCodeD24S8;
    s.kind = 9;
    // The depth surface must be at least as large as the colour target used with it. A 1280 by 720
    // target with a requested depth of 1024 by 1024 gets 1280 by 1024.
    s.depthWidth = std::max(s.depthWidth, s.width);
    s.depthHeight = std::max(s.depthHeight, s.height);

    ReleaseDeviceObjects(rebuild);
    ReleaseListedObjects(rebuild);
    DetectCapabilities();

    rtStack_ = static_cast<std::uintptr_t*>(
        allocator_->Alloc(static_cast<std::int32_t>(kRenderTargetStackWords * sizeof(std::uintptr_t)), kDeviceTag));
    if (rtStack_ == nullptr) return false;
    rtStack_[0] = 0;
    rtStackPointer_ = 0;
    // When the back buffer set survived, so did the record of applied targets inside its block. It
    // is wiped, and the targets and viewport are marked dirty, so that the next use binds them
    // afresh instead of trusting what was bound before the reset.
    if (appliedSet_ != nullptr) std::memset(appliedSet_, 0, (3 + kMaxAppliedTargets) * sizeof(std::uintptr_t));
    targetsDirty_ = 1;
    viewportDirty_ = 1;

    gfx::PresentParameters pp;
    pp.backBufferWidth = s.width;
    pp.backBufferHeight = s.height;
    pp.backBufferFormat = FormatOfCode(s.backBufferFormat);
    pp.backBufferCount = s.backBufferCount;
    pp.multisample = MultisampleOfCode(s.multisample);
    pp.multisampleQuality = 0;
    pp.swapEffect = static_cast<gfx::SwapEffect>(presentValues_.swapEffect);
    pp.deviceWindow = presentValues_.deviceWindow;
    pp.windowed = presentValues_.windowed != 0;
    pp.autoDepthStencil = false;
    pp.flags = presentValues_.presentFlags;
    // Direct3D 9 requires a refresh rate of 0 for windowed devices, so the configured rate counts
    // only in full screen.
    pp.fullScreenRefreshRate = pp.windowed ? 0 : presentValues_.refreshRate;
    pp.presentInterval = PresentIntervalOf(s.presentInterval);

    if (platformDevice_ == nullptr) {
        adapter_ = CreationAdapter(createParams_, platformSystem_);
        platformDevice_ = platformSystem_->CreateDevice(adapter_, static_cast<gfx::DeviceType>(createParams_.deviceType),
                                        createParams_.focusWindow, createParams_.behaviourFlags, &pp);
        if (platformDevice_ == nullptr) return false;
        // The state cache is initialised only for a newly created device. After a reset the cached
        // values are kept on purpose, and ApplyCachedStates at the end sends them to the device
        // again.
        InitStateCache();
    } else if (!gfx::Succeeded(platformDevice_->Reset(&pp))) {
        return false;
    }
    // What the stand-in had bound is gone.
    bindingOwner_ = kBindingsNone;

    SetRS(gfx::RenderState::SeparateAlphaBlendEnable, separateAlphaBlend_);
    if (!Create2DObjects()) return false;
    if (!BuildQuadIndexBuffer()) return false;
    // Stored only once the platform has accepted the settings, so a failed Reset leaves the
    // previous ones for the retry in Present. It must also come before BuildBackBufferSet, which
    // reads display_ and not s.
    display_ = s;
    if (!BuildBackBufferSet()) return false;

    // The batch buffers were just recreated, so offsets and counts from the old ones mean nothing.
    // Writing starts at the beginning again, and rebind is set because the new buffers have not
    // been bound yet.
    batch_.firstVertex = 0;
    batch_.vertexCount = 0;
    batch_.firstIndex = 0;
    batch_.indexCount = 0;
    batch_.primitiveCount = 0;
    batch_.vertexWrite = nullptr;
    batch_.indexWrite = nullptr;
    batch_.rebind = 1;
    gfx::DisplayMode mode;
    if (gfx::Succeeded(platformDevice_->GetDisplayMode(&mode))) refreshRate_ = static_cast<float>(mode.refreshRate);

    if (!RestoreListedObjects(rebuild)) return false;
    ApplyCachedStates();
    // The last reset attempt succeeded.
    resetPending_ = 0;
    return true;
}

// Wraps ApplyDisplayParams in the resolver's notifications: OnDeviceLost before any resource goes,
// OnDeviceReset only after full success. If applying fails, the resolver has heard only of the
// loss.
bool CDX9GraphicsDevice::Reset(const S_DX9_GD_DISPLAY_PARAM& settings, bool rebuild) {
    IDX9DeviceLostResolver* resolver = presentValues_.resolver;
    if (resolver != nullptr) resolver->OnDeviceLost(this);
    const bool applied = ApplyDisplayParams(settings, rebuild);
    if (applied && resolver != nullptr) resolver->OnDeviceReset(this);
    return applied;
}

void CDX9GraphicsDevice::Present(const S_DX9_GD_PRESENT_REGION* region) {
    const std::uint64_t start = GetSystemTicks();
    if (platformDevice_ == nullptr) return;
    const S_DX9_GD_PRESENT_REGION r = region != nullptr ? *region : S_DX9_GD_PRESENT_REGION{};
    bool lost;
    // A source rectangle of zero width presents nothing and only asks for the device's state. In
    // that case lost means the device is ready to be reset, whereas after a real present it means
    // the present reported a lost device.
    if (r.source != nullptr && r.source->left == r.source->right) {
        lost = platformDevice_->TestCooperativeLevel() == gfx::Result::DeviceNotReset;
    } else {
        lost = platformDevice_->Present(r.source, r.dest, r.window) == gfx::Result::DeviceLost;
    }
    if (!lost && resetPending_ == 0) {
        // Reached only when nothing is lost and no earlier reset attempt is outstanding. With
        // resetPending_ set, the back buffer objects may have no valid surfaces, so the branch
        // below tries the reset again instead.
        RefreshBackBufferSurfaces();
    } else if (platformDevice_->TestCooperativeLevel() == gfx::Result::DeviceNotReset) {
        // A reset is attempted only when the device reports DeviceNotReset; while it is still
        // lost, this call does nothing and a later present asks again. A retry without a newly
        // detected loss skips OnDeviceLost. rebuild is false, so bound shaders and streams and the
        // back buffer objects are kept.
        IDX9DeviceLostResolver* resolver = presentValues_.resolver;
        if (resolver != nullptr && lost) resolver->OnDeviceLost(this);
        const S_DX9_GD_DISPLAY_PARAM settings = display_;
        const bool applied = ApplyDisplayParams(settings, false);
        if (applied && resolver != nullptr) resolver->OnDeviceReset(this);
        resetPending_ = applied ? 0 : 1;
    }
    // Measures the whole call, including a reset if one took place. The early return for a missing
    // platform device leaves the previous value.
    lastPresentTicks_ = GetSystemTicks() - start;
}

void FinishPendingDeviceWork() {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    if (device == nullptr) return;
    // The flush comes first, so that queued 2D work is drawn with the shaders and stage mode it
    // was recorded under. Only then is the cached stage mode set again without a shader and the
    // device's shaders cleared.
    device->FlushIfLocked();
    device->SetTextureStageMode(device->States().textureStageMode, nullptr);
    device->Set2DVertexShader(nullptr);
    device->SetDeviceVertexShader(nullptr);
    device->SetDevicePixelShader(nullptr);
}

namespace {

void MarkFrameOnlyDraws(bool on) {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    if (device == nullptr || device->GetPlatformDevice() == nullptr) return;
    // Flushed on both switches: draws queued before the scope go out unmarked, and those queued
    // inside it go out while the flag is still on. Without a device or platform device nothing
    // happens, so CFrameOnlyDraws may be used before the display is set up.
    device->FlushIfLocked();
    device->GetPlatformDevice()->SetFrameOnlyDraws(on);
}

}  // namespace

CFrameOnlyDraws::CFrameOnlyDraws() { MarkFrameOnlyDraws(true); }
CFrameOnlyDraws::~CFrameOnlyDraws() { MarkFrameOnlyDraws(false); }

}  // namespace vhgl
