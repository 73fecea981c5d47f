// The body of CreateDecoratedShader, for the files that make shaders of their own classes: a
// class derived from one of the library's shaders gives its declarations through a
// specialisation of SDecoratedDeclarations and then calls CreateDecoratedShader<T> as usual.
#pragma once

#include <cstring>
#include <new>

#include "engine/shader/binding_table.h"
#include "engine/shader/decorated_shader.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/system/allocator.h"

namespace vhgl {

// The declarations that head a class's own block (null for none); one specialisation per class.
template <class T>
struct SDecoratedDeclarations;

namespace decorated_detail {

// Rounds up to a multiple of 16, so that parts laid one behind another all start on the alignment
// of the whole block: 1 gives 16, 16 stays 16, 17 gives 32, and 0 stays 0.
inline std::size_t DecoratedRoundUp(std::size_t n) { return (n + 15) & ~std::size_t{15}; }

// Drops one reference from each of the first n blocks; these are the references
// CollectAccessoryResources handed out, never those of the caller's extras.
inline void ReleaseCollectedBlocks(S_SHADER_PARAMETER_BLOCK* const* blocks, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) (void)ReleaseParameterBlock(blocks[i]);
}

}  // namespace decorated_detail

// Works in four steps: measure the parts, take one zeroed block for all of them, construct the
// object at its start, then hand the remaining areas to Create. The areas follow in the order
// object, accessory chain, binding table pointers, technique blocks, own parameter block.
template <class T>
CShader* CreateDecoratedShader(CDX9GraphicsDevice* device, CShaderFile* file, IMemoryAllocator* allocator,
                               std::uint32_t extraCount, S_SHADER_PARAMETER_BLOCK* const* extras, bool validate) {
    using Decorated = CShaderDecorator<T>;
    // Without a library there is no reference to drop, so this is the one exit that skips
    // file->Release.
    if (file == nullptr) return nullptr;
    std::uint32_t options = 0;
    std::uint32_t accessoryBytes = 0;
    // The cheap checks come first, so the accessories are measured only with an allocator and at
    // most four extras. The measured numbers size the block below.
    if (allocator == nullptr || extraCount > 4 || !MeasureShaderAccessories(*file, &options, &accessoryBytes)) {
        (void)file->Release();
        return nullptr;
    }
    const bool decorated = file->AccessoryCount() != 0 && accessoryBytes != 0;
    const S_PARAMETER_RANGE* declarations = SDecoratedDeclarations<T>::Get();
    const std::uint32_t builtIn = declarations != nullptr ? ChainParameterCount(declarations) : 0;
    const std::size_t head = decorated_detail::DecoratedRoundUp(decorated ? sizeof(Decorated) : sizeof(T));
    const std::size_t chainBytes = decorated ? decorated_detail::DecoratedRoundUp(accessoryBytes) : 0;
    // Two pointer arrays, each with one entry more than its program count: 3 vertex and 2 pixel
    // programs take 7 pointers, which is 56 bytes with 8-byte pointers and 64 after rounding.
    const std::size_t bindings = decorated_detail::DecoratedRoundUp((std::size_t{file->VsCount()} + file->PsCount() + 2) * sizeof(S_BINDING_TABLE*));
    // Room for two technique blocks and one more byte: a block size of 20 gives 41, rounded to 48.
    const std::size_t blocks = decorated_detail::DecoratedRoundUp(2 * std::size_t{file->TechniqueBlockSize()} + 1);
    const std::size_t own = decorated_detail::DecoratedRoundUp(ParameterBlockBytes(builtIn + options + 1));
    const std::size_t total = head + chainBytes + bindings + blocks + own;
    // AllocAligned takes a signed 32-bit size, so a total above 0x7FFFFFFF counts as refused
    // memory instead of turning negative in the cast.
    auto* memory = total <= 0x7FFFFFFF ? static_cast<std::uint8_t*>(allocator->AllocAligned(
                                             static_cast<std::int32_t>(total), 16, S_ALLOC_TAG{kDecoratedShaderTag, 0}))
                                       : nullptr;
    if (memory == nullptr) {
        (void)file->Release();
        return nullptr;
    }
    // Must come before the placement new, which would otherwise have its object wiped. It leaves
    // the binding table pointers null until Create sets them.
    std::memset(memory, 0, total);

    CShader* shader = nullptr;
    S_SHADER_PARAMETER_BLOCK* resources[8] = {};
    std::uint32_t resourceCount = 0;
    // Either branch stores the allocator right after construction, ahead of any path that releases
    // the shader.
    if (decorated) {
        auto* d = new (memory) Decorated();
        d->allocator = allocator;
        d->state &= ~kShaderDecoratorCommit;
        shader = d;
        // The chain is built right behind the object. From here on a failure releases the shader
        // instead of freeing the memory directly, because a live object stands in it.
        if (!CreateShaderAccessories(memory + head, *file, 0, nullptr, &d->accessories)) {
            (void)shader->Release();
            (void)file->Release();
            return nullptr;
        }
        // The chain's head replaces the class's own declarations, so Create gets both through one
        // pointer.
        declarations = ApplyAccessoryChainSizes(d->accessories, declarations);
        S_SHADER_PARAMETER_BLOCK* collected[4] = {};
        bool overflow = false;
        // The collected blocks come with references that this function must drop on both the
        // refusal path and the normal one. Three collected and one extra pass; three and two make
        // 5 and are refused.
        const std::uint32_t n = CollectAccessoryResources(d->accessories, collected, allocator, &overflow);
        // Five or more blocks, the accessories' own or with the caller's, are more than a shader takes.
        if (overflow || n + extraCount >= 5) {
            decorated_detail::ReleaseCollectedBlocks(collected, n);
            (void)shader->Release();
            (void)file->Release();
            return nullptr;
        }
        for (std::uint32_t i = 0; i < n; ++i) resources[resourceCount++] = collected[i];
    } else {
        auto* plain = new (memory) T();
        plain->allocator = allocator;
        shader = plain;
    }
    // Marks where the accessories' blocks end and the caller's extras begin. Only those before it
    // are released below, since the extras are borrowed.
    const std::uint32_t collectedCount = resourceCount;
    for (std::uint32_t i = 0; i < extraCount && extras != nullptr; ++i) resources[resourceCount++] = extras[i];

    std::uint8_t* at = memory + head + chainBytes;
    auto** vs = reinterpret_cast<S_BINDING_TABLE**>(at);
    // The pixel array starts behind the vertex array's extra entry: with 3 vertex programs, at
    // pointer 4.
    auto** ps = vs + file->VsCount() + 1;
    std::uint8_t* blockMemory = at + bindings;
    std::uint8_t* ownMemory = blockMemory + blocks;
    bool ok = shader->Create(device, allocator, file, ownMemory, own, declarations, resourceCount, resources, vs, ps,
                             blockMemory, nullptr);
    // The shader holds its own references to the blocks it took.
    decorated_detail::ReleaseCollectedBlocks(resources, collectedCount);
    // Validation needs a created shader, so it is skipped when Create failed; both failures share
    // the release below.
    if (ok && validate) ok = shader->Validate();
    if (!ok) {
        (void)shader->Release();
        shader = nullptr;
    }
    (void)file->Release();
    return shader;
}

