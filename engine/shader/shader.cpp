/*
 * Drives one shader object built on a shader file: it picks the file entries that suit the current
 * situation, loads the programs their passes need, binds them through the state manager and writes
 * parameter values. The chosen array holds one index per dimension plus the technique, and the
 * Select and Set methods change it and raise state bits instead of touching the device. ApplyPass
 * and Commit act on those bits later: RefreshVariant turns the indices into a run of pass entries,
 * LoadPassPrograms fills the missing binding tables, and the state manager receives the result.
 * Create has to succeed first; after that a draw goes through Activate, BeginPass, parameter
 * writes and Commit. Parameters live in the object's own block and up to four extra blocks, whose
 * order also fixes their constant slots in the binding tables.
 */
#include "engine/shader/shader.h"

#include "engine/scene/scene.h"

#include <algorithm>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/device/texture_context.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/allocator.h"
#include "engine/system/math_types.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// Copying the bytes lets the value sit at an unaligned address; they are taken in the host's byte
// order.
std::uint32_t Le32(const void* at) {
    std::uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

// A write by kind: arrays through the block's range writes, single values through the setters.
bool WriteValue(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t kind, std::uint32_t count,
                const void* data) {
    // A non-zero element count marks an array. That path reports success without a result from the
    // range write.
    if (block.parameters[index].elements != 0) {
        SetParameterValues(block, index, kind, count, data);
        return true;
    }
    // Single values ignore count. The data must have the layout of its kind; a bool is read as a
    // 32-bit integer, so a one-byte bool is too short.
    const auto* f = static_cast<const float*>(data);
    switch (kind) {
        case kParameterFloat: return SetFloatParameter(block, index, f[0]);
        case kParameterFloat2: return SetFloat2Parameter(block, index, f[0], f[1]);
        case kParameterFloat3: return SetFloat3Parameter(block, index, f[0], f[1], f[2]);
        case kParameterFloat4: return UpdateShaderVectorParameter(block, index, f);
        case kParameterInt: return SetIntParameter(block, index, *static_cast<const std::int32_t*>(data));
        case kParameterBool: return SetBoolParameter(block, index, *static_cast<const std::int32_t*>(data));
        case kParameterMatrix: return SetMatrixParameter(block, index, *static_cast<const S_MATRIX*>(data));
        default: return false;
    }
}

}  // namespace

// The low seven bits count single registers and each step above them adds 56. Code 0x85 gives 5 +
// 56 = 61, while 0x88 gives 8 + 56 = 64, which is outside the 64 entries and yields null.
S_SAMPLER_REGISTER* SamplerRegisterEntry(S_SAMPLER_REGISTER* half, std::int32_t code) {
    if (code < 0) return nullptr;
    const std::int32_t number = (code & 0x7F) + 56 * (code >> 7);
    return number >= 0 && number < 64 ? &half[number] : nullptr;
}

CShader::CShader() {
    SetRefCount(1);
    state = 0x3C0;
}

CShader::~CShader() {
    if (file != nullptr) {
        // The binding tables must go while the file is still held, because ReleasePrograms takes
        // their number from it.
        ReleasePrograms();
        file->Release();
        file = nullptr;
    }
    // The manager would otherwise keep a pointer to a destroyed shader.
    if (stateManager != nullptr && stateManager->GetCurrentShader() == this) stateManager->SetCurrentShader(nullptr);
    for (auto*& block : extraBlocks) {
        (void)ReleaseParameterBlock(block);
        block = nullptr;
    }
    if (textureList != nullptr) textureList->Release();
    textureList = nullptr;
    if (stateManager != nullptr) stateManager->Release();
    if (device != nullptr) device->Release();
    stateManager = nullptr;
    device = nullptr;
}

void CShader::OnLastRelease() {
    // Copied before the destructor ends the member's life. Without an allocator the object is
    // destroyed but its memory is left to whoever provided it.
    IMemoryAllocator* from = allocator;
    this->~CShader();
    if (from != nullptr) from->Free(this);
}

