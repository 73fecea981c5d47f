// Shaders of the special classes made over one shader library, with the accessories its records
// name: the class's object, the accessory chain, the binding tables, the technique blocks and the
// own parameter block (the class's declarations, one entry per accessory parameter and one more)
// all lie in one block from the allocator.
#pragma once

#include <cstdint>

#include "engine/shader/shader.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CShaderFile;
class IMemoryAllocator;
struct S_PARAMETER_RANGE;
struct S_SHADER_PARAMETER_BLOCK;

// The allocation tag of a made shader's block.
inline constexpr std::uint32_t kDecoratedShaderTag = 6;

// A shader of class T over the library: a CShaderDecorator<T> when the library names accessories,
// a plain T otherwise. The caller's reference to the library is taken over: it is dropped whatever
// the result. Null when the accessories cannot be measured or built, when they make more than four
// extra parameter blocks together with the caller's `extras`, when the block cannot be had or the
// shader cannot be created, and, with `validate`, when the class's validation refuses it again.
// The library makes T = CStaticIlluminationShader, CConstantColorShader, CStandardShader,
// CCloudPlaneShader, CStreamWaterShader, CCalmWaterShader2, CGrassShader and CShadowMapShader; a
// file that makes a class of its own includes decorated_shader_make.h.
template <class T>
[[nodiscard]] CShader* CreateDecoratedShader(CDX9GraphicsDevice* device, CShaderFile* file, IMemoryAllocator* allocator,
                                             std::uint32_t extraCount = 0,
                                             S_SHADER_PARAMETER_BLOCK* const* extras = nullptr, bool validate = false);

}  // namespace vhgl