// The library's own classes are made in the library (decorated_shader.cpp).
class CStaticIlluminationShader;
class CConstantColorShader;
class CStandardShader;
class CCloudPlaneShader;
class CStreamWaterShader;
class CCalmWaterShader2;
class CGrassShader;
class CShadowMapShader;
// The extern declarations keep including files from instantiating these eight themselves, which
// would need specialisations that only decorated_shader.cpp has. Forward declarations of the
// classes are enough for that.
#define ZOREL_LIBRARY_DECORATED(T)                                                                            \
    extern template CShader* CreateDecoratedShader<T>(CDX9GraphicsDevice*, CShaderFile*, IMemoryAllocator*, \
                                                      std::uint32_t, S_SHADER_PARAMETER_BLOCK* const*, bool);
ZOREL_LIBRARY_DECORATED(CStaticIlluminationShader)
ZOREL_LIBRARY_DECORATED(CConstantColorShader)
ZOREL_LIBRARY_DECORATED(CStandardShader)
ZOREL_LIBRARY_DECORATED(CCloudPlaneShader)
ZOREL_LIBRARY_DECORATED(CStreamWaterShader)
ZOREL_LIBRARY_DECORATED(CCalmWaterShader2)
ZOREL_LIBRARY_DECORATED(CGrassShader)
ZOREL_LIBRARY_DECORATED(CShadowMapShader)
#undef ZOREL_LIBRARY_DECORATED

}  // namespace vhgl
