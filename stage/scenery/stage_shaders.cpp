/*
 * Turns the stage's link file into shaders that the scene draws with, and keeps their variants and
 * water parameters up to date. CreateStageShadersFrom reads the table, makes a shader for each
 * usable entry, gives it its fixed parameters and hands it to the technique table, keeping just
 * the slot number. After that a shader is reached through StageShaderOf and its slot, so a missing
 * one shows up as null. The CStageResource methods at the end apply these functions to the stage's
 * own slots; creation has to come first, and release gives the slots up again.
 */
#include "stage/scenery/stage_shaders.h"

#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/effect/effect_shader.h"
#include "engine/io/input_stream.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/water_shader.h"
#include "engine/system/system.h"
#include "march/stage_shader_loaders.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"

namespace {

// Builds the word byte by byte, lowest first, so neither the alignment of p nor the machine's byte
// order matters: the bytes 12 01 00 00 (hex) give 0x112.
std::uint32_t LinkWord(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The kinds and what each is made with.
enum class EShaderMaker { StaticIllumination, StreamWater, Grass, ConstantColor, CalmWater, CloudPlane, Effect };
// Indexed by kind, so the order matters: entry 6 must stay StreamWater and entry 10 CalmWater,
// because SetUp casts the shaders of those two kinds to the matching water classes.
constexpr EShaderMaker kMakers[kStageShaderKinds] = {
    EShaderMaker::StaticIllumination, EShaderMaker::StaticIllumination, EShaderMaker::StaticIllumination,
    EShaderMaker::StaticIllumination, EShaderMaker::StaticIllumination, EShaderMaker::StaticIllumination,
    EShaderMaker::StreamWater,        EShaderMaker::StaticIllumination, EShaderMaker::Grass,
    EShaderMaker::ConstantColor,      EShaderMaker::CalmWater,          EShaderMaker::CloudPlane,
    EShaderMaker::ConstantColor,      EShaderMaker::Effect,             EShaderMaker::Effect,
    EShaderMaker::Effect,             EShaderMaker::Effect,             EShaderMaker::Effect,
};

// The effect shader over the bytes of a shader library, made for the graphics device with the
// system's allocator; null without a device or when the bytes are no library it can use.
vhgl::CShader* LoadStageEffectShader(const void* bytes, std::uint32_t size) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    if (device == nullptr || allocator == nullptr || bytes == nullptr) return nullptr;
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(bytes, 0, size)) return nullptr;
    vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, allocator, allocator);
    // Reset comes before the null check, so the stream is let go on both outcomes.
    stream.Reset();
    if (file == nullptr) return nullptr;
    // The reference from CreateShaderFile is dropped below whether or not a shader came of it, so
    // a null result does not leak the file.
    vhgl::CShader* shader = vhgl::CreateEffectShader(device, file, allocator);
    // The shader holds the library itself.
    (void)file->Release();
    return shader;
}

vhgl::CShader* MakeShader(std::uint32_t kind, const std::uint8_t* data, std::uint32_t size) {
    // There is no bounds check: kind has to be below kStageShaderKinds. A loader's null is passed
    // on, and CreateStageShadersFrom then leaves that kind without a shader.
    switch (kMakers[kind]) {
    case EShaderMaker::StaticIllumination: return LoadStaticIlluminationShader(data, size);
    case EShaderMaker::StreamWater: return LoadStreamWaterShader(data, size);
    case EShaderMaker::Grass: return LoadGrassShader(data, size);
    case EShaderMaker::ConstantColor: return LoadConstantColorShader(data, size);
    case EShaderMaker::CalmWater: return LoadCalmWaterShader(data, size);
    case EShaderMaker::CloudPlane: return LoadCloudPlaneShader(data, size);
    case EShaderMaker::Effect: return LoadStageEffectShader(data, size);
    }
    return nullptr;
}

// A parameter by name in the shader's own dictionary (-1 without one), set as `kind` values.
void SetNamed(vhgl::CShader& shader, const char* name, std::uint32_t kind, const float* values) {
    // A shader without an own block gets -1 as well. The name still goes to SetUserParameter and
    // its result is dropped, so a library that lacks the parameter does not stop the set-up.
    const vhgl::S_SHADER_PARAMETER_BLOCK* own = shader.GetOwnBlock();
    const int index = own != nullptr ? vhgl::FindParameter(own->declarations, name) : -1;
    (void)shader.SetUserParameter(index, kind, 1, values, name);
}

