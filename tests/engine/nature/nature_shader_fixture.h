// The grass and cloud shaders over their demo libraries, decorated as the stage makes them: the
// shader class's own declarations head the chain, the accessories of the library's records
// follow.
#pragma once

#include <string>

#include "engine/nature/cloud_plane.h"
#include "engine/nature/grass_shader.h"
#include "engine/shader/shader_decorator.h"
#include "tests/engine/shader_fixture.h"
#include "tools/databuild/shader_library_source.h"

namespace zorel::test {

class NatureShaderTest : public ShaderTest {
protected:
    using GrassShader = vhgl::CShaderDecorator<vhgl::CGrassShader>;
    using CloudShader = vhgl::CShaderDecorator<vhgl::CCloudPlaneShader>;

    vhgl::CShaderFile* GrassLibrary() {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(databuild::BuildDemoGrassLibrary(DemoFolder(), &bytes, &error)) << error;
        return LoadLibrary(bytes);
    }
    vhgl::CShaderFile* CloudLibrary() {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(databuild::BuildDemoCloudLibrary(DemoFolder(), &bytes, &error)) << error;
        return LoadLibrary(bytes);
    }

    template <class T>
    vhgl::CShaderDecorator<T>* MakeNature(vhgl::CShaderFile* file, const vhgl::S_PARAMETER_RANGE* own,
                                          std::uint32_t extraCount = 0,
                                          vhgl::S_SHADER_PARAMETER_BLOCK* const* extras = nullptr) {
        using Shader = vhgl::CShaderDecorator<T>;
        std::uint32_t count = 0;
        std::uint32_t bytes = 0;
        if (file == nullptr || !vhgl::MeasureShaderAccessories(*file, &count, &bytes)) return nullptr;
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        const std::size_t head = (sizeof(Shader) + 15) & ~std::size_t{15};
        auto* memory = static_cast<std::uint8_t*>(
            allocator->AllocAligned(static_cast<std::int32_t>(head + bytes), 16, vhgl::S_ALLOC_TAG{7, 0}));
        auto* shader = new (memory) Shader();
        shader->allocator = allocator;
        if (!vhgl::CreateShaderAccessories(memory + head, *file, 0, nullptr, &shader->accessories) && bytes != 0) {
            shader->Release();
            return nullptr;
        }
        const vhgl::S_PARAMETER_RANGE* chain = vhgl::ApplyAccessoryChainSizes(shader->accessories, own);
        auto& parts = parts_.emplace_back(std::make_unique<Parts>());
        parts->vs.assign(file->VsCount() + 1, nullptr);
        parts->ps.assign(file->PsCount() + 1, nullptr);
        parts->blocks.assign(2 * file->TechniqueBlockSize() + 1, 0);
        if (!shader->Create(device_, allocator, file, parts->own, sizeof parts->own, chain, extraCount, extras,
                            parts->vs.data(), parts->ps.data(), parts->blocks.data(), nullptr)) {
            shader->Release();
            return nullptr;
        }
        shaders_.push_back(shader);
        return shader;
    }
};

}  // namespace zorel::test