// Returns false part-way without undoing anything; the references taken so far are dropped by the
// destructor. The vs and ps arrays are kept, not copied, so they must outlive the object and hold
// one entry per program. The block memory needs room for two technique blocks.
bool CShader::Create(CDX9GraphicsDevice* deviceIn, IMemoryAllocator* allocatorIn, CShaderFile* fileIn,
                     void* ownBlockMemory, std::size_t ownBlockSize, const S_PARAMETER_RANGE* declarations,
                     std::uint32_t extraCount, S_SHADER_PARAMETER_BLOCK* const* extras, S_BINDING_TABLE** vs,
                     S_BINDING_TABLE** ps, std::uint8_t* blockMemory, CShaderStateManager* manager) {
    if (deviceIn != nullptr) deviceIn->AddRef();
    device = deviceIn;
    allocator = allocatorIn;
    if (fileIn != nullptr) fileIn->AddRef();
    file = fileIn;
    // Only a manager passed in gains a reference here. The one from GetShaderStateManager is
    // stored as returned, and the destructor releases either.
    if (manager != nullptr) {
        manager->AddRef();
        stateManager = manager;
    } else {
        stateManager = GetShaderStateManager(deviceIn, allocatorIn);
    }
    if (stateManager == nullptr) return false;
    ownBlock = declarations != nullptr ? InitParameterBlock(ownBlockMemory, ownBlockSize, declarations) : nullptr;
    if (extraCount > 4) return false;
    for (std::uint32_t i = 0; i < 4; ++i) {
        extraBlocks[i] = i < extraCount && extras != nullptr ? extras[i] : nullptr;
        // This reference is paired with the ReleaseParameterBlock call in the destructor.
        if (extraBlocks[i] != nullptr) AddRefParameterBlock(*extraBlocks[i]);
    }
    vsBindings = vs;
    psBindings = ps;
    if (file != nullptr) {
        // Null marks a program as not loaded, which is what LoadPassPrograms and LoadAllPrograms
        // test, so the caller's arrays must not keep old contents.
        for (std::uint32_t i = 0; i < file->VsCount() && vsBindings != nullptr; ++i) vsBindings[i] = nullptr;
        for (std::uint32_t i = 0; i < file->PsCount() && psBindings != nullptr; ++i) psBindings[i] = nullptr;
        if (!SupportsProfiles(device, file->VsCount() != 0 ? file->Word(vshl::kVsProfile) : 0,
                              file->PsCount() != 0 ? file->Word(vshl::kPsProfile) : 0)) {
            return false;
        }
    }
    for (auto& t : textures) t = kTextureUnchanged;
    for (auto& n : samplerNames) n = nullptr;
    dimensions = 0;
    workingBlock = nullptr;
    appliedBlock = nullptr;
    if (file != nullptr) {
        for (std::uint32_t k = 0; k < 6; ++k) {
            // Each dimension k owns two bits: 2k says it has entries, 2k + 1 that it has more than
            // one. Five entries in dimension 3 set bits 6 and 7, or 0xC0. Techniques use bits 12
            // and 13 in the same way.
            const std::uint32_t count = file->DimensionCount(k);
            if (count == 0) continue;
            dimensions |= 1u << (2 * k);
            if (count > 1) dimensions |= 2u << (2 * k);
        }
        // Entry 0 is loaded for each dimension present, in step with the chosen indices, which are
        // all set to 0 further down.
        if (HasDimension(kDimensionEnvironment)) environment = file->Environment(0);
        if (HasDimension(kDimensionFeature)) feature = file->Feature(0);
        if (HasDimension(kDimensionSkinning)) skinning = file->Skinning(0);
        if (HasDimension(kDimensionMaterial)) materialEntry = file->Material(0);
        if (HasDimension(kDimensionTexture)) textureLayout = file->TextureLayout(0);
        if (HasDimension(kDimensionCode)) code = file->Code(0);
        if (file->TechniqueCount() != 0) {
            dimensions |= 1u << 12;
            if (file->TechniqueCount() > 1) dimensions |= 1u << 13;
            const std::uint32_t size = file->TechniqueBlockSize();
            if (size != 0 && blockMemory != nullptr) {
                // Both blocks share one allocation, the applied one directly behind the working
                // one, and both start as technique 0.
                workingBlock = blockMemory;
                appliedBlock = blockMemory + size;
                std::memcpy(workingBlock, file->TechniqueBlock(0), size);
                std::memcpy(appliedBlock, file->TechniqueBlock(0), size);
            }
        }
        // Seven zeros stand for the same selection as the cleared chosen array: six dimensions and
        // the technique.
        const std::uint32_t zero[7] = {};
        passEntries = file->GetPassEntry(zero);
        samplerTable = file->PassCount() != 0 ? file->PassEntry(passEntries).samplerTable : 0;
        BuildSamplerNames();
    } else {
        shadowFirstStage = -1;
        samplerRegisterCount = 16;
    }
    state |= 0x18;
    material.textureCount = 0;
    material.stageCount = 0;
    material.environmentMap = -1;
    for (auto& c : chosen) c = 0;
    currentPass = -1;
    textureList = nullptr;
    if (!Validate()) return false;
    // BindTextures only enters and raises values, so the registers have to be reset first.
    ResetSamplerRegisters();
    BindTextures(samplerRegisters);
    state |= kShaderSamplerRegisters;
    return true;
}

