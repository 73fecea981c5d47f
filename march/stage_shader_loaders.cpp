/*
 * Turns a shader library held in memory into a shader object, through one exported function per
 * shader class. Each function only picks the class; the shared template does the work. It opens a
 * stream over the bytes, has a shader file object made from it, compares the magic and hands the
 * file to the class's maker. A missing device, a stream that does not open, a file that cannot be
 * made and a wrong magic all give the same null result.
 */
#include "march/stage_shader_loaders.h"

#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/io/input_stream.h"
#include "engine/nature/cloud_plane.h"
#include "engine/nature/grass_shader.h"
#include "engine/shader/constant_color_shader.h"
#include "engine/shader/decorated_shader.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/water_shader.h"
#include "engine/system/system.h"

namespace {

// The library file's first four bytes.
constexpr char kShaderLibraryMagic[4] = {'L', 'H', 'S', 'V'};

template <class T>
vhgl::CShader* LoadStageShader(const void* data, std::uint32_t size) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    // Tested before the stream is opened, so this return has nothing to undo.
    if (device == nullptr || allocator == nullptr || data == nullptr) return nullptr;
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(data, 0, size)) return nullptr;
    vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, allocator, allocator);
    vhgl::CShader* shader = nullptr;
    if (file != nullptr) {
        // With another magic the maker is not reached, so the reference it would have taken over
        // must be released here.
        if (std::memcmp(file->MainPart(), kShaderLibraryMagic, sizeof kShaderLibraryMagic) == 0) {
            // The maker takes over the file's reference.
            shader = vhgl::CreateDecoratedShader<T>(device, file, allocator);
        } else {
            (void)file->Release();
        }
    }
    // Runs whether or not a shader was made.
    stream.Reset();
    return shader;
}

}  // namespace

vhgl::CShader* LoadStaticIlluminationShader(const void* data, std::uint32_t size) {
    return LoadStageShader<vhgl::CStaticIlluminationShader>(data, size);
}
vhgl::CShader* LoadConstantColorShader(const void* data, std::uint32_t size) {
    return LoadStageShader<vhgl::CConstantColorShader>(data, size);
}
vhgl::CShader* LoadCloudPlaneShader(const void* data, std::uint32_t size) {
    return LoadStageShader<vhgl::CCloudPlaneShader>(data, size);
}
vhgl::CShader* LoadStreamWaterShader(const void* data, std::uint32_t size) {
    return LoadStageShader<vhgl::CStreamWaterShader>(data, size);
}
vhgl::CShader* LoadCalmWaterShader(const void* data, std::uint32_t size) {
    return LoadStageShader<vhgl::CCalmWaterShader2>(data, size);
}
vhgl::CShader* LoadGrassShader(const void* data, std::uint32_t size) {
    return LoadStageShader<vhgl::CGrassShader>(data, size);
}
