/*
 * Holds one counted parameter set in a file-level pointer, together with the allocator it came
 * from. The first Get creates it and the last Release destroys it, so a later Get starts again
 * from the default depth range. SetDepthRange raises a change flag that ApplyDepthRange consumes.
 */
#include "engine/shader/global_shader_parameters.h"

#include <new>

#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

S_GLOBAL_SHADER_PARAMETERS* g_globalParameters = nullptr;
IMemoryAllocator* g_globalParametersAllocator = nullptr;

}  // namespace

S_GLOBAL_SHADER_PARAMETERS* GetGlobalShaderParameters(IMemoryAllocator* allocator) {
    // The allocator matters only while no set exists; later callers share the set whatever they
    // pass.
    if (g_globalParameters == nullptr) {
        IMemoryAllocator* from = allocator != nullptr ? allocator : GetDefaultAllocator();
        if (from == nullptr) return nullptr;
        void* memory = from->AllocAligned(static_cast<std::int32_t>(sizeof(S_GLOBAL_SHADER_PARAMETERS)), 16,
                                          S_ALLOC_TAG{kAllocCategoryScene, 0});
        if (memory == nullptr) return nullptr;
        g_globalParameters = ::new (memory) S_GLOBAL_SHADER_PARAMETERS();
        g_globalParametersAllocator = from;
    }
    // A new set starts at 0 references, so this also counts its creator.
    ++g_globalParameters->references;
    return g_globalParameters;
}

void ReleaseGlobalShaderParameters(S_GLOBAL_SHADER_PARAMETERS* parameters) {
    // The pointer is compared before its count is read, so one left from a destroyed set is not
    // dereferenced while no set exists.
    if (parameters == nullptr || parameters != g_globalParameters || parameters->references == 0) return;
    if (--parameters->references != 0) return;
    parameters->~S_GLOBAL_SHADER_PARAMETERS();
    g_globalParametersAllocator->Free(parameters);
    g_globalParameters = nullptr;
    g_globalParametersAllocator = nullptr;
}

S_GLOBAL_SHADER_PARAMETERS* PeekGlobalShaderParameters() { return g_globalParameters; }

void SetDepthRange(S_GLOBAL_SHADER_PARAMETERS& parameters, float nearDistance, float farDistance) {
    // Setting the same range again leaves the flag alone.
    if (parameters.depthNear == nearDistance && parameters.depthFar == farDistance) return;
    parameters.depthNear = nearDistance;
    parameters.depthFar = farDistance;
    parameters.depthChanged = 1;
}

void ApplyDepthRange(S_GLOBAL_SHADER_PARAMETERS& parameters) {
    // Several changes between two calls count once.
    if (parameters.depthChanged == 0) return;
    parameters.depthChanged = 0;
    ++parameters.uploads;
}

}  // namespace vhgl