// Gives a new shader its fixed parameters before it enters the technique table. Kinds without a
// case, such as 5 and 9, keep what their loader left.
void SetUp(std::uint32_t kind, vhgl::CShader& shader, vhgl::CDX9TexContext* waterTextures) {
    static const float kZero[3] = {0.0f, 0.0f, 0.0f};
    static const float kOne = 1.0f;
    switch (kind) {
    case 0:
    case 1:
    case 4:
        // Kinds 0, 1 and 4 take this scale and then fall through to the zeroed cstAm and cstEm,
        // which 2 and 3 take as well.
        SetNamed(shader, "detailUVScale", vhgl::kParameterFloat, &kOne);
        [[fallthrough]];
    case 2:
    case 3:
        (void)shader.SetUserParameter(0, vhgl::kParameterFloat3, 1, kZero, "cstAm");
        (void)shader.SetUserParameter(2, vhgl::kParameterFloat3, 1, kZero, "cstEm");
        break;
    case kStageShaderStreamWater:
    case kStageShaderCalmWater: {
        auto& water = static_cast<vhgl::CWaterShaderBase&>(shader);
        water.SetWord(1, 0);
        // The pack is a member of the two derived classes, so its address is taken through the
        // exact class, while the textures are set through the common base.
        auto* pack = kind == kStageShaderStreamWater ? &static_cast<vhgl::CStreamWaterShader&>(shader).pack
                                                     : &static_cast<vhgl::CCalmWaterShader2&>(shader).pack;
        vhgl::SetWaterPackTextures(water, *pack, waterTextures);
        // Stream water alone is put back to environment 0 here, provided the library has an
        // environment and another one is chosen.
        if (kind == kStageShaderStreamWater && shader.file != nullptr &&
            shader.file->DimensionCount(vhgl::kDimensionEnvironment) > 0 && shader.chosen[0] != 0) {
            shader.SetEnvironmentEntry(0);
        }
        break;
    }
    case 16:
    case 17:
        // The effect shader's material key, which picks its feature entry.
        (void)shader.SetFeatureFlags(256);
        break;
    default:
        break;
    }
}

std::uint32_t VariantCount(const vhgl::CShader& shader) {
    // A shader without a file counts as having no variants, so a caller that compares or loops
    // over this count does not go on to use a null file.
    return shader.file != nullptr ? shader.file->DimensionCount(vhgl::kDimensionEnvironment) : 0;
}

void SelectVariant(vhgl::CShader& shader, std::uint32_t variant) {
    // chosen[0] holds the environment in use; choosing the same one again is skipped.
    if (shader.chosen[0] != variant) shader.SetEnvironmentEntry(variant);
}

// Sends one water record to a shader. Calm water reads two floats from values[16] as cwCyc, stream
// water four floats from the same place as swSpd, so `calm` has to match the record and the
// shader.
void SetWaterParameters(vhgl::CShader& shader, const SStageWaterParams& record, float depth, bool calm) {
    const float index[4] = {record.values[4], record.values[5], record.values[6], 1.0f};
    SetNamed(shader, "wtRfIdx", vhgl::kParameterFloat4, index);
    SetNamed(shader, "wtDep", vhgl::kParameterFloat, &depth);
    SetNamed(shader, "wtRfCol", vhgl::kParameterFloat3, &record.values[20]);
    if (calm) SetNamed(shader, "cwCyc", vhgl::kParameterFloat2, &record.values[16]);
    // WaterDepthVector divides by the depth, so a depth of 0 must not reach it.
    if (depth != 0.0f) {
        auto& water = static_cast<vhgl::CWaterShaderBase&>(shader);
        float vector[4];
        WaterDepthVector(depth, vector);
        // The depth vector goes to parameter 0 of the water block, not to the shader's own block
        // that SetNamed searches.
        if (water.waterBlock != nullptr) (void)vhgl::UpdateShaderVectorParameter(*water.waterBlock, 0, vector);
    }
    if (!calm) SetNamed(shader, "swSpd", vhgl::kParameterFloat4, &record.values[16]);
}

}  // namespace

// The table is emptied before the first check, so a refused file leaves entries marked not valid
// instead of old ones.
bool ReadShaderLinkTable(const std::uint8_t* data, std::uint32_t size, ShaderLinkTable* table) {
    *table = ShaderLinkTable{};
    if (data == nullptr || size < 4) return false;
    const std::uint32_t count = LinkWord(data);
    // The count must cover the eighteen kinds, and the pairs it announces must fit, even those
    // past the eighteenth. Dividing the size avoids an overflow from a huge count: 148 bytes hold
    // exactly (148 - 4) / 8 = 18 pairs, while 147 hold 17 and are refused.
    if (count < std::uint32_t{kStageShaderKinds} || (std::uint64_t{size} - 4) / 8 < count) return false;
    for (std::uint32_t i = 0; i < std::uint32_t{kStageShaderKinds}; ++i) {
        SShaderLinkEntry& entry = (*table)[i];
        entry.offset = LinkWord(data + 4 + 8 * i);
        entry.size = LinkWord(data + 8 + 8 * i);
        // Added in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
        // seem to fit.
        entry.valid = std::uint64_t{entry.offset} + entry.size <= size;
    }
    return true;
}

