// Vertex and pixel shader objects: a device shader made from one of our shader containers
// (platform/gfx/shader_program.h) together with the container's constant table. Shaders are made
// by the graphics device (CDX9GraphicsDevice::CreateVertexShader, CreatePixelShader); constants
// are written through the constant table to the device the shader was made on.
#pragma once

#include <cstdint>

#include "engine/system/resource.h"

namespace platform::gfx {
class ConstantTable;
class Device;
class PixelShader;
class VertexShader;
}  // namespace platform::gfx

namespace vhgl {

struct S_SHADER_BUILDER;

// What both shader kinds share: the device (one reference held) and the constant table.
class CDX9ShaderConstTable : public CResource {
public:
    [[nodiscard]] platform::gfx::ConstantTable* GetConstantTable() const { return constantTable; }
    [[nodiscard]] platform::gfx::Device* GetPlatformDevice() const { return device; }

    platform::gfx::Device* device = nullptr;
    platform::gfx::ConstantTable* constantTable = nullptr;

protected:
    CDX9ShaderConstTable() = default;
    ~CDX9ShaderConstTable() override;
};

class CDX9HLVertexShader final : public CDX9ShaderConstTable {
public:
    // Releases the device reference, the constant table and the shader, destroys the object and
    // gives its memory back to the device's allocator.
    void OnLastRelease() override;

    platform::gfx::VertexShader* platformShader = nullptr;

private:
    friend struct S_SHADER_BUILDER;
    CDX9HLVertexShader() = default;
    ~CDX9HLVertexShader() override;
};

class CDX9HLPixelShader final : public CDX9ShaderConstTable {
public:
    // As the vertex shader's.
    void OnLastRelease() override;

    platform::gfx::PixelShader* platformShader = nullptr;

private:
    friend struct S_SHADER_BUILDER;
    CDX9HLPixelShader() = default;
    ~CDX9HLPixelShader() override;
};

}  // namespace vhgl
