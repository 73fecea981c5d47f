// The fixture of the program scenes: the draw fixture with shaders made from program texts and
// constant tables, and the 2-D transform program of the shader pack to put screen rectangles
// through a vertex program.
#pragma once

#include <string>
#include <vector>

#include "gl_draw_fixture.h"
#include "platform/gfx/shader_program.h"
#include "tools/databuild/shader_pack_writer.h"
#include "tools/databuild/shader_program_writer.h"

namespace platform::gltest {

inline std::string Container(gfx::ShaderStage stage, const std::string& text,
                             const std::vector<gfx::ShaderConstant>& constants) {
    gfx::ShaderProgram program;
    program.stage = stage;
    program.text = text;
    program.constants = constants;
    std::string bytes;
    EXPECT_TRUE(databuild::WriteShaderProgram(program, &bytes));
    return bytes;
}

class GlProgramTest : public GlDrawTest {
protected:
    Ref<gfx::PixelShader> Pixel(const std::string& text, const std::vector<gfx::ShaderConstant>& constants = {}) {
        const std::string bytes = Container(gfx::ShaderStage::Pixel, text, constants);
        return Ref<gfx::PixelShader>::Adopt(device_->CreatePixelShader(bytes.data(), bytes.size()));
    }
    Ref<gfx::VertexShader> Vertex(const std::string& text, const std::vector<gfx::ShaderConstant>& constants = {}) {
        const std::string bytes = Container(gfx::ShaderStage::Vertex, text, constants);
        return Ref<gfx::VertexShader>::Adopt(device_->CreateVertexShader(bytes.data(), bytes.size()));
    }
    // The constant table of a program, to set its constants by name.
    static Ref<gfx::ConstantTable> Table(gfx::ShaderStage stage, const std::string& text,
                                         const std::vector<gfx::ShaderConstant>& constants) {
        const std::string bytes = Container(stage, text, constants);
        return Ref<gfx::ConstantTable>::Adopt(gfx::ConstantTable::Create(bytes.data(), bytes.size()));
    }

    // Binds the shader pack's 2-D transform program with no move, full alpha and the back
    // buffer's size, so screen rectangles land where the fixed path puts them.
    void UseScreenProgram() {
        const gfx::ShaderProgram program = *databuild::DemoShaderPrograms()[0];
        const std::string bytes = Container(program.stage, program.text, program.constants);
        screenProgram_ = Ref<gfx::VertexShader>::Adopt(device_->CreateVertexShader(bytes.data(), bytes.size()));
        ASSERT_TRUE(screenProgram_);
        ASSERT_EQ(device_->SetVertexShader(screenProgram_.Get()), Result::Ok);
        const float mat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float size[4] = {2.0f / kSize, -2.0f / kSize, -1.0f, 1.0f};
        ASSERT_EQ(device_->SetVertexShaderConstantF(0, mat, 4), Result::Ok);
        ASSERT_EQ(device_->SetVertexShaderConstantF(4, size, 1), Result::Ok);
    }

    Ref<gfx::Texture> SolidTexture(std::uint32_t argb, gfx::Format format = gfx::Format::A8R8G8B8) {
        Ref<gfx::Texture> texture =
            Ref<gfx::Texture>::Adopt(device_->CreateTexture(1, 1, 1, 0, format, gfx::Pool::Managed));
        gfx::LockedRect locked;
        EXPECT_TRUE(texture && texture->LockRect(0, &locked, nullptr, 0) == Result::Ok);
        if (!texture) return nullptr;
        std::memcpy(locked.bits, &argb, 4);
        EXPECT_EQ(texture->UnlockRect(0), Result::Ok);
        return texture;
    }

    Ref<gfx::VertexShader> screenProgram_;
};

inline gfx::ShaderConstant IntConstant(const std::string& name, std::uint16_t index, std::uint8_t columns = 4) {
    gfx::ShaderConstant c = databuild::FloatVectorConstant(name, index, columns);
    c.registerSet = gfx::RegisterSet::Int4;
    c.type = gfx::ConstantType::Int;
    c.constantClass = columns == 1 ? gfx::ConstantClass::Scalar : gfx::ConstantClass::Vector;
    return c;
}

inline gfx::ShaderConstant BoolConstant(const std::string& name, std::uint16_t index) {
    gfx::ShaderConstant c = databuild::FloatVectorConstant(name, index, 1);
    c.registerSet = gfx::RegisterSet::Bool;
    c.type = gfx::ConstantType::Bool;
    c.constantClass = gfx::ConstantClass::Scalar;
    return c;
}

}  // namespace platform::gltest
