/*
 * Builds and tears down the vertex and pixel shader objects that the graphics device hands out.
 * Both create methods go through one template, which takes memory from the device's allocator,
 * makes the platform shader and then the constant table from the same bytes, and returns an object
 * only when both exist. Teardown runs through OnLastRelease, which releases the parts, calls the
 * destructor by hand and returns the memory. The objects sit in allocator memory and their
 * destructors are private, so they end through their reference count and not through delete.
 */
#include "engine/device/shader_object.h"

#include <cassert>
#include <new>

#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"

namespace vhgl {
namespace {

// Serves both shader kinds, as each has a platformShader of its own type beside the shared
// members. The pointers are cleared so that nothing can be released twice.
template <class Shader>
void ReleaseShaderParts(Shader* shader) {
    if (shader->device != nullptr) shader->device->Release();
    if (shader->constantTable != nullptr) shader->constantTable->Release();
    if (shader->platformShader != nullptr) shader->platformShader->Release();
    shader->device = nullptr;
    shader->constantTable = nullptr;
    shader->platformShader = nullptr;
}

}  // namespace

// Allocates the object, makes the device shader and reads the constant table; on success the
// object holds one device reference and has a count of 1. Null (nothing left behind) when the
// container is not a shader of that stage or carries no constant table.
struct S_SHADER_BUILDER {
    template <class Shader, class Make>
    static Shader* Build(platform::gfx::Device* device, IMemoryAllocator* allocator, const void* bytes,
                         std::size_t size, Make make);
};

// The make argument is a pointer to a member function of the platform device, which is the one
// step that differs between the stages. The constructors are private and reachable through the
// friend declaration in each class.
template <class Shader, class Make>
Shader* S_SHADER_BUILDER::Build(platform::gfx::Device* device, IMemoryAllocator* allocator, const void* bytes,
                                std::size_t size, Make make) {
    if (device == nullptr || bytes == nullptr) return nullptr;
    void* memory = allocator->Alloc(static_cast<std::int32_t>(sizeof(Shader)), kDeviceTag);
    if (memory == nullptr) return nullptr;
    auto* shader = new (memory) Shader();
    shader->platformShader = (device->*make)(bytes, size);
    if (shader->platformShader != nullptr) {
        // A missing table is turned into the null platformShader case, so one cleanup path below
        // serves both failures.
        shader->constantTable = platform::gfx::ConstantTable::Create(bytes, size);
        if (shader->constantTable == nullptr) {
            shader->platformShader->Release();
            shader->platformShader = nullptr;
        }
    }
    if (shader->platformShader == nullptr) {
        // No device reference has been taken yet, so there is none to give back here.
        shader->~Shader();
        allocator->Free(memory);
        return nullptr;
    }
    // Taken once nothing more can fail; ReleaseShaderParts gives it back.
    device->AddRef();
    shader->device = device;
    shader->SetRefCount(1);
    return shader;
}

CDX9ShaderConstTable::~CDX9ShaderConstTable() = default;

CDX9HLVertexShader::~CDX9HLVertexShader() = default;

CDX9HLPixelShader::~CDX9HLPixelShader() = default;

void CDX9HLVertexShader::OnLastRelease() {
    CDX9GraphicsDevice* owner = GetGraphicsDevice();
    assert(owner != nullptr && "a vertex shader outlived its device");
    ReleaseShaderParts(this);
    // Read into a local before the destructor runs, because no member may be used after it.
    IMemoryAllocator* allocator = owner->GetAllocator();
    this->~CDX9HLVertexShader();
    allocator->Free(this);
}

void CDX9HLPixelShader::OnLastRelease() {
    CDX9GraphicsDevice* owner = GetGraphicsDevice();
    assert(owner != nullptr && "a pixel shader outlived its device");
    ReleaseShaderParts(this);
    IMemoryAllocator* allocator = owner->GetAllocator();
    this->~CDX9HLPixelShader();
    allocator->Free(this);
}

CDX9HLVertexShader* CDX9GraphicsDevice::CreateVertexShader(const void* bytes, std::size_t size) {
    return S_SHADER_BUILDER::Build<CDX9HLVertexShader>(platformDevice_, allocator_, bytes, size,
                                                       &platform::gfx::Device::CreateVertexShader);
}

CDX9HLPixelShader* CDX9GraphicsDevice::CreatePixelShader(const void* bytes, std::size_t size) {
    return S_SHADER_BUILDER::Build<CDX9HLPixelShader>(platformDevice_, allocator_, bytes, size,
                                                      &platform::gfx::Device::CreatePixelShader);
}

}  // namespace vhgl
