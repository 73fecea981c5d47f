// Shader program containers, read by the library's reader and made into vertex and pixel shaders
// by the graphics device over the headless back end, then bound and their constants written the
// way the renderer writes them (defaults, then every constant by name through each setter).
//
// Checks: a refused container leaves the program empty; a read program is stored again by the
// demo-data builder's writer and reads back the same; the device makes a shader exactly when the
// container reads as one of its stage with a constant table and a model the device runs; every
// register write stays inside its constant's registers; every input gives back what it made.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"
#include "platform/headless/gfx_headless.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;

vhgl::CDX9GraphicsDevice* g_device = nullptr;

// Values handed to the setters: as many as the largest of them takes from this buffer.
constexpr std::uint32_t kValueWords = 1024;
float g_floats[kValueWords];
std::int32_t g_ints[kValueWords];
gfx::Vector4 g_vectors[kValueWords / 4];
gfx::Matrix4 g_matrices[kValueWords / 16];

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_device = zorel::fuzz::CreateFuzzGraphicsDevice();
    // The checks read the calls the device logs.
    hl::SetCallLogEnabled(g_device->GetPlatformDevice(), true);
    for (std::uint32_t k = 0; k < kValueWords; ++k) {
        g_floats[k] = static_cast<float>(k) * 0.5f - 3.0f;
        g_ints[k] = static_cast<std::int32_t>(k % 7) - 2;
    }
    for (std::uint32_t k = 0; k < kValueWords / 4; ++k) g_vectors[k] = {g_floats[4 * k], 1.0f, -2.0f, 0.25f};
    for (std::uint32_t k = 0; k < kValueWords / 16; ++k) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) g_matrices[k].m[r][c] = static_cast<float>(r * 4 + c) + static_cast<float>(k);
        }
    }
}

std::uint32_t LiveResources() {
    const gfx::Device* native = g_device->GetPlatformDevice();
    return hl::LiveResourceCount(native, gfx::Pool::Managed) + hl::LiveResourceCount(native, gfx::Pool::Default);
}

bool SameConstant(const gfx::ShaderConstant& a, const gfx::ShaderConstant& b) {
    return a.name == b.name && a.registerSet == b.registerSet && a.registerIndex == b.registerIndex &&
           a.registerCount == b.registerCount && a.constantClass == b.constantClass && a.type == b.type &&
           a.rows == b.rows && a.columns == b.columns && a.elements == b.elements && a.defaultValue == b.defaultValue;
}

bool SameProgram(const gfx::ShaderProgram& a, const gfx::ShaderProgram& b) {
    return a.stage == b.stage && a.modelMajor == b.modelMajor && a.modelMinor == b.modelMinor &&
           a.hasConstantTable == b.hasConstantTable && a.text == b.text &&
           std::equal(a.constants.begin(), a.constants.end(), b.constants.begin(), b.constants.end(), SameConstant);
}

bool IsConstantWrite(hl::CallKind kind) {
    switch (kind) {
        case hl::CallKind::SetVertexShaderConstantF:
        case hl::CallKind::SetVertexShaderConstantI:
        case hl::CallKind::SetVertexShaderConstantB:
        case hl::CallKind::SetPixelShaderConstantF:
        case hl::CallKind::SetPixelShaderConstantI:
        case hl::CallKind::SetPixelShaderConstantB:
            return true;
        default:
            return false;
    }
}

// Every register write the device saw since the log was cleared lies inside the constant's
// registers.
void CheckWritesInside(const gfx::ConstantDesc& desc) {
    gfx::Device* native = g_device->GetPlatformDevice();
    for (const hl::CallRecord& call : hl::Calls(native)) {
        if (!IsConstantWrite(call.kind)) continue;
        ZOREL_FUZZ_CHECK(call.args[0] == desc.registerIndex);
        ZOREL_FUZZ_CHECK(call.args[1] >= 1 && call.args[1] <= desc.registerCount);
    }
    hl::ClearCalls(native);
}

