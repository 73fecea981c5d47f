// The shader pack of the 2-D prims (archive entry 1) over the headless graphics device, entered as
// the draw context enters it: the table read, every offset and program checked, and the shaders of
// the good slots made.
//
// Every input leaves the device as it found it (the shaders released, its memory given back); a
// slot the reader accepts lies wholly inside the input and holds a program of its slot's stage.
#include <cstdint>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/gfx/shader_program.h"
#include "ui/prims/draw_context.h"

namespace {

namespace gfx = platform::gfx;

vhgl::CDX9GraphicsDevice* g_device = nullptr;
Prim2DContext* g_context = nullptr;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_device = zorel::fuzz::CreateFuzzGraphicsDevice();
    ZOREL_FUZZ_CHECK(g_device != nullptr);
    g_context = new Prim2DContext();
}

int Run(const std::uint8_t* data, std::size_t size) {
    const std::int32_t memory = zorel::fuzz::DeviceMemoryBytes();
    SShaderPackSlot slots[kShaderPackPrograms];
    const bool read = ReadShaderPack(data, size, slots);
    for (int k = 0; k < kShaderPackPrograms; ++k) {
        const SShaderPackSlot& s = slots[k];
        if (s.size == 0) continue;
        ZOREL_FUZZ_CHECK(read);
        ZOREL_FUZZ_CHECK(s.offset <= size && s.size <= size - s.offset);
        gfx::ShaderProgram program;
        ZOREL_FUZZ_CHECK(gfx::ReadShaderProgram(data + s.offset, s.size, &program));
        ZOREL_FUZZ_CHECK(program.stage == (k < 2 ? gfx::ShaderStage::Vertex : gfx::ShaderStage::Pixel));
    }
    g_context->MakeShaders(data, size);
    g_context->Release();
    ZOREL_FUZZ_CHECK(g_context->TransformShader() == nullptr);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == memory);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(shader_pack, SetUp, Run)