vhgl::CShader* StageShaderOf(std::int32_t slot) {
    // An unfilled slot lies outside this range and yields null. The pointer belongs to the table;
    // no reference is added for the caller.
    if (slot < 0 || slot >= static_cast<std::int32_t>(kTechniqueSlots)) return nullptr;
    return GetTechniqueShaderTable().shader[static_cast<std::size_t>(slot)];
}

void WaterDepthVector(float depth, float out[4]) {
    const float d = -depth;
    // A depth of 20 gives (-0.05, 1, -20, 20). The depth must not be 0, which SetWaterParameters
    // checks before it calls.
    out[0] = 1.0f / d;
    out[1] = -depth / d;
    out[2] = d;
    out[3] = depth;
}

// Slots are overwritten without a look at what they held, so an earlier set of shaders has to go
// through ReleaseStageShaders first.
bool CreateStageShadersFrom(const std::uint8_t* data, std::uint32_t size, StageShaderSlots& slots,
                            vhgl::CDX9TexContext* waterTextures) {
    ShaderLinkTable table;
    if (!ReadShaderLinkTable(data, size, &table)) return false;
    bool whole = true;
    for (std::uint32_t i = 0; i < std::uint32_t{kStageShaderKinds}; ++i) {
        if (!table[i].valid) {
            // A bad entry counts in the result but does not end the loop: the other kinds still
            // get their shaders.
            whole = false;
            continue;
        }
        vhgl::CShader* shader = MakeShader(i, data + table[i].offset, table[i].size);
        // A valid entry that yields no shader is not a failure, so `whole` is left alone.
        if (shader == nullptr) continue;
        SetUp(i, *shader, waterTextures);
        // The technique table takes the shader with its one reference.
        const std::uint32_t index =
            AddTechniqueShader(static_cast<std::int32_t>(i + std::uint32_t{kStageShaderPassBase}), shader);
        if (index == kNoTechniqueSlot) {
            // No slot free: the kind is drawn without a stage shader.
            (void)shader->Release();
            continue;
        }
        slots[i] = static_cast<std::int32_t>(index);
    }
    // Both steps find the shaders through the slots, so they have to follow the loop that fills
    // them.
    ApplyStageShaderVariants(slots);
    (void)PrepareStageWaterShaders(slots);
    return whole;
}

void ReleaseStageShaders(StageShaderSlots& slots) {
    for (std::int32_t& slot : slots) {
        if (slot < 0 || slot >= static_cast<std::int32_t>(kTechniqueSlots)) continue;
        // The scene's override cleared and the table's reference, the stage's own, dropped.
        RemoveTechniqueShader(static_cast<std::uint32_t>(slot));
        // Marking the slot empty makes a second call harmless, as it finds nothing left to
        // release.
        slot = kNoStageShader;
    }
}

void ApplyStageShaderVariants(const StageShaderSlots& slots) {
    // Environment 2 exists only when there are more than two. The order of the kinds counts: the
    // first missing shader ends the whole function, and the kinds after it, 5, 7 and 9 included,
    // keep the variants they have.
    for (std::uint32_t kind : {2u, 3u, 0u, 1u, 4u}) {
        vhgl::CShader* shader = StageShaderOf(slots[kind]);
        if (shader == nullptr) return;
        if (VariantCount(*shader) > 2) SelectVariant(*shader, 2);
    }
    for (std::uint32_t kind : {5u, 7u}) {
        vhgl::CShader* shader = StageShaderOf(slots[kind]);
        if (shader == nullptr) return;
        if (VariantCount(*shader) >= 1) SelectVariant(*shader, 0);
    }
    // Kind 9 takes environment 1 and so needs at least two. Kind 12, made by the same loader, is
    // not touched.
    if (vhgl::CShader* shader = StageShaderOf(slots[9]); shader != nullptr && VariantCount(*shader) > 1) {
        SelectVariant(*shader, 1);
    }
}

void SelectStageEffectVariants(const StageShaderSlots& slots, bool battleField) {
    // Takes the first variant whose battle-field bit agrees with the argument and whose enabled
    // bit is set. With battleField true, flags of 0x100 are passed over and 0x300 is taken; with
    // false, 0x200 is taken. If none fits, the shader keeps its variant. A missing shader here
    // skips just its own kind.
    for (std::uint32_t kind : {14u, 15u, 16u}) {
        vhgl::CShader* shader = StageShaderOf(slots[kind]);
        if (shader == nullptr) continue;
        const std::uint32_t count = VariantCount(*shader);
        for (std::uint32_t v = 0; v < count; ++v) {
            const std::uint32_t flags = shader->file->Environment(v).flags;
            if (((flags & kEffectVariantBattleField) != 0) != battleField) continue;
            if ((flags & kEffectVariantEnabled) == 0) continue;
            SelectVariant(*shader, v);
            break;
        }
    }
}