void CShader::ReleasePrograms() {
    if (file == nullptr) return;
    // Each entry is nulled after its table is destroyed, so a repeated call cannot destroy a table
    // twice.
    for (std::uint32_t i = 0; vsBindings != nullptr && i < file->VsCount(); ++i) {
        DestroyBindingTable(vsBindings[i]);
        vsBindings[i] = nullptr;
    }
    for (std::uint32_t i = 0; psBindings != nullptr && i < file->PsCount(); ++i) {
        DestroyBindingTable(psBindings[i]);
        psBindings[i] = nullptr;
    }
}

// ---- selection

bool CShader::SelectEnvironment(const S_SHADER_ENVIRONMENT& key) {
    bool found = false;
    // The file reports an index and, separately, whether it counts as found. A non-negative index
    // is taken either way, so the entry can change although the call returns false. The other
    // Select methods for dimensions work alike.
    const int i = file == nullptr ? -1 : file->MatchEnvironment(key, &found);
    // An unchanged index skips the setter, which avoids raising state bits and rebuilding the
    // sampler names for nothing.
    if (i >= 0 && static_cast<std::uint32_t>(i) != chosen[0]) SetEnvironmentEntry(static_cast<std::uint32_t>(i));
    return found;
}

bool CShader::SelectFeature(std::uint32_t key) {
    bool found = false;
    const int i = file == nullptr ? -1 : file->MatchFeature(key, &found);
    if (i >= 0 && static_cast<std::uint32_t>(i) != chosen[1]) SetFeatureEntry(static_cast<std::uint32_t>(i));
    return found;
}

bool CShader::SelectSkinning(const S_SHADER_SKINNING& key) {
    bool found = false;
    const int i = file == nullptr ? -1 : file->MatchSkinning(key, &found);
    if (i >= 0 && static_cast<std::uint32_t>(i) != chosen[2]) SetSkinningEntry(static_cast<std::uint32_t>(i));
    return found;
}

bool CShader::SelectMaterial(const S_SHADER_MATERIAL& key) {
    bool found = false;
    const int i = file == nullptr ? -1 : file->MatchMaterial(key, &found);
    if (i >= 0 && static_cast<std::uint32_t>(i) != chosen[3]) SetMaterialEntry(static_cast<std::uint32_t>(i));
    return found;
}

bool CShader::SelectTexture(const S_SHADER_TEXTURE_LAYOUT& key) {
    bool found = false;
    const int i = file == nullptr ? -1 : file->MatchTexture(key, &found);
    if (i >= 0 && static_cast<std::uint32_t>(i) != chosen[4]) SetTextureEntry(static_cast<std::uint32_t>(i));
    return found;
}

bool CShader::SelectCode(const S_SHADER_CODE& key) {
    bool found = false;
    const int i = file == nullptr ? -1 : file->MatchCode(key, &found);
    if (i >= 0 && static_cast<std::uint32_t>(i) != chosen[5]) SetCodeEntry(static_cast<std::uint32_t>(i));
    return found;
}

// The index is not checked here, so callers must pass one the file holds. The environment and
// texture setters also rebuild the sampler names; the other entry setters do not.
void CShader::SetEnvironmentEntry(std::uint32_t n) {
    chosen[0] = n;
    environment = file->Environment(n);
    state |= 0x18;
    BuildSamplerNames();
}

void CShader::SetFeatureEntry(std::uint32_t n) {
    chosen[1] = n;
    feature = file->Feature(n);
    state |= 0x18;
}

void CShader::SetSkinningEntry(std::uint32_t n) {
    chosen[2] = n;
    skinning = file->Skinning(n);
    state |= 0x18;
}

void CShader::SetMaterialEntry(std::uint32_t n) {
    chosen[3] = n;
    materialEntry = file->Material(n);
    state |= 0x18;
}

void CShader::SetTextureEntry(std::uint32_t n) {
    chosen[4] = n;
    textureLayout = file->TextureLayout(n);
    state |= 0x18;
    BuildSamplerNames();
}

void CShader::SetCodeEntry(std::uint32_t n) {
    chosen[5] = n;
    code = file->Code(n);
    state |= 0x18;
}

// The index is stored even when it is out of range, but the blocks are then left alone;
// ResolveTechnique checks the range before trusting it. An explicit choice also cancels a pending
// resolve.
bool CShader::SetTechnique(std::uint32_t technique) {
    chosen[6] = technique;
    if (file != nullptr && workingBlock != nullptr && technique < file->TechniqueCount()) {
        std::memcpy(workingBlock, file->TechniqueBlock(technique), file->TechniqueBlockSize());
        std::memcpy(appliedBlock, workingBlock, file->TechniqueBlockSize());
    }
    state &= ~kShaderResolveTechnique;
    state |= 0x18;
    return true;
}

