// A shader over one of the demo's shader libraries (demo/shaders/<name>.txt), built as the data
// builder builds it, for the stage tests that draw with the real library or with a changed copy.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/io/input_stream.h"
#include "engine/shader/decorated_shader.h"
#include "engine/shader/shader_file.h"
#include "platform/file.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"

namespace zorel::test {

// The library's source changed by `change` (when given), written and made a shader of class T;
// null, with a failure added, when a step fails.
template <class T>
vhgl::CShader* DemoLibraryShader(vhgl::CDX9GraphicsDevice* device, vhgl::IMemoryAllocator* allocator,
                                 const std::string& name,
                                 const std::function<void(databuild::ShaderLibrarySource&)>& change = {}) {
    std::string text;
    std::string bytes;
    std::string error;
    EXPECT_TRUE(platform::ReadWholeFile(DemoFolder() + "/shaders/" + name + ".txt", text)) << name;
    databuild::ShaderLibrarySource source;
    EXPECT_TRUE(databuild::ParseShaderLibrarySource(text, DemoFolder() + "/shaders", &source, &error)) << error;
    if (change) change(source);
    EXPECT_TRUE(databuild::WriteShaderLibrary(source, &bytes, &error)) << error;
    vhgl::CByteArrayInputStream stream;
    EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
    vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, nullptr, nullptr);
    EXPECT_NE(file, nullptr) << name;
    return file != nullptr ? vhgl::CreateDecoratedShader<T>(device, file, allocator) : nullptr;
}

}  // namespace zorel::test
