// The effect draw pass: the draw records of one built display-list buffer issued through an effect
// shader, opaque records first (blending off, depth writes on), then blended ones (blending on,
// depth writes off), with every device state it touched put back afterwards.
#pragma once

#include <cstdint>

namespace vhgl {

struct S_CAMERA;
struct S_EFFECT_DRAW_CONTEXT;
struct S_EFFECT_DRAW_RECORD;
struct S_EFFECT_LIST_BUFFER;
class CSceneContext;

// The effect shader interface. Every shader also carries a plain function that draws one record,
// called once per command without virtual dispatch.
class IEffectShader {
public:
    using DrawRecordFunction = void (*)(IEffectShader* shader, S_EFFECT_DRAW_CONTEXT* context,
                                        const S_EFFECT_DRAW_RECORD* record);

    explicit IEffectShader(DrawRecordFunction draw) : drawRecord(draw) {}
    IEffectShader(const IEffectShader&) = delete;
    IEffectShader& operator=(const IEffectShader&) = delete;

    virtual bool Begin(S_EFFECT_DRAW_CONTEXT* context, const S_CAMERA* camera, const void* fog,
                       const CSceneContext* scene, int a, std::uint32_t stencilMode) = 0;
    virtual void End(S_EFFECT_DRAW_CONTEXT* context) = 0;
    virtual void SetCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t commandType) = 0;
    virtual void EndCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t kindFilter) = 0;
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual ~IEffectShader();
    virtual void OnStateChange() = 0;

    DrawRecordFunction drawRecord;
};

// Command types above this one are instanced: their per-instance data is the vertex stream,
// bound as stream 1.
inline constexpr std::uint32_t kLastPlainCommandType = 57;

// Runs the pass; without a shader the context's fixed-function shader draws. Returns Begin's
// result (false as well without a device, buffer or vertex stream).
bool DrawPass(S_EFFECT_DRAW_CONTEXT* context, S_EFFECT_LIST_BUFFER* buffer, IEffectShader* shader,
              const CSceneContext* scene, int a, const std::uint32_t* blendTable, const S_CAMERA* camera,
              bool opaque, bool blended, std::uint32_t kindFilter);

// The context's fixed-function shader (the effect system installs it).
void SetFixedFunctionShader(S_EFFECT_DRAW_CONTEXT* context, IEffectShader* shader);
[[nodiscard]] IEffectShader* FixedFunctionShader(const S_EFFECT_DRAW_CONTEXT* context);

}  // namespace vhgl
