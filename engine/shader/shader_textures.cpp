// The texture stages of a shader: which texture goes to which stage, from the material record
// and texture list, the chosen texture-layout entry, the pass's sampler table and the shadow
// mapper; the reselection of the texture-layout entry; and the stage sources, blend modes and
// map-decoding constants that reach the common parameters.
#include <algorithm>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"

namespace vhgl {

namespace {

constexpr const char* kStageNames[8] = {"sStage0", "sStage1", "sStage2", "sStage3",
                                        "sStage4", "sStage5", "sStage6", "sStage7"};
constexpr const char* kShadowNames[4] = {"sShadow", "sShadow2", "sShadow3", "sShadow4"};

// Five factors per blend mode, read through BlendRow, which falls back to row 0 for a mode of 6 or
// more. WriteTexBlend packs the columns by position, so the column order here and the packing
// there must change together.
constexpr float kBlendTable[6][5] = {
    {0, 0, 1, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 0}, {0, 1, 1, -1, 0}, {0, 0, 0, 0, 1}, {0, 1, 1, 0, 0},
};

// Kinds 13 to 15 and 16 to 18 both give 2 to 4 maps and other kinds give 1; kind 14 gives 14 - 11
// = 3. The largest result equals the size of kShadowNames, which BuildSamplerNames indexes up to
// this count.
std::uint32_t ShadowMaps(std::uint32_t kind) {
    if (kind >= 13 && kind <= 15) return kind - 11;
    if (kind >= 16 && kind <= 18) return kind - 14;
    return 1;
}

}  // namespace

// Tells whether two records can share a texture layout. textureIndex is not compared, so swapping
// one image for another keeps the layout, while a different blend, sampler code or coordinate
// source counts as a mismatch.
bool CompareMaterialRecords(const S_MATERIAL_RECORD& a, const S_MATERIAL_RECORD& b) {
    if (a.textureCount != b.textureCount || a.stageCount != b.stageCount || a.environmentMap != b.environmentMap ||
        a.textures[0].samplerCodeB != b.textures[0].samplerCodeB) {
        return false;
    }
    for (std::uint32_t i = 0; i < a.textureCount && i < 16; ++i) {
        const S_MATERIAL_TEXTURE& x = a.textures[i];
        const S_MATERIAL_TEXTURE& y = b.textures[i];
        if (x.coordinateSource != y.coordinateSource || x.samplerCodeA != y.samplerCodeA ||
            x.samplerCodeB != y.samplerCodeB || x.colorBlend != y.colorBlend || x.alphaBlend != y.alphaBlend) {
            return false;
        }
    }
    return true;
}

namespace {

// A null list gives a null texture, so the callers need no check of their own before they look up
// an entry.
const S_DX9_GD_TEX_CTX* ListTexture(const CDX9TexContext* list, std::uint32_t index) {
    return list == nullptr ? nullptr : list->GetEntry(index);
}

const float* BlendRow(std::uint32_t mode) { return kBlendTable[mode < 6 ? mode : 0]; }

// The register the sampler table filed for a code (8 when it has none).
std::int32_t FiledRegister(S_SAMPLER_REGISTER* half, std::int32_t code) {
    const S_SAMPLER_REGISTER* entry = SamplerRegisterEntry(half, code);
    return entry != nullptr ? entry->coordinateRegister : 8;
}

}  // namespace

// Lays out the sampler slots in a fixed order: texture stages, environment map, shadow maps,
// jitter. With 2 stages, flag 0x20, shadow kind 14 and shadow flag 4, slots 0 and 1 are stages, 2
// is sSpMap, 3 to 5 are shadow maps and 6 is sJitter, which makes 7 registers. AssignStageTextures
// and PrepareTextures fill textures in this same order, so they must change along with it.
void CShader::BuildSamplerNames() {
    for (auto& name : samplerNames) name = nullptr;
    const std::uint32_t stages = std::min<std::uint32_t>(textureLayout.stages, 16);
    const bool envMap = (textureLayout.flags & 0x20) != 0;
    for (std::uint32_t i = 0; i < stages && i < 8; ++i) samplerNames[i] = kStageNames[i];
    if (envMap && stages < 16) samplerNames[stages] = "sSpMap";
    const std::uint32_t envStages = stages + (envMap ? 1 : 0);
    if (environment.shadowFlags != 0) {
        const std::uint32_t count = ShadowMaps(environment.shadowKind);
        const auto first = static_cast<std::int32_t>(envStages);
        const std::uint32_t registers = envStages + count + ((environment.shadowFlags & 4) != 0 ? 1 : 0);
        // The shadow contexts sit at slots counted from shadowFirstStage, so a move or a new count
        // means PrepareTextures has to place them again. The comparison must come before the three
        // fields are overwritten.
        if (first != shadowFirstStage || count != shadowCount || registers != samplerRegisterCount) {
            state |= kShaderShadowTextures;
        }
        shadowFirstStage = first;
        shadowCount = count;
        samplerRegisterCount = registers;
        for (std::uint32_t i = 0; i < count && envStages + i < 16; ++i) samplerNames[envStages + i] = kShadowNames[i];
        if ((environment.shadowFlags & 4) != 0 && envStages + count < 16) samplerNames[envStages + count] = "sJitter";
    } else {
        // PrepareTextures binds shadow maps only from a first stage of 0 or more, so -1 turns that
        // step off.
        shadowFirstStage = -1;
        shadowCount = 0;
        samplerRegisterCount = envStages;
        state &= ~kShaderShadowTextures;
    }
    // The environment map adds a coordinate source only when 0x20 and 0x80 are both set; with 0x20
    // alone it has a slot but no source of its own.
    sourceCount = stages + ((textureLayout.flags & 0xA0) == 0xA0 ? 1 : 0);
    if (file != nullptr && samplerTable != 0) {
        samplerRegisterCount += file->SamplerExtraRegisters(samplerTable);
        for (std::uint32_t i = 0; i < file->SamplerCount(samplerTable); ++i) {
            const S_SHADER_SAMPLER_ENTRY s = file->Sampler(samplerTable, i);
            std::int32_t stage = s.stage;
            // A stage above 64 with this bit turns negative, for example 67 becomes -3, and the
            // range test below then gives it no name.
            if ((stage & 0x40) != 0) stage = 64 - stage;
            // Written last, so a name from the shader file's sampler table replaces a built-in
            // name in the same slot.
            if (stage >= 0 && stage < 16) samplerNames[stage] = s.name;
        }
    }
}

// Empties both halves of the register table. Stage 16 and coordinate register 8 are the same
// "none" values that BindExtraTextures and FiledRegister use for a missing entry.
void CShader::ResetSamplerRegisters() {
    for (auto* half : {samplerRegisters.a, samplerRegisters.b}) {
        for (std::uint32_t i = 0; i < 64; ++i) half[i] = S_SAMPLER_REGISTER{16, 8, 0, nullptr};
    }
    samplerRegisters.highestRegister = 0;
    // PrepareTextures calls BindExtraTextures only while mark is 0, so a freshly reset table is
    // not used for binding until mark is cleared.
    samplerRegisters.mark = 1;
}

// Takes over a material: copies the record, swaps the texture list and flags the work that
// PrepareTextures does later. The return value is false only when UpdateTextureLayout reports a
// failed selection.
bool CShader::SetMaterial(const S_MATERIAL_RECORD& record, CDX9TexContext* list, std::uint32_t indexBase) {
    // The old record is still in material here, so the comparison must precede the copy below.
    // Once raised, the flag stays until a layout check consumes it, so a later matching record
    // cannot hide an earlier change.
    if (HasSeveral(kDimensionTexture) && (state & kShaderMaterialMismatch) == 0 &&
        !CompareMaterialRecords(record, material)) {
        state |= kShaderMaterialMismatch;
    }
    material = record;
    // The new list gains its reference before the old one is released, so setting the same list
    // again cannot drop its last reference in between.
    if (list != nullptr) list->AddRef();
    if (textureList != nullptr) textureList->Release();
    textureList = list;
    // Shifts the indices in the shader's own copy, leaving the caller's record alone: index 3 with
    // base 10 becomes 13. The sum is kept in 16 bits.
    for (std::uint32_t i = 0; i < material.textureCount && i < 16 && indexBase != 0; ++i) {
        material.textures[i].textureIndex = static_cast<std::uint16_t>(material.textures[i].textureIndex + indexBase);
    }
    state |= kShaderAssignTextures | kShaderSamplerRegisters;
    if (environment.shadowFlags != 0) state |= kShaderShadowTextures;
    // With alternate textures on, the layout is chosen later by AssignAlternateTextures, once it
    // knows how many slots it fills.
    if (HasDimension(kDimensionTexture) && (state & kShaderAlternateTextures) == 0) return UpdateTextureLayout();
    return true;
}

// Checks whether the current layout still suits the material, selects another if not, then
// refreshes the constants that depend on the pair. The constants are refreshed even without a
// mismatch, since the common block belongs to the state manager and may hold other values.
bool CShader::UpdateTextureLayout() {
    bool result = true;
    const std::uint32_t s = std::min<std::uint32_t>(material.stageCount, 16);
    const std::uint32_t t = std::min<std::uint32_t>(material.textureCount, 16);
    const std::uint32_t k = material.textures[0].samplerCodeB;
    const std::int32_t m = material.environmentMap;
    const S_MATERIAL_TEXTURE* env = m >= 0 && m < 16 ? &material.textures[m] : nullptr;
    // Steps 3 and the environment source test of step 4, which the second selection looks at.
    const auto extrasFit = [&](std::uint32_t f) {
        if (s >= t || (f & 0x208) != 0) return true;
        for (std::uint32_t i = s; i < t; ++i) {
            const S_MATERIAL_TEXTURE& e = material.textures[i];
            const std::int32_t ra = FiledRegister(samplerRegisters.a, e.samplerCodeA);
            const std::int32_t rb = FiledRegister(samplerRegisters.b, e.samplerCodeB);
            if ((ra < 8 && ra != e.coordinateSource) || (rb < 8 && rb != e.coordinateSource)) return false;
        }
        return true;
    };
    // Matters only when the environment map is a texture apart from the first stage: m above 0, or
    // m equal to 0 with no stages.
    const auto envSourceFits = [&](std::uint32_t f) {
        if (!(m > 0 || (m == 0 && s == 0)) || (f & 0x208) != 0 || env == nullptr) return true;
        if ((f & 0x80) != 0 && (f & 0x140) == 0) return env->coordinateSource == FiledRegister(samplerRegisters.b, 2);
        return env->coordinateSource == 0;
    };
    if (HasSeveral(kDimensionTexture) && (state & kShaderMaterialMismatch) != 0) {
        state &= ~kShaderMaterialMismatch;
        const S_SHADER_TEXTURE_LAYOUT& e = textureLayout;
        const std::uint32_t f = e.flags;
        bool perStage = false;
        // Flag 0x1 lets a layout serve fewer stages than it has: a 2-stage material fits a 4-stage
        // layout with the flag, but not without it.
        bool fits = s == e.stages || ((f & 0x1) != 0 && s <= e.stages);
        if (fits && s > 0) {
            const std::uint32_t alpha0 = k == 2 ? 0 : material.textures[0].alphaBlend;
            fits = e.blend[0][1] != 0 || alpha0 == 0;
            if (fits && (f & 0x100) == 0) fits = k != 4;
            // Without 0x2 the blend modes are fixed in the layout and must match stage by stage.
            // With it they come from the constants that WriteTexBlend sends, so differing modes
            // are no obstacle.
            if (fits && (f & 0x2) == 0) {
                for (std::uint32_t i = 1; i < s && i < 8 && fits; ++i) {
                    fits = e.blend[i][0] == material.textures[i].colorBlend && e.blend[i][1] == material.textures[i].alphaBlend;
                }
            }
            // Without 0x208 stage i reads coordinate set i, so one stage with another source rules
            // the layout out and asks for 0x8 in the new key.
            if (fits && (f & 0x208) == 0) {
                for (std::uint32_t i = 0; i < s; ++i) {
                    if (material.textures[i].coordinateSource != i) perStage = true;
                }
                fits = !perStage;
            }
        }
        fits = fits && extrasFit(f);
        if (fits) {
            // Three cases: no environment map, one with a texture of its own, and the first
            // stage's texture doubling as the map (m equal to 0 with stages present). The key
            // below is built from the same three.
            if (m < 0) {
                fits = (f & 0x10) != 0 || (f & 0x60) == 0;
            } else if (m > 0 || s == 0) {
                fits = (f & 0x20) != 0 && envSourceFits(f);
            } else {
                fits = (f & 0x160) != 0 && !((f & 0x80) != 0 && (f & 0x208) == 0);
            }
        }
        if (!fits) {
            S_SHADER_TEXTURE_LAYOUT key{};
            if (m < 0) {
                key.flags = 0;
            } else if (m > 0 || s == 0) {
                key.flags = env != nullptr && env->coordinateSource != 0 ? 0xA0 : 0x20;
            } else {
                key.flags = k == 4 ? 0x100 : 0x40;
            }
            if (perStage) key.flags |= 0x8;
            key.stages = s;
            for (std::uint32_t i = 0; i < s && i < 8; ++i) {
                key.blend[i][0] = static_cast<std::int16_t>(material.textures[i].colorBlend);
                key.blend[i][1] = static_cast<std::int16_t>(material.textures[i].alphaBlend);
            }
            result = SelectTexture(key);
            // textureLayout now holds the newly selected entry, so the register tests are repeated
            // against it. A misfit leads to one more selection with 0x100 added, and its result
            // replaces the first.
            if ((textureLayout.flags & 0x208) == 0 && (!extrasFit(textureLayout.flags) || !envSourceFits(textureLayout.flags))) {
                key.flags |= 0x100;
                result = SelectTexture(key);
            }
        }
    }
    // Read again because a selection above may have replaced the layout; the f inside that block
    // describes the former one.
    const std::uint32_t f = textureLayout.flags;
    S_SHADER_PARAMETER_BLOCK& common = stateManager->Common();
    // Without a texture list the shader is told of zero stages, whatever the record says.
    const float stageNum = textureList != nullptr ? static_cast<float>(s) : 0.0f;
    if (!(common.parameters[knStageNum].value[0] == stageNum)) (void)SetFloatParameter(common, knStageNum, stageNum);
    if ((f & 0x2) != 0) {
        bool differs = false;
        // The cache holds the modes last written to the shared constants, so equal modes need no
        // upload. Stage 0 has no blend rows, hence stage i sits at index i - 1.
        std::int16_t (*cache)[2] = stateManager->BlendCache();
        for (std::uint32_t i = 1; i < s && i < 8; ++i) {
            differs = differs || cache[i - 1][0] != static_cast<std::int16_t>(material.textures[i].colorBlend) ||
                      cache[i - 1][1] != static_cast<std::int16_t>(material.textures[i].alphaBlend);
        }
        if (differs) WriteTexBlend();
    }
    // Such a layout handles all three environment cases in one shader and picks among them by this
    // vector.
    if ((f & 0x10) != 0) {
        const float none[4] = {0, 0, 1, 1};
        const float first[4] = {0, 1, 0, 1};
        const float other[4] = {1, 0, 1, 0};
        (void)UpdateShaderVectorParameter(common, kvSpMap,
                                          m < 0 ? none : (m == 0 && s > 0 && (f & 0x140) != 0) ? first : other);
    }
    if ((f & 0x102) != 0) {
        float v[4] = {1, 1, 0, 0};
        if (k == 4) {
            const float w[4] = {-1.007874f, 1.9921875f, 0.0f, 2.007874f};
            std::memcpy(v, w, sizeof v);
        } else if (k == 2) {
            const float w[4] = {0, 0, 1, 1};
            std::memcpy(v, w, sizeof v);
        } else if (k == 0) {
            const float w[4] = {1, 0, 1, 0};
            std::memcpy(v, w, sizeof v);
        }
        // Lower pixel profiles get the vector at half scale, so 2.007874 becomes 1.003937.
        // AssignAlternateTextures writes the same parameter and must scale it the same way.
        if (file != nullptr && file->Word(vshl::kPsProfile) < 0x10010) {
            for (float& x : v) x *= 0.5f;
        }
        (void)UpdateShaderVectorParameter(common, kvSAMap, v);
    }
    return result;
}

// Fills three constants for each stage after the first and records the modes in the cache, so that
// UpdateTextureLayout can skip the next equal write. Eight stages at most give 3 * 7 = 21 rows,
// the size of the buffer.
void CShader::WriteTexBlend() {
    const std::uint32_t s = std::min<std::uint32_t>(material.stageCount, 8);
    float rows[21][4] = {};
    std::int16_t (*cache)[2] = stateManager->BlendCache();
    for (std::uint32_t k = 1; k < s; ++k) {
        const S_MATERIAL_TEXTURE& e = material.textures[k];
        const float* c = BlendRow(e.colorBlend);
        const float* a = BlendRow(e.alphaBlend);
        float* r = rows[3 * (k - 1)];
        // Colour factors c and alpha factors a are interleaved. Colour mode 0 with alpha mode 3
        // gives (0, 0, 1, 0), (1, 1, -1, 0) and (0, 0, 0, 0).
        const float values[12] = {c[0], a[0], a[1], c[1], c[2], a[2], a[3], c[3], c[4], c[4], c[4], a[4]};
        std::memcpy(r, values, sizeof values);
        cache[k - 1][0] = static_cast<std::int16_t>(e.colorBlend);
        cache[k - 1][1] = static_cast<std::int16_t>(e.alphaBlend);
    }
    // The test also keeps the unsigned s - 1 from wrapping when there are no stages.
    if (s > 1) WriteFloat4Range(stateManager->Common(), ktexBlend, 0, 3 * (s - 1), &rows[0][0]);
}

// Fills the layout's stages from the material, then the environment slot behind them. i runs on
// through both loops, so a 3-stage layout with a 2-stage material gets a null texture and source 2
// in slot 2.
void CShader::AssignStageTextures() {
    const std::uint32_t stages = std::min<std::uint32_t>(textureLayout.stages, 16);
    const std::uint32_t f = textureLayout.flags;
    stageSources[0] = 0.0f;
    std::uint32_t i = 0;
    if (textureList != nullptr) {
        for (; i < stages && i < material.stageCount; ++i) {
            stageSources[i] = static_cast<float>(material.textures[i].coordinateSource);
            textures[i] = ListTexture(textureList, material.textures[i].textureIndex);
        }
    }
    for (; i < stages; ++i) {
        textures[i] = nullptr;
        stageSources[i] = static_cast<float>(i);
    }
    if ((f & 0x20) != 0 && stages < 16) {
        const std::int32_t m = material.environmentMap;
        // When the first stage's texture doubles as the map and the layout has 0x40 or 0x100, the
        // separate slot stays empty.
        const bool none = textureList == nullptr || m < 0 || m >= 16 ||
                          (m == 0 && material.stageCount > 0 && (f & 0x140) != 0);
        textures[stages] = none ? nullptr : ListTexture(textureList, material.textures[m].textureIndex);
        if ((f & 0x80) != 0 && m >= 0 && m < 16) stageSources[stages] = static_cast<float>(material.textures[m].coordinateSource);
    }
    materialSourceCount = sourceCount;
}

// Packs a chosen subset of the material's textures into consecutive slots and then picks a layout
// for the number filled. It replaces AssignStageTextures while kShaderAlternateTextures is set.
void CShader::AssignAlternateTextures() {
    S_SHADER_PARAMETER_BLOCK& common = stateManager->Common();
    const std::uint32_t stages = std::min<std::uint32_t>(textureLayout.stages, 16);
    // Only the stage count goes to zero here; the texture slots keep what they had.
    if (material.textureCount == 0) {
        if (!(common.parameters[knStageNum].value[0] == 0.0f)) (void)SetFloatParameter(common, knStageNum, 0.0f);
        return;
    }
    if (textureList == nullptr) {
        for (std::uint32_t i = 0; i < stages; ++i) {
            textures[i] = nullptr;
            stageSources[i] = 0.0f;
        }
        materialSourceCount = stages;
        return;
    }
    const std::uint32_t k = material.textures[0].samplerCodeB;
    std::uint32_t filled = 0;
    bool perStage = false;
    if (k == 1 || k == 4) {
        float v[4] = {1, 1, 0, 0};
        if (k == 4) {
            const float w[4] = {-1.007874f, 1.9921875f, 0.0f, 2.007874f};
            std::memcpy(v, w, sizeof v);
        }
        if (file != nullptr && file->Word(vshl::kPsProfile) < 0x10010) {
            for (float& x : v) x *= 0.5f;
        }
        (void)UpdateShaderVectorParameter(common, kvSAMap, v);
        textures[0] = ListTexture(textureList, material.textures[0].textureIndex);
        stageSources[0] = static_cast<float>(material.textures[0].coordinateSource);
        filled = 1;
    }
    // Only entries with sampler code 1 and alpha blend 4 are taken, without gaps. If texture 0
    // qualifies, texture 1 does not and texture 2 does, texture 2 lands in slot 1 and filled ends
    // at 2.
    for (std::uint32_t i = 1; i < material.textureCount && i < 16 && filled < 16; ++i) {
        const S_MATERIAL_TEXTURE& e = material.textures[i];
        if (e.samplerCodeB != 1 || e.alphaBlend != 4) continue;
        textures[filled] = ListTexture(textureList, e.textureIndex);
        stageSources[filled] = static_cast<float>(e.coordinateSource);
        if (e.coordinateSource != filled) perStage = true;
        ++filled;
    }
    (void)SetFloatParameter(common, knStageNum, static_cast<float>(filled));
    if (HasSeveral(kDimensionTexture) && (state & kShaderMaterialMismatch) != 0) {
        state &= ~kShaderMaterialMismatch;
        const std::uint32_t f = textureLayout.flags;
        // The layout stays if its stage count matches or 0x1 allows fewer, if code 4 finds 0x100,
        // and if shifted sources find 0x208.
        const bool keep = (textureLayout.stages == filled || ((f & 0x1) != 0 && textureLayout.stages >= filled)) &&
                          (k != 4 || (f & 0x100) != 0) && (!perStage || (f & 0x208) != 0);
        if (!keep) {
            S_SHADER_TEXTURE_LAYOUT key{};
            key.flags = (k == 4 ? 0x100u : 0u) | (perStage ? 0x8u : 0u);
            key.stages = filled;
            for (auto& pair : key.blend) {
                pair[0] = 4;
                pair[1] = 4;
            }
            (void)SelectTexture(key);
        }
    }
    // Empties the unfilled slots so that they do not keep an earlier material's textures.
    for (std::uint32_t i = filled; i < stages; ++i) {
        textures[i] = nullptr;
        stageSources[i] = 0.0f;
    }
    materialSourceCount = filled;
}

// Binds the textures past stageCount to the slots their two sampler codes are filed under. It must
// run after the stage textures are assigned, because it overwrites textures, sources and names in
// the slots it hits.
void CShader::BindExtraTextures() {
    for (std::uint32_t i = material.stageCount; i < material.textureCount && i < 16; ++i) {
        const S_MATERIAL_TEXTURE& e = material.textures[i];
        const S_DX9_GD_TEX_CTX* texture = ListTexture(textureList, e.textureIndex);
        for (S_SAMPLER_REGISTER* entry :
             {SamplerRegisterEntry(samplerRegisters.a, e.samplerCodeA), SamplerRegisterEntry(samplerRegisters.b, e.samplerCodeB)}) {
            const std::int32_t stage = entry != nullptr ? entry->stage : 16;
            const std::int32_t reg = entry != nullptr ? entry->coordinateRegister : 8;
            if (entry != nullptr) entry->materialEntry = static_cast<std::int32_t>(i);
            // An unfiled code lands in slot 16, past the 16 slots PrepareTextures sends to the
            // device, so textures and samplerNames need room for a 17th element.
            textures[stage] = texture;
            if (reg >= 0 && reg < 16) stageSources[reg] = static_cast<float>(e.coordinateSource);
            samplerNames[stage] = entry != nullptr ? entry->name : nullptr;
        }
    }
    if (samplerRegisters.highestRegister != 0) state |= kShaderStageSources;
}

// Sends the coordinate source of each slot to the shader as two constants of four floats. The flag
// is cleared even when the layout takes no sources, since there is then nothing to send.
void CShader::WriteStageSources() {
    state &= ~kShaderStageSources;
    if ((textureLayout.flags & 0x208) == 0) return;
    S_SHADER_PARAMETER_BLOCK& common = stateManager->Common();
    const auto* current = static_cast<const float*>(common.parameters[ktexIdx].data);
    // Covers the larger of the two source counts, capped at 8: highest register 3 with 2 material
    // sources compares 3 floats, and 12 registers compare 8.
    const std::uint32_t n =
        std::min<std::uint32_t>(std::max<std::uint32_t>(std::min<std::uint32_t>(samplerRegisters.highestRegister, 8),
                                                        materialSourceCount),
                                8);
    if (current != nullptr && std::memcmp(current, stageSources, n * sizeof(float)) == 0) return;
    WriteFloat4Range(common, ktexIdx, 0, 2, stageSources);
}

// Does the pending texture work, then binds the slots. The order matters: extras and shadow maps
// write over the stage assignment, and both assigning and binding extras can raise
// kShaderStageSources, so the sources are written after them.
void CShader::PrepareTextures() {
    if ((state & kShaderAssignTextures) != 0) {
        if ((state & kShaderAlternateTextures) != 0) {
            AssignAlternateTextures();
        } else {
            AssignStageTextures();
        }
        state &= ~kShaderAssignTextures;
        state |= kShaderStageSources;
    }
    if ((state & kShaderPassEntries) != 0) RefreshVariant();
    if ((state & kShaderSamplerRegisters) != 0 && samplerRegisters.mark == 0) BindExtraTextures();
    state &= ~kShaderSamplerRegisters;
    // Without a listener the flag stays set, so the shadow maps are bound on a later call once one
    // is present.
    if ((state & kShaderShadowTextures) != 0 && stateManager != nullptr &&
        stateManager->GetPassEnvironment()->listener != nullptr && shadowFirstStage >= 0) {
        const IScenePassListener* mapper = stateManager->GetPassEnvironment()->listener;
        std::uint32_t stage = static_cast<std::uint32_t>(shadowFirstStage);
        for (std::uint32_t i = 0; i < shadowCount && stage < 16; ++i, ++stage) textures[stage] = mapper->ShadowMapContext(i);
        if ((environment.shadowFlags & 4) != 0 && stage < 16) textures[stage] = mapper->JitterContext();
        state &= ~kShaderShadowTextures;
    }
    if ((state & kShaderStageSources) != 0) WriteStageSources();
    for (std::uint32_t i = 0; i < 16 && device != nullptr; ++i) {
        // A slot marked kTextureUnchanged leaves the device's binding alone, whereas a null is
        // passed on like a texture.
        if (textures[i] != kTextureUnchanged) device->SetTexture(i, textures[i]);
    }
}

}  // namespace vhgl
