// Drawing one pass of a post effect: begin (targets, clears, blend and alpha test, programs),
// sample offsets, container values, textures, the texture rectangle, the uploads, end; and the
// device states a technique saves around its passes.
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/device/texture.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"
#include "engine/shader/shader_hash.h"
#include "platform/gfx/shader_program.h"

namespace vhgl {

// Runs a single pass of a post effect on the device. BeginPass binds the targets, blending, alpha
// test and programs and records the current pass; the steps after it fill three shared stores,
// namely the parameter bytes, the texture bindings and the pass's vertex shader. Commit then
// uploads those stores, so it has to follow every step that changes them and come before the draw.
// EndPass pops the targets, unbinds the textures and forgets the pass. Parameter bytes and texture
// bindings outlive the pass, so a value stays in force until something overwrites it.
// SaveDeviceState and RestoreDeviceState bracket a whole run, because EndPass leaves blend and
// alpha test as the pass set them.
CPostEffectVertexShader* CPostEffectShader::CurrentVertexShader() const {
    return currentPass_ >= 0 ? entries_[currentPass_].vertexShader : nullptr;
}

// The pass number is relative to the technique: with firstPass 5, pass 1 is global pass 6. A null
// targets array means drawing into whatever targets the device already has; then nothing is pushed
// and no clear happens. On success the shader holds references to the targets and the functor
// until EndPass.
bool CPostEffectShader::BeginPass(CPostEffectFunctor* functor, std::uint32_t technique, std::uint32_t pass,
                                  CDX9Texture* const* targets, std::uint32_t count, bool clearAllowed) {
    if (functor == nullptr || technique >= techniqueCount_) return false;
    const std::uint32_t global = techniques_[technique].firstPass + pass;
    if (global >= passCount_ || count > 4) return false;
    if (targets != nullptr) {
        boundCount_ = count;
        for (std::uint32_t i = 0; i < 4; ++i) {
            CDX9Texture* t = i < count ? targets[i] : nullptr;
            // The new reference is taken before the old one is dropped, because the same texture
            // may already sit in this slot and could otherwise be destroyed in between.
            if (t != nullptr) t->AddRef();
            if (bound_[i] != nullptr) bound_[i]->Release();
            bound_[i] = t;
        }
        S_PE_PASS_DESC* d = GetPassDescription(global);
        std::uint32_t clearFlags = 0;
        std::uint32_t color = 0;
        if (d != nullptr && d->clear != 0 && clearAllowed) {
            clearFlags = 15;
            color = d->clearColor;
            // The description lies in the loaded file block, so clearing the flag outlasts this
            // pass: later begins skip the clear, also for other passes linked to the same
            // description.
            if (d->clearOnce != 0) d->clear = 0;
        }
        CDX9Surface* surfaces[4] = {};
        for (std::uint32_t i = 0; i < count; ++i) surfaces[i] = bound_[i] != nullptr ? bound_[i]->GetSurface(0) : nullptr;
        // The first target is mandatory, the other slots may be empty. On failure all references
        // are dropped, so bound_[0] is non-null only after a successful push; EndPass relies on
        // that to decide whether to pop.
        if (count == 0 || surfaces[0] == nullptr ||
            !device_->PushRenderTargets(surfaces, count, true, clearFlags, color)) {
            for (CDX9Texture*& t : bound_) {
                if (t != nullptr) t->Release();
                t = nullptr;
            }
            boundCount_ = 0;
            return false;
        }
    }
    const S_PE_PASS_STATE& s = states_[global];
    // An override replaces both the blend switch and the blend word; the two are not mixed with
    // the pass's own values.
    const std::uint8_t blend = overrideOn_ != 0 ? overrideBlend_ : s.alphaBlend;
    for (std::uint32_t i = 0; i < 4; ++i) device_->SetAlphaBlendEnable(i, blend);
    device_->SetBlendMode(overrideOn_ != 0 ? overrideWord_ : s.blendWord);
    device_->SetAlphaTestEnable(s.alphaTest);
    // Masking keeps the function code between 0 and 7 whatever the file holds.
    device_->SetAlphaTest(static_cast<std::uint32_t>(s.alphaFunc) & 7u, s.alphaRef);
    S_PE_PASS_ENTRY& e = entries_[global];
    device_->SetDevicePixelShader(e.pixelShader);
    if (e.vertexShader != nullptr) e.vertexShader->Apply(device_);
    currentPass_ = static_cast<std::int32_t>(global);
    // The functor is kept alive for the pass because SetViewport looks up the source texture in
    // its list. Adding before releasing covers the case where the same functor begins again.
    functor->AddRef();
    if (functor_ != nullptr) functor_->Release();
    functor_ = functor;
    return true;
}

// Looks up the pass's own target in the functor's texture list. If no list or no matching texture
// exists, the target is null and the pass draws into the device's current targets.
bool CPostEffectShader::BeginPassForFunctor(CPostEffectFunctor* functor, std::uint32_t technique, std::uint32_t pass) {
    if (functor == nullptr) return false;
    CDX9Texture* target = functor->TextureList() != nullptr
                              ? functor->TextureList()->Find(GetPassTargetKey(technique, pass))
                              : nullptr;
    return BeginPassWithTarget(functor, technique, pass, target, true);
}

bool CPostEffectShader::BeginPassWithTarget(CPostEffectFunctor* functor, std::uint32_t technique, std::uint32_t pass,
                                            CDX9Texture* target, bool clearAllowed) {
    CDX9Texture* targets[1] = {target};
    // Null must be passed as a null array, not as an array with a null entry: BeginPass rejects
    // the latter as a missing first target.
    return BeginPass(functor, technique, pass, target != nullptr ? targets : nullptr, 1, clearAllowed);
}

// Turns offsets given in texels into texture coordinates. Each vector carries two offsets, (x, y)
// and (z, w), so four vectors make eight samples. For a 256 x 128 source, the offset (1, 1)
// becomes (0.00390625, 0.0078125). Width and height must not be zero, since both are divisors.
void CPostEffectShader::ApplySampleOffsets(std::uint32_t width, std::uint32_t height) {
    if (currentPass_ < 0) return;
    const S_PE_PASS_DESC* d = GetPassDescription(static_cast<std::uint32_t>(currentPass_));
    if (d == nullptr || d->offsetsParam == kPostEffectNone) return;
    const S_PE_PARAM_RECORD& p = params_[d->offsetsParam];
    // The load keeps offsets parameters within 256 bytes and their vectors within the value.
    S_VECTOR4 vectors[kPostEffectMaxOffsetsBytes / 16] = {};
    // Scaling works on a copy, so the stored texel offsets stay intact and a later call with
    // another size starts from the same numbers.
    std::memcpy(vectors, defaults_ + p.defaultOffset, p.size);
    const std::uint32_t e = p.elementCount;
    const float iw = 1.0f / static_cast<float>(width);
    const float ih = 1.0f / static_cast<float>(height);
    for (std::uint32_t i = 0; i < e; ++i) {
        vectors[i].x *= iw;
        vectors[i].y *= ih;
        vectors[i].z *= iw;
        vectors[i].w *= ih;
    }
    if (CPostEffectVertexShader* vs = entries_[currentPass_].vertexShader) vs->SetSampleOffsets(vectors, e);
}

// Moves changed container values into the shader: plain values into the parameter bytes, texture
// values into the bindings. The flag is cleared after the copy, so an unchanged value costs
// nothing on later passes. Must run before Commit to have an effect on the current pass.
void CPostEffectShader::ApplyContainer(CPostEffectParamContainer* container) {
    if (container == nullptr) return;
    for (std::uint32_t i = 0; i < paramCount_; ++i) {
        for (S_PE_VALUE* v = container->FirstValue(); v != nullptr; v = v->next) {
            if (v->index != i || v->type == kPeTypeTexture) continue;
            if (v->changed != 0) {
                const S_PE_PARAM_RECORD& p = params_[i];
                const std::uint32_t bytes = PeTypeElementSize(p.type) * (p.elementCount == 0 ? 1u : p.elementCount);
                // The smaller of the two sizes is copied. A 12-byte value for a 16-byte parameter
                // writes 12 bytes and leaves the last four as they were.
                std::memcpy(defaults_ + p.defaultOffset, v->Data() + 0, bytes <= v->size ? bytes : v->size);
                v->changed = 0;
            }
            // The first value with a matching index settles the parameter, changed or not; later
            // duplicates in the list are not looked at.
            break;
        }
    }
    for (std::uint32_t i = 0; i < textureCount_; ++i) {
        for (S_PE_VALUE* v = container->FirstValue(); v != nullptr; v = v->next) {
            if (v->index != i || v->type != kPeTypeTexture) continue;
            if (v->changed != 0) {
                const S_DX9_GD_TEX_CTX* binding = nullptr;
                std::memcpy(&binding, v->Data(), sizeof binding);
                // The pointer itself is the stored value, and no reference is taken, so its owner
                // must keep the texture entry alive as long as it stays bound here.
                bindings_[i] = binding;
                v->changed = 0;
            }
            break;
        }
    }
}

// Run after ApplyContainer, this lets textures of the list win over container bindings with the
// same index. Kind 5 is left to the container, and a texture missing from the list keeps its
// earlier binding.
bool CPostEffectShader::BindTextures(const CPostEffectTextureList* list) {
    if (list == nullptr) return true;
    for (std::uint32_t i = 0; i < textureCount_; ++i) {
        if (textures_[i].kind == 5) continue;
        if (CDX9Texture* t = list->Find(static_cast<std::int32_t>(i))) bindings_[i] = &t->entry;
    }
    return true;
}

// Derives the texture rectangle for the pass and, when only part of the target is written, the
// scissor. Both rectangles hold edges: left, top, right, bottom. Explicit rectangles take
// precedence over the insets of the pass description, and a source rectangle counts only if the
// pass has a source texture to measure it against.
void CPostEffectShader::SetViewport(const std::int32_t* source, const std::int32_t* destination) {
    if (currentPass_ < 0) return;
    const S_PE_PASS_DESC* d = GetPassDescription(static_cast<std::uint32_t>(currentPass_));
    CDX9Texture* sourceTexture = nullptr;
    if (d != nullptr && d->sourceKey != -1 && functor_ != nullptr && functor_->TextureList() != nullptr) {
        sourceTexture = functor_->TextureList()->Find(d->sourceKey);
    }
    std::int32_t src[4];
    bool haveSource = false;
    if (source != nullptr) {
        std::memcpy(src, source, sizeof src);
        haveSource = true;
    } else if (sourceTexture != nullptr && d != nullptr) {
        const std::int32_t sx = d->sourceInsetX;
        const std::int32_t sy = d->sourceInsetY;
        src[0] = -sx;
        src[1] = -sy;
        // A positive inset enlarges the rectangle: inset 1 on a 256-wide source gives -1 to 257,
        // hence u from -1/256 to 257/256.
        src[2] = sourceTexture->entry.width + sx;
        src[3] = sourceTexture->entry.height + sy;
        haveSource = true;
    }
    scissor_ = 0;
    std::int32_t dst[4];
    bool haveDest = false;
    CDX9Texture* target = bound_[0];
    // Without a target bound by this pass there is no size to compare with, so the destination
    // rectangle is ignored.
    if (target != nullptr) {
        const std::int32_t w = target->entry.width;
        const std::int32_t h = target->entry.height;
        if (destination != nullptr) {
            std::memcpy(dst, destination, sizeof dst);
        } else {
            const std::int32_t dx = d != nullptr ? d->destInsetX : 0;
            const std::int32_t dy = d != nullptr ? d->destInsetY : 0;
            dst[0] = -dx;
            dst[1] = -dy;
            dst[2] = w + dx;
            dst[3] = h + dy;
        }
        haveDest = true;
        if (dst[0] != 0 || dst[1] != 0 || dst[2] != w || dst[3] != h) {
            scissor_ = 1;
            device_->SetScissorTestEnable(1);
            // The device wants a size instead of the far edges: left 1 and right 255 become x 1
            // and width 254. The scissor_ flag tells EndPass to switch the test off again.
            device_->SetScissorRect(S_DX9_SURFACE_RECT{static_cast<std::uint32_t>(dst[0]),
                                                       static_cast<std::uint32_t>(dst[1]),
                                                       static_cast<std::uint32_t>(dst[2] - dst[0]),
                                                       static_cast<std::uint32_t>(dst[3] - dst[1])});
        }
    }
    float uMin = 0.0f, vMin = 0.0f, uMax = 1.0f, vMax = 1.0f;
    if (haveSource && sourceTexture != nullptr) {
        const float W = sourceTexture->entry.width;
        const float H = sourceTexture->entry.height;
        uMin = static_cast<float>(src[0]) / W;
        vMin = static_cast<float>(src[1]) / H;
        uMax = 1.0f - (W - static_cast<float>(src[2])) / W;
        vMax = 1.0f - (H - static_cast<float>(src[3])) / H;
    }
    if (haveDest) {
        const float W = target->entry.width;
        const float H = target->entry.height;
        // With no source, a 256-wide target and a destination from 1 to 255, uMin becomes -1/256
        // and uMax 257/256, so the vertex shader receives a scale of 258/256 and an offset of
        // -1/256.
        uMin -= static_cast<float>(dst[0]) / W;
        vMin -= static_cast<float>(dst[1]) / H;
        uMax += (W - static_cast<float>(dst[2])) / W;
        vMax += (H - static_cast<float>(dst[3])) / H;
    }
    if (CPostEffectVertexShader* vs = entries_[currentPass_].vertexShader) {
        vs->SetTexParam(uMax - uMin, vMax - vMin, uMin, vMin);
    }
}

namespace {

// Picks the setter by type code: below 42 float data, 42 to 62 integers, 63 to 83 booleans stored
// as 32-bit integers. Values are first copied into typed local arrays, as the byte pointer
// promises no alignment. The arrays hold 256 scalars, 64 vectors or 16 matrices; a larger value is
// skipped and the constant keeps what it had.
void Upload(platform::gfx::ConstantTable* table, platform::gfx::Device* device, std::uint32_t handle,
            std::uint32_t type, std::uint32_t elements, const std::uint8_t* value) {
    if (table == nullptr || handle == 0 || type >= 84) return;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    PeTypeShape(type, &rows, &columns);
    const std::uint32_t e = elements == 0 ? 1u : elements;
    if (type >= 42) {
        const std::uint32_t count = rows * columns * e;
        std::int32_t ints[256];
        if (count > 256) return;
        std::memcpy(ints, value, count * 4);
        if (type >= 63) {
            (void)table->SetBoolArray(device, handle, ints, count);
        } else {
            (void)table->SetIntArray(device, handle, ints, count);
        }
        return;
    }
    if (type == kPeTypeMatrix) {
        platform::gfx::Matrix4 m[16];
        if (e > 16) return;
        std::memcpy(m, value, e * sizeof(platform::gfx::Matrix4));
        (void)table->SetMatrixArray(device, handle, m, e);
        return;
    }
    // Each row counts as one register-sized item: two 3 x 4 elements make n = 6 vectors.
    const std::uint32_t n = e * rows;
    if (columns == 1) {
        float f[256];
        if (n > 256) return;
        std::memcpy(f, value, n * 4);
        (void)table->SetFloatArray(device, handle, f, n);
    } else if (columns == 4) {
        platform::gfx::Vector4 v[64];
        if (n > 64) return;
        std::memcpy(v, value, n * 16);
        (void)table->SetVectorArray(device, handle, v, n);
    } else {
        (void)table->SetValue(device, handle, value, columns * 4 * n);
    }
}

}  // namespace

// Sends the pass's stored values to the bound programs, then its textures to the sampler stages.
// The handles come from ResolveConstantHandles; a handle of 0 means the program does not use the
// parameter, and one parameter can feed both programs.
void CPostEffectShader::Commit() {
    if (currentPass_ < 0) return;
    S_PE_PASS_ENTRY& e = entries_[currentPass_];
    if (e.vertexShader != nullptr) e.vertexShader->SetConstants(device_);
    CDX9HLPixelShader* ps = device_->GetPixelShader();
    CDX9HLVertexShader* vs = device_->GetVertexShader();
    for (std::uint32_t b = 0; b < e.paramCount; ++b) {
        const S_PE_PARAM_BINDING& binding = e.params[b];
        const S_PE_PARAM_RECORD& p = params_[binding.param];
        // The value may not reach past the parameter's own bytes.
        const std::uint32_t e2 = binding.elements == 0 ? 1u : binding.elements;
        // The element count comes from the compiled program, the size from the effect file, and
        // they may disagree. If the program declares eight vectors (128 bytes) and the parameter
        // holds four (64), the upload is skipped. The 64-bit product cannot wrap.
        if (std::uint64_t{PeTypeElementSize(binding.type)} * e2 > p.size) continue;
        const std::uint8_t* value = defaults_ + p.defaultOffset;
        if (binding.pixelHandle != 0 && ps != nullptr) {
            Upload(ps->GetConstantTable(), ps->GetPlatformDevice(), binding.pixelHandle, binding.type,
                   binding.elements, value);
        }
        if (binding.vertexHandle != 0 && vs != nullptr) {
            Upload(vs->GetConstantTable(), vs->GetPlatformDevice(), binding.vertexHandle, binding.type,
                   binding.elements, value);
        }
    }
    for (std::uint32_t b = 0; b < e.samplerCount; ++b) {
        const S_PE_SAMPLER_BINDING& binding = e.samplers[b];
        if (binding.found == 0) continue;
        const S_PE_SAMPLER_STATE& s = samplerStates_[binding.sampler];
        if (s.texture >= textureCount_ || bindings_[s.texture] == nullptr) continue;
        // The sampler settings are written into the texture's own entry, so they remain there
        // after the pass; textures of kind 5 keep the settings they came with.
        auto* entry = const_cast<S_DX9_GD_TEX_CTX*>(bindings_[s.texture]);
        if (textures_[s.texture].kind != 5) {
            // Only the low byte changes: U goes into bits 0-3 and V into bits 4-7. With U 1, V 3
            // and an old address of 0x2200 the result is 0x2231.
            entry->sampler.address = static_cast<std::uint16_t>((entry->sampler.address & 0xFF00u) |
                                                                (s.addressU & 0xFu) | (s.addressV & 0xFu) << 4);
            entry->sampler.filter = static_cast<std::uint8_t>((s.magFilter & 0xFu) | (s.minFilter & 0xFu) << 4);
            entry->sampler.mipFilter = static_cast<std::uint8_t>(entry->sampler.mipFilter & 0xF0u);
        }
        device_->SetTexture(binding.stage, entry);
    }
}

// Undoes what BeginPass set up. Each part checks its own state first, so a pass without pushed
// targets pops nothing, and a second call finds nothing left to release.
bool CPostEffectShader::EndPass() {
    if (scissor_ != 0) {
        device_->SetScissorTestEnable(0);
        scissor_ = 0;
    }
    if (bound_[0] != nullptr) {
        device_->PopRenderTargets();
        for (CDX9Texture*& t : bound_) {
            if (t != nullptr) t->Release();
            t = nullptr;
        }
        boundCount_ = 0;
    }
    if (functor_ != nullptr) functor_->Release();
    functor_ = nullptr;
    if (currentPass_ >= 0) {
        const S_PE_PASS_ENTRY& e = entries_[currentPass_];
        for (std::uint32_t b = 0; b < e.samplerCount; ++b) {
            // Emptying the stages lets a texture sampled in this pass serve as a render target in
            // the next one.
            if (e.samplers[b].found != 0) device_->SetTexture(e.samplers[b].stage, nullptr);
        }
        currentPass_ = -1;
    }
    // An override covers one pass only; without this reset it would carry over to the next one.
    overrideOn_ = 0;
    overrideBlend_ = 0;
    overrideWord_ = 0x554400;
    return true;
}

// Writes to all parameters with a matching hash, not just the first, and skips those smaller than
// the data. Shorter data replaces only the start of a parameter. The result tells whether at least
// one was written; the new bytes reach the program at the next Commit.
bool CPostEffectShader::SetConstantByHash(std::uint32_t hash, bool semantic, const void* data, std::uint32_t size) {
    bool written = false;
    for (std::uint32_t i = 0; i < paramCount_; ++i) {
        const S_PE_PARAM_RECORD& p = params_[i];
        if ((semantic ? p.semanticHash : p.nameHash) != hash || p.size < size) continue;
        std::memcpy(defaults_ + p.defaultOffset, data, size);
        written = true;
    }
    return written;
}

bool CPostEffectShader::SetConstantByName(const char* name, const void* data, std::uint32_t size) {
    return name != nullptr && data != nullptr && SetConstantByHash(HashName(name), false, data, size);
}

bool CPostEffectShader::SetConstantBySemantic(const char* semantic, const void* data, std::uint32_t size) {
    return semantic != nullptr && data != nullptr && SetConstantByHash(HashName(semantic), true, data, size);
}

// BeginPass is the only reader of the override, so it must be set before the pass begins; set
// later, it is wiped by EndPass unused.
void CPostEffectShader::SetBlendOverride(std::uint8_t alphaBlend, std::uint32_t blendWord) {
    overrideOn_ = 1;
    overrideBlend_ = alphaBlend;
    overrideWord_ = blendWord;
}

// Keeps a reference to the device until RestoreDeviceState, so each save needs its restore;
// otherwise the device is never released. Saving twice into the same record would lose the first
// reference.
void SaveDeviceState(S_PE_STATE_SAVE* save, CDX9GraphicsDevice* device) {
    device->AddRef();
    save->device = device;
    save->states = device->States();
    const CDX9Surface* source = device->GetViewportSource();
    save->rect = source != nullptr ? source->scissor : S_DX9_SURFACE_RECT{};
}

void RestoreDeviceState(S_PE_STATE_SAVE* save) {
    CDX9GraphicsDevice* device = save->device;
    // The pointer is cleared at the end of a restore, so restoring again does nothing.
    if (device == nullptr) return;
    const S_DX9_STATE_CACHE& s = save->states;
    for (std::uint32_t i = 0; i < 4; ++i) device->SetAlphaBlendEnable(i, s.alphaBlend[i]);
    device->SetBlendMode(s.blendWord);
    device->SetAlphaTestEnable(s.alphaTestEnable);
    device->SetAlphaTest(s.alphaFunc, s.alphaRef);
    device->SetDepthWrite(s.depthWrite);
    device->SetDepthTest(s.depthTest);
    device->SetDepthFunc(s.depthFunc);
    device->SetScissorTestEnable(s.scissorTest);
    if (device->GetViewportSource() != nullptr) device->SetScissorRect(save->rect);
    device->Release();
    save->device = nullptr;
}

}  // namespace vhgl
