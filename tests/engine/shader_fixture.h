// What the shader-state and shader tests share: the headless device, the shader state manager,
// shader libraries built by the writer, and shaders made over them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_state_manager.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_library_writer.h"

namespace zorel::test {

// Gives shader cases a device, the state manager and helpers that turn a library description into
// live shaders. A source is written to bytes, the bytes are read into a shader file, and
// MakeShader or MakeDecorated constructs a shader over that file. Files and shaders that were made
// successfully are recorded in the fixture and released in TearDown, so a case must not release
// them as well. The side memory a shader is given stays in parts_ until the fixture itself is
// destroyed.
class ShaderTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
    }

    void TearDown() override {
        // Shaders go first because they use the files and the manager; the manager's own reference
        // goes last, so the check below can find it gone.
        for (vhgl::CShader* shader : shaders_) shader->Release();
        for (vhgl::CShaderFile* file : files_) file->Release();
        // TearDown also runs after a failed SetUp, when the manager may still be null.
        if (manager_ != nullptr) manager_->Release();
        EXPECT_EQ(vhgl::PeekShaderStateManager(), nullptr) << "a shader kept the manager";
        // Clears the manager even if the check above failed, so one case's leftover doesn't carry
        // into the next.
        vhgl::ResetShaderStateManager();
        GraphicsDeviceTest::TearDown();
    }

    vhgl::CShaderFile* LoadLibrary(const std::string& bytes) {
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, nullptr, nullptr);
        // A file that could not be read is returned as null but not recorded, so TearDown can
        // release its list without a check.
        if (file != nullptr) files_.push_back(file);
        return file;
    }

    vhgl::CShaderFile* LoadLibrary(const databuild::ShaderLibrarySource& source) {
        std::string bytes;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // After a failure the load is still tried with whatever bytes there are.
        EXPECT_TRUE(databuild::WriteShaderLibrary(source, &bytes, &error)) << error;
        return LoadLibrary(bytes);
    }

    vhgl::CShaderFile* DemoLibrary() {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(databuild::BuildDemoMaterialLibrary(DemoFolder(), &bytes, &error)) << error;
        return LoadLibrary(bytes);
    }

    // A shader of class T over the file; null when Create fails (the shader is released then).
    template <class T = vhgl::CShader>
    T* MakeShader(vhgl::CShaderFile* file, const vhgl::S_PARAMETER_RANGE* declarations = nullptr,
                  std::uint32_t extraCount = 0, vhgl::S_SHADER_PARAMETER_BLOCK* const* extras = nullptr) {
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        void* memory = allocator->Alloc(static_cast<std::int32_t>(sizeof(T)), vhgl::S_ALLOC_TAG{7, 0});
        T* shader = new (memory) T();
        // The shader was built by placement new in this allocator's memory. The field is set
        // before Create, since a failed Create leads straight to Release.
        shader->allocator = allocator;
        // Held by pointer so that the addresses handed to Create stay the same when parts_ grows
        // for later shaders.
        auto& parts = parts_.emplace_back(std::make_unique<Parts>());
        const std::uint32_t vs = file != nullptr ? file->VsCount() : 0;
        const std::uint32_t ps = file != nullptr ? file->PsCount() : 0;
        // The extra entry keeps data() pointing at real memory when there are no programs or no
        // file.
        parts->vs.assign(vs + 1, nullptr);
        parts->ps.assign(ps + 1, nullptr);
        // Room for two technique blocks and one spare byte: a block size of 4 gives 9 bytes, a
        // size of 0 still gives 1.
        parts->blocks.assign(2 * (file != nullptr ? file->TechniqueBlockSize() : 0) + 1, 0);
        if (!shader->Create(device_, allocator, file, parts->own, sizeof parts->own, declarations, extraCount, extras,
                            parts->vs.data(), parts->ps.data(), parts->blocks.data(), nullptr)) {
            shader->Release();
            return nullptr;
        }
        shaders_.push_back(shader);
        return shader;
    }

    // A shader of class T with the accessories of the file's records in the memory behind it (and
    // the class's own declarations, when given, heading the chain); null when a record or Create
    // fails (the shader is released then).
    template <class T = vhgl::CShader>
    vhgl::CShaderDecorator<T>* MakeDecorated(vhgl::CShaderFile* file, const vhgl::S_PARAMETER_RANGE* own = nullptr,
                                             std::uint32_t extraCount = 0,
                                             vhgl::S_SHADER_PARAMETER_BLOCK* const* extras = nullptr) {
        using Shader = vhgl::CShaderDecorator<T>;
        std::uint32_t count = 0;
        std::uint32_t bytes = 0;
        // Unlike MakeShader, this needs a file, since its records decide how much memory to
        // allocate. The measure also fails when a required accessory has no creator.
        if (file == nullptr || !vhgl::MeasureShaderAccessories(*file, &count, &bytes)) return nullptr;
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        const std::size_t head = (sizeof(Shader) + 15) & ~std::size_t{15};
        // Shader and accessories share one allocation: the shader at its start, the accessories
        // from the rounded-up head on.
        auto* memory = static_cast<std::uint8_t*>(
            allocator->AllocAligned(static_cast<std::int32_t>(head + bytes), 16, vhgl::S_ALLOC_TAG{7, 0}));
        auto* shader = new (memory) Shader();
        shader->allocator = allocator;
        // Nothing made while some record has a creator: a creator refused its record.
        if (!vhgl::CreateShaderAccessories(memory + head, *file, 0, nullptr, &shader->accessories) && bytes != 0) {
            shader->Release();
            return nullptr;
        }
        // Also reached with bytes equal to 0, when no record has a creator; the shader then simply
        // has no accessories.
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

    // The constant writes since the log was cleared.
    [[nodiscard]] std::size_t ConstantWrites() const {
        // Adds up float, integer and boolean writes of both shader stages, so a case can check
        // that nothing at all was written. Which kind it was doesn't show.
        std::size_t n = 0;
        for (hl::CallKind kind :
             {hl::CallKind::SetVertexShaderConstantF, hl::CallKind::SetVertexShaderConstantI,
              hl::CallKind::SetVertexShaderConstantB, hl::CallKind::SetPixelShaderConstantF,
              hl::CallKind::SetPixelShaderConstantI, hl::CallKind::SetPixelShaderConstantB}) {
            n += CallCount(kind);
        }
        return n;
    }

    struct Parts {
        // Aligned memory for the shader's own parameter block. It is handed over together with its
        // size, so Create can tell whether the chain fits.
        alignas(16) std::uint8_t own[4096];
        std::vector<vhgl::S_BINDING_TABLE*> vs;
        std::vector<vhgl::S_BINDING_TABLE*> ps;
        std::vector<std::uint8_t> blocks;
    };

    vhgl::CShaderStateManager* manager_ = nullptr;
    std::vector<vhgl::CShaderFile*> files_;
    std::vector<vhgl::CShader*> shaders_;
    std::vector<std::unique_ptr<Parts>> parts_;
};

}  // namespace zorel::test
