// The shader library file ("LHSV") read as a shader is built over it: the main and code parts
// read and checked, every table entry, pass entry, sampler table and accessory record visited,
// the six matching rules run, and every program made on the headless device.
//
// Every input leaves the allocator and the device as it found them; an accepted file's tables
// all lie inside it (the sanitizer build watches the reads).
#include <cstdint>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/io/input_stream.h"
#include "engine/shader/shader_file.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"

namespace {

// Made once in SetUp and shared by every input, so Run measures its memory before and after
// instead of making a new device.
vhgl::CDX9GraphicsDevice* g_device = nullptr;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_device = zorel::fuzz::CreateFuzzGraphicsDevice();
    ZOREL_FUZZ_CHECK(g_device != nullptr);
}

// Counts only what the current allocator holds under the shader library's tag. Run takes it before
// the file is built and again after its release.
std::int32_t LibraryBytes() {
    return vhgl::GetSystem()->GetCurrentAllocator()->GetTaggedSize(vhgl::kShaderLibraryCategory);
}

// Reads through the accessors so that a bad offset shows up as a bad read; the sum only gives the
// bytes read a use.
void Visit(const vhgl::CShaderFile& file) {
    bool found = false;
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < file.DimensionCount(vhgl::kDimensionEnvironment); ++i) {
        (void)file.MatchEnvironment(file.Environment(i), &found);
        // Each environment entry, used as its own key, must find a match. The index returned is
        // not compared, and the other five rules are run without requiring a match.
        ZOREL_FUZZ_CHECK(found);
    }
    for (std::uint32_t i = 0; i < file.DimensionCount(vhgl::kDimensionFeature); ++i) {
        (void)file.MatchFeature(file.Feature(i), &found);
    }
    for (std::uint32_t i = 0; i < file.DimensionCount(vhgl::kDimensionSkinning); ++i) {
        (void)file.MatchSkinning(file.Skinning(i), &found);
    }
    for (std::uint32_t i = 0; i < file.DimensionCount(vhgl::kDimensionMaterial); ++i) {
        (void)file.MatchMaterial(file.Material(i), &found);
    }
    for (std::uint32_t i = 0; i < file.DimensionCount(vhgl::kDimensionTexture); ++i) {
        (void)file.MatchTexture(file.TextureLayout(i), &found);
    }
    for (std::uint32_t i = 0; i < file.DimensionCount(vhgl::kDimensionCode); ++i) {
        (void)file.MatchCode(file.Code(i), &found);
    }
    // The block size is tested first because size - 1 would wrap at zero. Reading the last
    // element, index 11 for a size of 12, reaches the far end of each block.
    for (std::uint32_t t = 0; t < file.TechniqueCount() && file.TechniqueBlockSize() != 0; ++t) {
        sum += file.TechniqueBlock(t)[file.TechniqueBlockSize() - 1];
    }
    const std::uint32_t zero[7] = {};
    const std::uint32_t first = file.GetPassEntry(zero);
    // Pass entries are counted from the one the all-zero key gives: with first at 40 and three
    // passes, 40, 41 and 42 are read.
    for (std::uint32_t p = 0; p < file.PassCount(); ++p) {
        const vhgl::S_SHADER_PASS_ENTRY entry = file.PassEntry(first + p);
        for (std::uint32_t s = 0; s < file.SamplerCount(entry.samplerTable); ++s) {
            const vhgl::S_SHADER_SAMPLER_ENTRY sampler = file.Sampler(entry.samplerTable, s);
            if (sampler.name != nullptr) sum += static_cast<std::uint32_t>(std::strlen(sampler.name));
        }
    }
    for (std::uint32_t a = 0; a < file.AccessoryCount(); ++a) {
        const auto* record = static_cast<const char*>(file.AccessoryRecord(a));
        // The option count sits at byte 8 and is copied out, as the record may not be aligned. The
        // string follows 8 bytes per option: two options put it at 12 + 16 = 28.
        std::uint32_t options = 0;
        std::memcpy(&options, record + 8, 4);
        sum += static_cast<std::uint32_t>(std::strlen(record + 12 + 8 * options));
    }
    (void)sum;
}

int Run(const std::uint8_t* data, std::size_t size) {
    const std::int32_t device = zorel::fuzz::DeviceMemoryBytes();
    const std::int32_t library = LibraryBytes();
    vhgl::CByteArrayInputStream stream;
    // The size is tested before the cast, which would otherwise cut a larger one to 32 bits.
    if (size > 0xFFFFFFFFu || !stream.Open(data, 0, static_cast<std::uint32_t>(size))) return 0;
    vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, nullptr, nullptr);
    if (file != nullptr) {
        // Widened to 64 bits so that two large 32-bit sizes cannot wrap to a small sum and pass.
        ZOREL_FUZZ_CHECK(file->MainSize() + std::uint64_t{file->CodeSize()} <= size);
        Visit(*file);
        for (std::uint32_t i = 0; i < file->VsCount(); ++i) {
            // A program that cannot be made gives null and is passed over; one that is made is
            // released at once, before the device memory is compared.
            if (vhgl::CDX9HLVertexShader* shader = file->CreateVertexProgram(g_device, i)) shader->Release();
        }
        for (std::uint32_t i = 0; i < file->PsCount(); ++i) {
            if (vhgl::CDX9HLPixelShader* shader = file->CreatePixelProgram(g_device, i)) shader->Release();
        }
        // Zero means no other reference to the file remains.
        ZOREL_FUZZ_CHECK(file->Release() == 0);
    }
    // Reached for refused files too, so a failed read must also give back all it took.
    ZOREL_FUZZ_CHECK(LibraryBytes() == library);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == device);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(shader_library, SetUp, Run)