bool CShader::ResolveTechnique() {
    state &= ~kShaderResolveTechnique;
    const std::uint32_t count = file != nullptr ? file->TechniqueCount() : 0;
    // The current technique is tried first, with its working block. Only if that is refused does
    // the loop go through the file's blocks in order, and the first accepted one wins.
    if (chosen[6] < count && AcceptTechniqueBlock(workingBlock, appliedBlock)) return true;
    for (std::uint32_t t = 0; t < count; ++t) {
        if (AcceptTechniqueBlock(file->TechniqueBlock(t), appliedBlock)) {
            if (t != chosen[6]) SetTechnique(t);
            return true;
        }
    }
    OnNoTechnique();
    // With nothing accepted, the working values are applied as they are and the chosen index
    // stays.
    if (workingBlock != nullptr) std::memcpy(appliedBlock, workingBlock, file->TechniqueBlockSize());
    return false;
}

// ---- programs and passes

std::uint32_t CShader::VertexSlotCount() const {
    // The sum must cover the same blocks that LoadProgram enters: the manager's, the own block,
    // then the extra ones. With 60, 8 and a single extra block of 4 the table gets 72 slots.
    std::uint32_t n = stateManager->VertexSlotCount(file) + (ownBlock != nullptr ? ownBlock->vertexCount : 0);
    for (const auto* block : extraBlocks) n += block != nullptr ? block->vertexCount : 0;
    return n;
}

std::uint32_t CShader::PixelSlotCount() const {
    std::uint32_t n = stateManager->PixelSlotCount(file) + (ownBlock != nullptr ? ownBlock->pixelCount : 0);
    for (const auto* block : extraBlocks) n += block != nullptr ? block->pixelCount : 0;
    return n;
}

bool CShader::LoadProgram(std::uint32_t index, bool pixel) {
    CDX9ShaderConstTable* program = pixel ? static_cast<CDX9ShaderConstTable*>(file->CreatePixelProgram(device, index))
                                          : static_cast<CDX9ShaderConstTable*>(file->CreateVertexProgram(device, index));
    if (program == nullptr) return false;
    S_BINDING_TABLE* table = CreateBindingTable(pixel ? PixelSlotCount() : VertexSlotCount(), program, allocator);
    // The local reference is dropped before the table is tested, so a failed table creation does
    // not leak the program.
    program->Release();
    if (table == nullptr) return false;
    bool ok = stateManager->BindBlocks(*table, pixel, file);
    // The manager's blocks take the first slots, so the own block starts right behind them. With
    // 60 manager slots and an own block of 8, the first extra block starts at 68.
    std::uint32_t slot = pixel ? stateManager->PixelSlotCount(file) : stateManager->VertexSlotCount(file);
    const auto enter = [&](const S_SHADER_PARAMETER_BLOCK* block) {
        if (block == nullptr) return;
        // The binding stands left of the && so that it runs even after an earlier failure, and the
        // slot still advances for the following blocks.
        ok = (pixel ? BindPixelConstants(*table, *block, slot, ~std::uint64_t{0})
                    : BindVertexConstants(*table, *block, slot, ~std::uint64_t{0})) &&
             ok;
        slot += pixel ? block->pixelCount : block->vertexCount;
    };
    enter(ownBlock);
    for (const auto* block : extraBlocks) enter(block);
    (pixel ? psBindings : vsBindings)[index] = table;
    // False can come with a stored table: a failed binding is reported, but the entry above is
    // filled all the same.
    return ok;
}

bool CShader::LoadAllPrograms() {
    if (file == nullptr) return true;
    bool ok = true;
    for (std::uint32_t i = 0; i < file->VsCount(); ++i) {
        // The load comes before ok in the expression, so one failure does not stop the remaining
        // programs from loading.
        if (vsBindings[i] == nullptr) ok = LoadProgram(i, false) && ok;
    }
    for (std::uint32_t i = 0; i < file->PsCount(); ++i) {
        if (psBindings[i] == nullptr) ok = LoadProgram(i, true) && ok;
    }
    // The code is given up only after full success; until then a later load may still have to
    // create a program from it.
    if (ok) file->ReleaseCode();
    return ok;
}

void CShader::RefreshPassSamplers(std::uint32_t pass) {
    if (file == nullptr || pass >= file->PassCount()) return;
    // Pass entries of a variant are consecutive: with passEntries at 12, pass 2 reads entry 14.
    const std::uint32_t table = file->PassEntry(passEntries + pass).samplerTable;
    if (table == samplerTable) return;
    // Must be set before the calls below, as BindTextures reads the table number from this member.
    samplerTable = table;
    BuildSamplerNames();
    ResetSamplerRegisters();
    BindTextures(samplerRegisters);
    state |= kShaderSamplerRegisters;
}