// Every constant of the table through every setter, as many values as it takes (up to the
// buffers' size).
void WriteConstants(const gfx::ConstantTable* table) {
    gfx::Device* native = g_device->GetPlatformDevice();
    hl::ClearCalls(native);
    (void)table->SetDefaults(native);
    // Each default went to the registers of a constant that has one.
    for (const hl::CallRecord& call : hl::Calls(native)) {
        if (!IsConstantWrite(call.kind)) continue;
        bool inside = false;
        for (std::uint32_t i = 0; i < table->ConstantCount() && !inside; ++i) {
            gfx::ConstantDesc desc;
            std::uint32_t count = 1;
            inside = table->GetConstantDesc(table->GetConstant(i), &desc, &count) && desc.defaultValue != nullptr &&
                     call.args[0] == desc.registerIndex && call.args[1] >= 1 && call.args[1] <= desc.registerCount;
        }
        ZOREL_FUZZ_CHECK(inside);
    }
    hl::ClearCalls(native);
    for (std::uint32_t i = 0; i < table->ConstantCount(); ++i) {
        const gfx::ConstantHandle handle = table->GetConstant(i);
        gfx::ConstantDesc desc;
        std::uint32_t count = 1;
        ZOREL_FUZZ_CHECK(handle != 0 && table->GetConstantDesc(handle, &desc, &count) && count == 1);
        ZOREL_FUZZ_CHECK(desc.name != nullptr && table->GetConstantByName(0, desc.name) == handle);
        const bool sampler = desc.registerSet == gfx::RegisterSet::Sampler;
        ZOREL_FUZZ_CHECK(table->GetSamplerIndex(handle) == (sampler ? desc.registerIndex : 0xFFFFFFFFu));
        const std::uint32_t words = std::min(desc.bytes / 4, kValueWords);
        (void)table->SetValue(native, handle, g_floats, words * 4);
        CheckWritesInside(desc);
        (void)table->SetFloatArray(native, handle, g_floats, words);
        CheckWritesInside(desc);
        (void)table->SetIntArray(native, handle, g_ints, words);
        CheckWritesInside(desc);
        (void)table->SetBoolArray(native, handle, g_ints, words);
        CheckWritesInside(desc);
        (void)table->SetVectorArray(native, handle, g_vectors, std::min(desc.elements, kValueWords / 4));
        CheckWritesInside(desc);
        (void)table->SetMatrixArray(native, handle, g_matrices, std::min(desc.elements, kValueWords / 16));
        CheckWritesInside(desc);
        (void)table->SetMatrixTranspose(native, handle, g_matrices[1]);
        CheckWritesInside(desc);
    }
}

int Run(const std::uint8_t* data, std::size_t size) {
    const std::uint32_t live = LiveResources();
    const std::int32_t memory = zorel::fuzz::DeviceMemoryBytes();

    gfx::ShaderProgram program;
    program.text = "left from before";
    const bool read = gfx::ReadShaderProgram(data, size, &program);
    if (read) {
        ZOREL_FUZZ_CHECK(gfx::ShaderProgramSize(data, size) <= size);
        std::string again;
        ZOREL_FUZZ_CHECK(databuild::WriteShaderProgram(program, &again));
        gfx::ShaderProgram reread;
        ZOREL_FUZZ_CHECK(gfx::ReadShaderProgram(again.data(), again.size(), &reread) && SameProgram(program, reread));
    } else {
        ZOREL_FUZZ_CHECK(SameProgram(program, gfx::ShaderProgram{}));
    }

    const gfx::Caps caps = hl::GetConfig().caps;
    const bool runs = read && program.hasConstantTable &&
                      (gfx::ProgramVersionWord(program) & 0xFFFF) <=
                          ((program.stage == gfx::ShaderStage::Vertex ? caps.vertexShaderVersion
                                                                      : caps.pixelShaderVersion) &
                           0xFFFF);

    vhgl::CDX9HLVertexShader* vertex = g_device->CreateVertexShader(data, size);
    ZOREL_FUZZ_CHECK((vertex != nullptr) == (runs && program.stage == gfx::ShaderStage::Vertex));
    vhgl::CDX9HLPixelShader* pixel = g_device->CreatePixelShader(data, size);
    ZOREL_FUZZ_CHECK((pixel != nullptr) == (runs && program.stage == gfx::ShaderStage::Pixel));

    if (vertex != nullptr) {
        ZOREL_FUZZ_CHECK(vertex->GetConstantTable()->ConstantCount() == program.constants.size());
        g_device->SetDeviceVertexShader(vertex);
        WriteConstants(vertex->GetConstantTable());
        g_device->SetDeviceVertexShader(nullptr);
        vertex->Release();
    }
    if (pixel != nullptr) {
        ZOREL_FUZZ_CHECK(pixel->GetConstantTable()->ConstantCount() == program.constants.size());
        g_device->SetDevicePixelShader(pixel);
        WriteConstants(pixel->GetConstantTable());
        g_device->SetDevicePixelShader(nullptr);
        pixel->Release();
    }
    hl::ClearCalls(g_device->GetPlatformDevice());
    ZOREL_FUZZ_CHECK(LiveResources() == live);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == memory);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(shader_program, SetUp, Run)