void UpdateStageCalmWaterParameters(const StageShaderSlots& slots) {
    vhgl::CShader* shader = StageShaderOf(slots[kStageShaderCalmWater]);
    if (shader == nullptr) return;
    // Record 1 is the calm water and record 0 the stream water; the last argument has to agree, as
    // it decides how the record is read.
    SetWaterParameters(*shader, GetStageEnvironment().currentWater[1], kCalmWaterDepth, true);
}

void UpdateStageStreamWaterParameters(const StageShaderSlots& slots) {
    vhgl::CShader* shader = StageShaderOf(slots[kStageShaderStreamWater]);
    if (shader == nullptr) return;
    SetWaterParameters(*shader, GetStageEnvironment().currentWater[0], kStreamWaterDepth, false);
}

bool PrepareStageWaterShaders(const StageShaderSlots& slots) {
    for (std::uint32_t kind : {kStageShaderCalmWater, kStageShaderStreamWater}) {
        vhgl::CShader* shader = StageShaderOf(slots[kind]);
        if (shader == nullptr) continue;
        auto& water = static_cast<vhgl::CWaterShaderBase&>(*shader);
        water.SetWord(0, 3);
        if (shader->file != nullptr && shader->file->TechniqueCount() > 1) {
            // The flag is cleared even when technique 1 is already chosen; the technique itself is
            // set only when it differs.
            shader->state &= ~vhgl::kShaderResolveTechnique;
            if (shader->chosen[6] != 1) (void)shader->SetTechnique(1);
        }
        // The block has to reach as far as kAmp before that parameter is looked at.
        if (vhgl::S_SHADER_PARAMETER_BLOCK* own = shader->GetOwnBlock();
            own != nullptr && own->count > vhgl::CWaterShaderBase::kAmp) {
            const vhgl::S_SHADER_PARAMETER& amp = own->parameters[vhgl::CWaterShaderBase::kAmp];
            // Nothing is written when the parameter already holds a single 0.6.
            if (!(amp.value[0] == 0.6f && amp.elements <= 1)) (void)vhgl::SetFloatParameter(*own, vhgl::CWaterShaderBase::kAmp, 0.6f);
        }
    }
    return true;
}

// ---- the stage resources' side

bool CStageResource::CreateShaders() {
    NoteStageStep("CStageResource::CreateShaders");
    // Without a graphics device no shader can be made: the stage goes on without them, as it does
    // without its textures.
    if (vhgl::GetGraphicsDevice() == nullptr) return true;
    void* file = LoadArchiveEntry(kStageShaderLinkEntry, nullptr, 0, 0);
    // A missing entry fails the set-up, whereas a missing device does not.
    if (file == nullptr) return false;
    const std::uint64_t size = GetArchiveEntrySize(kStageShaderLinkEntry);
    // A size beyond 32 bits is refused before the cast can cut it short. The buffer is still freed
    // and the reflection target still bound.
    const bool whole = size <= UINT32_MAX && CreateStageShadersFrom(static_cast<const std::uint8_t*>(file),
                                                                    static_cast<std::uint32_t>(size), shaderSlots,
                                                                    waterTextures);
    // The bytes go as soon as the shaders are made, so a loader must not leave a shader pointing
    // into them.
    GameHeapFree(file);
    // The variants were chosen and the water shaders prepared with the shaders; the reflection
    // target joins the water's sampler set.
    if (waterSpare != nullptr) (void)waterSpare->Release();
    // Cleared so that a later PrepareWaterShaders does not release the same reference again.
    waterSpare = nullptr;
    BindReflectionTarget();
    return whole;
}

void CStageResource::ReleaseShaders() { ReleaseStageShaders(shaderSlots); }

void CStageResource::ApplyShaderVariants() { ApplyStageShaderVariants(shaderSlots); }

void CStageResource::SelectEffectShaderVariants() {
    // The choice rests on the map at the time of the call, so it has to be made again when
    // IsBattleMap gives another answer.
    SelectStageEffectVariants(shaderSlots, GetStage().IsBattleMap());
}

void CStageResource::UpdateCalmWaterParameters() { UpdateStageCalmWaterParameters(shaderSlots); }

void CStageResource::UpdateStreamWaterParameters() { UpdateStageStreamWaterParameters(shaderSlots); }

// Repeats the water part of CreateShaders for shaders that exist already. With no water shader in
// the slots it still binds the target and returns true.
bool CStageResource::PrepareWaterShaders() {
    // The spare reference beside the water pack goes (none is ever set).
    if (waterSpare != nullptr) (void)waterSpare->Release();
    waterSpare = nullptr;
    BindReflectionTarget();
    return PrepareStageWaterShaders(shaderSlots);
}