void CShader::RefreshVariant() {
    if ((state & kShaderPassEntries) == 0 || file == nullptr) return;
    state &= ~kShaderPassEntries;
    // The chosen indices become the position of the variant's first pass entry here; until this
    // runs, passEntries still points to the previous variant.
    passEntries = file->GetPassEntry(chosen);
    // Before the first successful BeginPass currentPass is -1, and pass 0 is used instead.
    RefreshPassSamplers(currentPass > 0 ? static_cast<std::uint32_t>(currentPass) : 0);
}

bool CShader::SelectVariant(std::uint32_t index) {
    // Takes an entry by its index, without matching a key; false means out of range, not
    // unchanged.
    if (file == nullptr || index >= file->DimensionCount(kDimensionEnvironment)) return false;
    if (chosen[kDimensionEnvironment] != index) SetEnvironmentEntry(index);
    return true;
}

bool CShader::SelectSubVariant(std::uint32_t index) {
    if (file == nullptr || index >= file->DimensionCount(kDimensionFeature)) return false;
    if (chosen[kDimensionFeature] != index) SetFeatureEntry(index);
    return true;
}

void CShader::ReselectByInput() {
    // While the variant is locked, inputChanged stays set, so the change is acted on by the first
    // call after unlocking.
    if (variantLocked || !inputChanged) return;
    inputChanged = false;
    state |= kShaderApplyPrograms | kShaderPassEntries;
}

void CShader::MarkAllTexturesDirty() {
    for (std::uint32_t i = 0; i < 16; ++i) textures[i] = kTextureUnchanged;
}

bool CShader::LoadPassPrograms() {
    state &= ~kShaderApplyPrograms;
    // Has to come first, because the loop reads the pass entries of the new variant. Programs of
    // all its passes are loaded, so a later BeginPass finds them ready. A negative program index
    // means the pass has none.
    RefreshVariant();
    for (std::uint32_t p = 0; p < file->PassCount(); ++p) {
        const S_SHADER_PASS_ENTRY entry = file->PassEntry(passEntries + p);
        if (entry.vertexProgram >= 0 && vsBindings[entry.vertexProgram] == nullptr &&
            !LoadProgram(static_cast<std::uint32_t>(entry.vertexProgram), false)) {
            return false;
        }
        if (entry.pixelProgram >= 0 && psBindings[entry.pixelProgram] == nullptr &&
            !LoadProgram(static_cast<std::uint32_t>(entry.pixelProgram), true)) {
            return false;
        }
    }
    return true;
}

bool CShader::ApplyPass(std::uint32_t pass) {
    // Without a file there is nothing to bind, and that counts as success.
    if (file == nullptr) return true;
    if ((state & kShaderApplyPrograms) != 0 && !LoadPassPrograms()) return false;
    if (pass >= file->PassCount()) return false;
    // Read only after the loading step, which may have moved passEntries to another variant.
    const S_SHADER_PASS_ENTRY entry = file->PassEntry(passEntries + pass);
    stateManager->SetVertexProgram(entry.vertexProgram >= 0 ? vsBindings[entry.vertexProgram] : nullptr);
    stateManager->SetPixelProgram(entry.pixelProgram >= 0 ? psBindings[entry.pixelProgram] : nullptr);
    return true;
}

bool CShader::Activate() {
    stateManager->SetCurrentShader(this);
    stateManager->SetMainLightGroup(environment.mainLightGroup);
    // The listener is asked to set up this shader only when the chosen environment uses shadows
    // and a listener is present.
    if (environment.shadowFlags != 0 && stateManager->GetPassEnvironment()->listener != nullptr) {
        stateManager->GetPassEnvironment()->listener->SetupReceiverShader(*this);
        state |= kShaderShadowTextures;
    }
    // Fog is handed over again only when kind or mode differs from the manager's. Kind and mode
    // are set before the fog values of the pass environment.
    if (stateManager->GetFogKind() != environment.fogKind || stateManager->GetFogMode() != environment.fogMode) {
        stateManager->SetFogKindAndMode(environment.fogKind, environment.fogMode);
        stateManager->SetShaderContextFog(stateManager->GetPassEnvironment()->fog);
    }
    if (!ApplyPass(0)) {
        // On failure user block 6 is cleared, but this shader remains the manager's current one.
        stateManager->SetUserBlock(6, nullptr);
        return false;
    }
    return true;
}

void CShader::Deactivate() {
    if (textureList != nullptr) textureList->Release();
    // Nulled so that the destructor does not release the list a second time.
    textureList = nullptr;
    state |= 0x1C0;
}

std::uint32_t CShader::GetPassCount() const { return file != nullptr ? file->PassCount() : 0; }

