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
        return MakeDecorated<T>(file, own, extraCount, extras);
    }
};

}  // namespace zorel::test
