/*
 * Compiles the body of CreateDecoratedShader for the library's eight shader classes and tells it
 * which declarations head each class's own parameter block. The header with the body marks the
 * same eight as extern templates, so files that include it link to the code made here. The body
 * calls SDecoratedDeclarations<T>::Get, and the primary template has no definition, so a
 * specialisation must stand ahead of its instantiation. Adding a library class takes a
 * specialisation and an instantiation here, and a forward declaration and a list entry in
 * decorated_shader_make.h.
 */
#include "engine/shader/decorated_shader.h"

#include "engine/nature/cloud_plane.h"
#include "engine/nature/grass_shader.h"
#include "engine/shader/constant_color_shader.h"
#include "engine/shader/decorated_shader_make.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/shadow_map_shader.h"
#include "engine/shader/standard_shader.h"
#include "engine/shader/water_shader.h"

namespace vhgl {

// The declarations that head each class's own block (the constant-colour and standard shaders have
// none).
template <>
struct SDecoratedDeclarations<CStaticIlluminationShader> {
    // The pointer is used twice per made shader: first to count the entries the own block needs,
    // then as the start of the declaration chain given to Create.
    static const S_PARAMETER_RANGE* Get() { return &kStaticIlluminationDeclaration; }
};
template <>
struct SDecoratedDeclarations<CConstantColorShader> {
    // With null the count of built-in parameters is 0, so the own block is sized for the
    // accessories' parameters and one more entry.
    static const S_PARAMETER_RANGE* Get() { return nullptr; }
};
template <>
struct SDecoratedDeclarations<CStandardShader> {
    static const S_PARAMETER_RANGE* Get() { return nullptr; }
};
template <>
struct SDecoratedDeclarations<CCloudPlaneShader> {
    static const S_PARAMETER_RANGE* Get() { return CloudShaderDeclarations(); }
};
template <>
struct SDecoratedDeclarations<CStreamWaterShader> {
    static const S_PARAMETER_RANGE* Get() { return &kStreamWaterDeclaration; }
};
template <>
struct SDecoratedDeclarations<CCalmWaterShader2> {
    static const S_PARAMETER_RANGE* Get() { return &kCalmWaterDeclaration; }
};
template <>
struct SDecoratedDeclarations<CShadowMapShader> {
    // No declarations here either: the block is sized as for the constant-colour class.
    static const S_PARAMETER_RANGE* Get() { return nullptr; }
};
template <>
struct SDecoratedDeclarations<CGrassShader> {
    static const S_PARAMETER_RANGE* Get() { return GrassShaderDeclarations(); }
};

// The parameter list must match the template's exactly. Default arguments play no part in it, so
// the last three parameters are spelled out although callers may omit them.
template CShader* CreateDecoratedShader<CStaticIlluminationShader>(CDX9GraphicsDevice*, CShaderFile*,
                                                                   IMemoryAllocator*, std::uint32_t,
                                                                   S_SHADER_PARAMETER_BLOCK* const*, bool);
template CShader* CreateDecoratedShader<CConstantColorShader>(CDX9GraphicsDevice*, CShaderFile*, IMemoryAllocator*,
                                                              std::uint32_t, S_SHADER_PARAMETER_BLOCK* const*, bool);
template CShader* CreateDecoratedShader<CStandardShader>(CDX9GraphicsDevice*, CShaderFile*, IMemoryAllocator*,
                                                         std::uint32_t, S_SHADER_PARAMETER_BLOCK* const*, bool);
template CShader* CreateDecoratedShader<CCloudPlaneShader>(CDX9GraphicsDevice*, CShaderFile*, IMemoryAllocator*,
                                                           std::uint32_t, S_SHADER_PARAMETER_BLOCK* const*, bool);
template CShader* CreateDecoratedShader<CStreamWaterShader>(CDX9GraphicsDevice*, CShaderFile*, IMemoryAllocator*,
                                                            std::uint32_t, S_SHADER_PARAMETER_BLOCK* const*, bool);
template CShader* CreateDecoratedShader<CCalmWaterShader2>(CDX9GraphicsDevice*, CShaderFile*, IMemoryAllocator*,
                                                           std::uint32_t, S_SHADER_PARAMETER_BLOCK* const*, bool);
template CShader* CreateDecoratedShader<CShadowMapShader>(CDX9GraphicsDevice*, CShaderFile*, IMemoryAllocator*,
                                                          std::uint32_t, S_SHADER_PARAMETER_BLOCK* const*, bool);
template CShader* CreateDecoratedShader<CGrassShader>(CDX9GraphicsDevice*, CShaderFile*, IMemoryAllocator*,
                                                      std::uint32_t, S_SHADER_PARAMETER_BLOCK* const*, bool);

}  // namespace vhgl