bool CShader::BeginPass(std::uint32_t pass) {
    RefreshPassSamplers(pass);
    const bool ok = ApplyPass(pass);
    // Moves only on success, so after a failed call Commit keeps working with the last pass that
    // was applied.
    if (ok) currentPass = static_cast<std::int32_t>(pass);
    return ok;
}

bool CShader::Commit() {
    // The order matters: resolving the technique and preparing the textures come before the check
    // for pending programs, and CommitAll comes last so that it sees the outcome of every step. A
    // failed resolve does not fail the commit.
    if ((state & kShaderResolveTechnique) != 0) (void)ResolveTechnique();
    PrepareTextures();
    if ((state & kShaderApplyPrograms) != 0 && currentPass >= 0) (void)ApplyPass(static_cast<std::uint32_t>(currentPass));
    S_SHADER_PARAMETER_BLOCK& lighting = stateManager->Lighting();
    S_SHADER_PARAMETER_BLOCK& arrays = stateManager->LightArrays();
    // The masks pick parameters 3 to 8 of the lighting block and 0 to 3 of the light arrays.
    // Clearing these bits after packing lets the next commit skip the work until one of them
    // changes again.
    if ((lighting.changed & 0x1F8) != 0 || (arrays.changed & 0xF) != 0) {
        stateManager->PackLights(environment.lights);
        lighting.changed &= ~std::uint64_t{0x1F8};
        arrays.changed &= ~std::uint64_t{0xF};
    }
    stateManager->CommitAll();
    return true;
}

bool CShader::SetCustomParameter(std::int32_t handle, const void* value, const char* name) {
    (void)handle;
    (void)value;
    (void)name;
    return false;
}

CShaderAccessory* CShader::FindAccessory(const char* name) const {
    (void)name;
    return nullptr;
}

const void* CShader::GetDescription() const { return file != nullptr ? static_cast<const void*>(file->Description()) : ""; }

void CShader::BindTextures(S_SAMPLER_REGISTERS& table) {
    if (file == nullptr) return;
    const auto file1 = [&table](S_SAMPLER_REGISTER* entry, const S_SHADER_SAMPLER_ENTRY& s) {
        if (entry == nullptr) return;
        // A stage outside 0 to 15 is stored as 16, and a coordinate register outside that range as
        // 8.
        entry->stage = s.stage >= 0 && s.stage < 16 ? s.stage : 16;
        entry->coordinateRegister = s.coordinateRegister >= 0 && s.coordinateRegister < 16 ? s.coordinateRegister : 8;
        entry->name = s.name;
        if (s.coordinateRegister >= 0) {
            // Holds one past the highest register, so register 3 raises it to 4. It never goes
            // down here.
            table.highestRegister = std::max<std::uint16_t>(table.highestRegister,
                                                             static_cast<std::uint16_t>(s.coordinateRegister + 1));
        }
        table.mark = 0;
    };
    for (std::uint32_t i = 0; i < file->SamplerCount(samplerTable); ++i) {
        const S_SHADER_SAMPLER_ENTRY s = file->Sampler(samplerTable, i);
        // A code of 0 means no register. When both codes are equal, only table a gets the entry.
        if (s.codeA != 0) file1(SamplerRegisterEntry(table.a, s.codeA), s);
        if (s.codeB != 0 && s.codeB != s.codeA) file1(SamplerRegisterEntry(table.b, s.codeB), s);
    }
}

// ---- the object's situation

