// The far figures' sprite shader: a standard shader whose own block holds the side's colour
// ("vReplaceColor"), made from a shader library image in memory. A library that names
// accessories gives a decorated shader; one whose accessories make five or more extra parameter
// blocks, or bytes that are not a shader library, give none.
#pragma once

#include <cstdint>

#include "engine/shader/standard_shader.h"

class CBillboardStandardShader : public vhgl::CStandardShader {
public:
    ~CBillboardStandardShader() override;
};

// The shader over the library bytes for the graphics device with the library's default
// allocator; null without a device or for bytes it cannot use.
[[nodiscard]] vhgl::CShader* CreateBillboardShader(const void* bytes, std::uint32_t size);
