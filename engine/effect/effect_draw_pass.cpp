/*
 * Issues the draw records of one built buffer through an effect shader, then restores the saved
 * device states. DrawPass lets the shader begin and hands the opaque block at the back of the
 * record array, then the blended block at its front, to DrawRecords. That function groups
 * neighbouring records of equal command type, so that the shader's SetCommandType and
 * EndCommandType stay paired, and switches between plain and instanced stream bindings. The
 * context carries the blend table and the record list to the shader during the pass.
 */
#include "engine/effect/effect_draw_pass.h"

#include "engine/device/graphics_device.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_draw_context.h"

namespace vhgl {

namespace {

constexpr std::uint32_t kCullNone = 1;
constexpr std::uint32_t kNoType = 0xFFFFFFFFu;

// The kNoType test is needed because that marker is numerically above the last plain type and
// would otherwise count as instanced.
bool IsInstanced(std::uint32_t type) { return type != kNoType && type > kLastPlainCommandType; }

// The ranges must stay equal to those of IsSpecialCommandType, because DrawPass takes its record
// counts from list.special. A filter other than 0, 1 or 2 keeps nothing.
bool Kept(std::uint32_t filter, std::uint32_t type) {
    const bool special = (type >= 52 && type <= 57) || (type >= 84 && type <= 87);
    switch (filter) {
        case 0: return true;
        case 1: return special;
        case 2: return !special;
        default: return false;
    }
}

struct Run {
    S_EFFECT_DRAW_CONTEXT* context;
    CDX9GraphicsDevice* device;
    S_EFFECT_LIST_BUFFER* buffer;
    IEffectShader* shader;
    CDX9VertexDeclaration* declaration;
    bool blendedRun;
};

// Rebinds what a plain record needs, since mesh draws before it may have left another stream 0 and
// declaration. The stride of 32 is the size of S_EFFECT_VERTEX.
void BindPlain(const Run& run) {
    run.device->SetVertexStream(0, run.buffer->stream, 32, 0);
    run.device->SetVertexStream(1, nullptr, 0, 0);
    if (run.device->GetBoundVertexDeclaration() != run.declaration) run.device->SetVertexDeclaration(run.declaration);
    run.device->SetCullMode(kCullNone);
    if (run.blendedRun) run.device->SetDepthWrite(0);
}

// The per-instance data lies in the effect vertex stream, bound as stream 1 beside the mesh.
void BindInstanced(const Run& run) { run.device->SetVertexStream(1, run.buffer->stream, 32, 0); }

// Issues `count` kept records starting at `first`, one command type at a time.
void DrawRecords(const Run& run, const S_EFFECT_DRAW_RECORD* first, std::uint32_t available, std::uint32_t count,
                 std::uint32_t filter) {
    if (count == 0 || available == 0) return;
    bool instanced = IsInstanced(first[0].commandType);
    if (instanced) BindInstanced(run);
    std::uint32_t lastType = kNoType;
    std::uint32_t drawn = 0;
    // `available` bounds the walk and `count` ends it early: with 10 records of which 3 pass the
    // filter, the loop stops after the third kept one.
    for (std::uint32_t i = 0; i < available && drawn < count; ++i) {
        const S_EFFECT_DRAW_RECORD& record = first[i];
        const std::uint32_t type = record.commandType;
        if (!Kept(filter, type)) continue;
        // Record 0 opens its command type directly. When the filter drops it, the first kept
        // record takes the other branch, where lastType is still kNoType, so its type is set
        // without an EndCommandType before it.
        if (i == 0) {
            run.shader->SetCommandType(run.context, type);
        } else {
            const bool stateChange = (record.flags & 1u) != 0;
            if (stateChange) run.shader->OnStateChange();
            if (type != lastType || stateChange) {
                if (lastType != kNoType) run.shader->EndCommandType(run.context, filter);
                if (IsInstanced(type) != instanced) {
                    instanced = IsInstanced(type);
                    if (instanced) {
                        BindInstanced(run);
                    } else {
                        BindPlain(run);
                    }
                }
                run.shader->SetCommandType(run.context, type);
            }
        }
        lastType = type;
        run.shader->drawRecord(run.shader, run.context, &record);
        ++drawn;
    }
    if (lastType != kNoType) run.shader->EndCommandType(run.context, filter);
    if (instanced) run.device->SetVertexStream(1, nullptr, 0, 0);
}

}  // namespace

IEffectShader::~IEffectShader() = default;

void SetFixedFunctionShader(S_EFFECT_DRAW_CONTEXT* context, IEffectShader* shader) { context->fixedFunction = shader; }
IEffectShader* FixedFunctionShader(const S_EFFECT_DRAW_CONTEXT* context) { return context->fixedFunction; }

bool DrawPass(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_LIST_BUFFER* buffer, IEffectShader* shader,
              const CSceneContext* scene, int a, const std::uint32_t* blendTable, const S_CAMERA* camera,
              bool opaque, bool blended, std::uint32_t kindFilter) {
    CDX9GraphicsDevice* device = context->device;
    if (device == nullptr || buffer == nullptr || buffer->stream == nullptr) return false;
    const S_DX9_STATE_CACHE saved = device->States();
    CDX9VertexDeclaration* declaration = context->declarationB;
    if (shader == nullptr) {
        shader = context->fixedFunction;
        declaration = context->declarationA;
    }
    if (shader == nullptr) return false;
    context->blendTable = blendTable;
    // The records name their sort keys through their buffer's table.
    context->list = &buffer->records;
    const std::uint32_t stencil = buffer->drawSetting0 != 0 ? buffer->drawSetting1 : 0;
    const bool begun = shader->Begin(context, camera != nullptr ? camera : &buffer->camera, buffer->fog, scene, a,
                                     stencil);
    if (begun) {
        const S_EFFECT_RECORD_LIST& list = buffer->records;
        if (opaque) {
            Run run{context, device, buffer, shader, declaration, false};
            device->SetVertexDeclaration(declaration);
            device->SetVertexStream(0, buffer->stream, 32, 0);
            std::uint32_t n = list.back;
            // The count must match what Kept lets through: with 8 back records of which 3 are
            // special, filter 1 draws 3 and filter 2 draws 5.
            if (kindFilter == 1) n = list.special;
            if (kindFilter == 2) n = list.back - list.special;
            if (n > 0) {
                device->SetCullMode(kCullNone);
                device->SetAlphaBlendEnable(0, 0);
                device->SetDepthWrite(1);
                // The back block ends at the array's capacity: with 100 slots and 8 taken it
                // begins at slot 92.
                DrawRecords(run, list.records + (list.capacity - list.back), list.back, n, kindFilter);
            }
        }
        if (blended) {
            Run run{context, device, buffer, shader, declaration, true};
            device->SetVertexDeclaration(declaration);
            device->SetVertexStream(0, buffer->stream, 32, 0);
            if (list.front > 0) {
                device->SetCullMode(kCullNone);
                device->SetAlphaBlendEnable(0, 1);
                device->SetDepthWrite(0);
                // kindFilter splits the opaque records alone; the blended ones go out under filter
                // 0.
                DrawRecords(run, list.records, list.front, list.front, 0);
            }
        }
        shader->End(context);
    }
    // Reached also when Begin fails; End is then skipped, but the states are still put back.
    context->blendTable = nullptr;
    device->SetDepthWrite(saved.depthWrite);
    device->SetAlphaBlendEnable(0, saved.alphaBlend[0]);
    // Alpha test and blend mode are not set in this function; restoring them undoes changes made
    // through the shader's calls.
    device->SetAlphaTestEnable(saved.alphaTestEnable);
    device->SetAlphaTest(saved.alphaFunc, saved.alphaRef);
    device->SetBlendMode(saved.blendWord);
    if (device->States().cullMode != saved.cullMode) device->SetCullMode(saved.cullMode);
    return begun;
}

}  // namespace vhgl