bool CShader::SetSkinning(std::uint32_t weightIndex, std::uint32_t boneCount, std::uint32_t mode,
                          std::uint32_t extraCount) {
    mode &= 0xE0;
    if (!HasDimension(kDimensionSkinning)) return true;
    bool result = true;
    const S_SHADER_SKINNING& e = skinning;
    if (HasSeveral(kDimensionSkinning)) {
        // The current entry is kept when it still suits the request. With 50 bones, weight index
        // 3, no extras and no flags, a request for 30 bones with the same weight index stays,
        // while 60 bones goes to SelectSkinning. Flag 0x1 waives the weight comparison and 0x4 the
        // test that both or neither use bones.
        const bool keep = ((e.flags & 0x4) != 0 || (e.bones == 0) == (boneCount == 0)) &&
                          !(e.bones < boneCount && boneCount > 1) && extraCount <= e.extra &&
                          !(e.extra > 0 && extraCount == 0) && ((e.flags & 0x1) != 0 || weightIndex == e.weights) &&
                          !((mode & 0x20) == 0 && (e.flags & 0x20) != 0) && (mode & 0xC0) == (e.flags & 0xC0);
        if (!keep && !SelectSkinning({mode, weightIndex, boneCount, extraCount})) {
            result = false;
            // SelectSkinning may have switched the entry even though it returned false, so the
            // limit comes from the entry now in use.
            boneCount = std::min(boneCount, skinning.bones);
        }
    } else {
        boneCount = std::min(boneCount, skinning.bones);
    }
    // Without bones there is one matrix per weight, hence the index plus one; mode bit 0x80
    // doubles the number.
    std::uint32_t matrices = boneCount != 0 ? boneCount : weightIndex + 1;
    if ((mode & 0x80) != 0) matrices *= 2;
    stateManager->SetBlendWeightCount(weightIndex);
    S_SHADER_PARAMETER_BLOCK& transform = stateManager->Transform();
    S_SHADER_PARAMETER& palette = transform.parameters[kmL2W];
    // A matrix takes three registers, and the palette ends at 384, or 128 matrices. 40 bones need
    // 120 registers; 70 doubled bones would need 420 and are cut to 384.
    const std::uint32_t registers = std::min<std::uint32_t>(3 * matrices, 384);
    palette.elements = static_cast<std::uint16_t>(registers);
    // A pending write must not reach past the shortened palette. With 120 registers, a write of 60
    // from 90 is cut to 30, and one starting at 120 is dropped together with its changed bit.
    if (palette.pendingFirst >= registers) {
        palette.pendingCount = 0;
        transform.changed &= ~(std::uint64_t{1} << kmL2W);
    } else if (std::uint32_t{palette.pendingFirst} + palette.pendingCount > registers) {
        palette.pendingCount = static_cast<std::uint16_t>(registers - palette.pendingFirst);
    }
    S_SHADER_PARAMETER_BLOCK& common = stateManager->Common();
    const float index = boneCount != 0 ? 1.0f : 0.0f;
    // Written only when it differs, so an unchanged value does not cause another write. The
    // negated comparison also replaces a stored NaN.
    if (!(common.parameters[kbMatIdx].value[0] == index)) (void)SetFloatParameter(common, kbMatIdx, index);
    return result;
}

bool CShader::SetMaterialFlags(std::uint32_t value, const float transforms[4][4]) {
    if (!HasDimension(kDimensionMaterial)) return true;
    bool result = true;
    const std::uint32_t v = materialEntry.value;
    if (value != v && HasSeveral(kDimensionMaterial)) {
        // The entry must cover all requested bits, and in each group of four bits, bit 1 must
        // match exactly unless relaxMask frees that group. Value 0x1 against entry 0x3 is covered,
        // yet it is kept only if relaxMask has bit 0.
        bool keep = (value & v) == value;
        for (std::uint32_t k = 0; k < 4 && keep; ++k) {
            keep = (materialEntry.relaxMask >> k & 1) != 0 || ((value >> (4 * k)) & 2) == ((v >> (4 * k)) & 2);
        }
        if (!keep) result = SelectMaterial({0, value});
    }
    // The manager gets the requested flags, even when no entry matched them.
    stateManager->ApplyMaterialFlags(value, transforms);
    return result;
}

bool CShader::SetFeatureFlags(std::uint32_t value) {
    // Differences outside the mask do not matter: feature 0x10 serves a request for 0x12, but 0x11
    // starts a new selection.
    if (HasSeveral(kDimensionFeature) && ((value ^ feature) & 0xF1FF1) != 0) return SelectFeature(value);
    return true;
}

// ---- parameters

bool CShader::AddExtraBlock(S_SHADER_PARAMETER_BLOCK* block) {
    for (auto*& slot : extraBlocks) {
        // Takes the first free slot; with all four used, no reference is taken. Binding tables
        // loaded earlier were sized and bound without this block.
        if (slot == nullptr) {
            slot = block;
            if (block != nullptr) AddRefParameterBlock(*block);
            return true;
        }
    }
    return false;
}

S_SHADER_PARAMETER_BLOCK* CShader::FindExtraBlock(const S_PARAMETER_RANGE* node) const {
    for (auto* block : extraBlocks) {
        if (block == nullptr) continue;
        // Compares node addresses along the whole chain, so a block also matches through any
        // declaration list its own one builds on.
        for (const S_PARAMETER_RANGE* n = block->declarations; n != nullptr; n = n->previous) {
            if (n == node) return block;
        }
    }
    return nullptr;
}

bool CShader::SetParameterByName(const char* name, std::uint32_t kind, std::uint32_t count, const void* data) {
    S_SHADER_PARAMETER_BLOCK* blocks[5] = {ownBlock, extraBlocks[0], extraBlocks[1], extraBlocks[2], extraBlocks[3]};
    for (S_SHADER_PARAMETER_BLOCK* block : blocks) {
        if (block == nullptr) continue;
        const int index = FindParameter(block->declarations, name);
        // The first block that knows the name decides: the own block hides the extra ones, and a
        // failed write is not tried on the next block.
        if (index >= 0) return WriteValue(*block, static_cast<std::uint32_t>(index), kind, count, data);
    }
    return false;
}

bool CShader::SetExtraParameter(std::int32_t handle, std::uint32_t kind, std::uint32_t count, const void* data,
                                const char* name) {
    // The bits from 14 upwards hold the extra block's position plus one, the low 14 bits the
    // index. Handle 0x8003 starts at block 1 with index 3, and the search then wraps round the
    // other three.
    const std::uint32_t start = handle >= 0x4000 ? ((static_cast<std::uint32_t>(handle) >> 14) - 1) % 4 : 0;
    for (std::uint32_t j = 0; j < 4; ++j) {
        S_SHADER_PARAMETER_BLOCK* block = extraBlocks[(start + j) % 4];
        if (block == nullptr) continue;
        const int index = FindParameterByHandle(*block, handle & 0x3FFF, name);
        if (index >= 0) return WriteValue(*block, static_cast<std::uint32_t>(index), kind, count, data);
    }
    return false;
}

bool CShader::SetUserParameter(std::int32_t handle, std::uint32_t kind, std::uint32_t count, const void* data,
                               const char* name) {
    // Large handles try the extra blocks first and fall back to the own block; small ones go the
    // other way round.
    if (handle >= 0x4000 && SetExtraParameter(handle, kind, count, data, name)) return true;
    if (ownBlock != nullptr) {
        const int index = FindParameterByHandle(*ownBlock, handle, name);
        if (index >= 0) return WriteValue(*ownBlock, static_cast<std::uint32_t>(index), kind, count, data);
    }
    return handle < 0x4000 && SetExtraParameter(handle, kind, count, data, name);
}

void CShader::ResolveMaterialParameters(S_MATERIAL_PARAMETER* list, std::uint32_t count) {
    if (ownBlock == nullptr || list == nullptr) return;
    for (std::uint32_t p = 0; p < count; ++p) {
        S_MATERIAL_PARAMETER& parameter = list[p];
        // The previous handle serves as a hint, and a hit in the own block is stored as a plain
        // index. Without an own block the whole list stays untouched.
        const int own = FindParameterWithHint(*ownBlock, parameter.handle, parameter.name);
        if (own >= 0) {
            parameter.handle = own;
            continue;
        }
        parameter.handle = -1;
        for (std::uint32_t i = 0; i < 4; ++i) {
            if (extraBlocks[i] == nullptr) continue;
            const int index = FindParameter(extraBlocks[i]->declarations, parameter.name);
            if (index >= 0) {
                // Packs the handle the way SetExtraParameter unpacks it: index 5 in extra block 1
                // becomes 5 | (2 << 14) = 0x8005. The handle remains -1 when no block knows the
                // name.
                parameter.handle = (index & 0x3FFF) | static_cast<std::int32_t>((i + 1) << 14);
                break;
            }
        }
    }
}

std::uint32_t CShader::CountListItems(const void* record) {
    // Bytes 36 to 39 of the record hold the list's offset from the record's start; 0 means no
    // list.
    const std::uint32_t offset = record == nullptr ? 0 : Le32(static_cast<const std::uint8_t*>(record) + 36);
    if (offset == 0) return 0;
    const char* text = reinterpret_cast<const char*>(record) + offset;
    const std::size_t length = std::strlen(text);
    std::uint32_t count = 1 + static_cast<std::uint32_t>(std::count(text, text + length, ';'));
    // A closing semicolon ends the last item and does not open another: "a;b" and "a;b;" both give
    // 2. An empty text counts as one item.
    if (length > 0 && text[length - 1] == ';') --count;
    return count;
}

std::uint32_t CShader::GetListItem(char* buffer, std::uint32_t size, const void* record, std::uint32_t n) {
    if (buffer != nullptr && size > 0) std::memset(buffer, 0, size);
    const std::uint32_t offset = record == nullptr ? 0 : Le32(static_cast<const std::uint8_t*>(record) + 36);
    if (offset == 0) return 0;
    const char* text = reinterpret_cast<const char*>(record) + offset;
    // Steps over n semicolons. Running out of them returns 0, the same result as an empty item.
    for (std::uint32_t i = 0; i < n; ++i) {
        const char* semicolon = std::strchr(text, ';');
        if (semicolon == nullptr) return 0;
        text = semicolon + 1;
    }
    const char* end = std::strchr(text, ';');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - text) : std::strlen(text);
    // The strict comparison leaves room for the terminator. An item that does not fit leaves the
    // buffer zeroed, but its full length is still returned, so the caller can tell how much space
    // it needs.
    if (buffer != nullptr && length < size) {
        std::memcpy(buffer, text, length);
        buffer[length] = '\0';
    }
    return static_cast<std::uint32_t>(length);
}

}  // namespace vhgl
