/*
 * Keeps the shader constants shared between draws in parameter blocks and sends what has changed
 * to the vertex and pixel programs. One reference-counted manager exists at a time, and the
 * setters for camera, lights, material, fog, shadow and palette write into its blocks or value
 * arrays and mark what they touched. SetCurrentShader installs a shader's own blocks,
 * SetVertexProgram and SetPixelProgram tie the blocks to a binding table, and the commit methods
 * then upload. Matrices and scattering terms that depend on several inputs are computed late, at
 * commit, from change marks. Light records take a separate path: PackLights regroups them and
 * writes them to the device itself.
 */
#include "engine/shader/shader_state_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/shader/binding_table.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_file.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"
#include "platform/sync.h"

namespace vhgl {

namespace {

namespace gfx = platform::gfx;

CShaderStateManager* g_manager = nullptr;

// Build makes one block from each of these six, and their order there fixes the block index: 0
// transform, 1 material, 2 lighting, 3 eye, 4 common, 5 light arrays. The loops that run to 4 or 5
// in the methods below rely on that order.
const S_PARAMETER_RANGE kTransformChain{nullptr, 0, kTransformParameterCount, kTransformParameters};
const S_PARAMETER_RANGE kMaterialChain{nullptr, 0, kMaterialParameterCount, kMaterialParameters};
const S_PARAMETER_RANGE kLightingChain{nullptr, 0, kLightingParameterCount, kLightingParameters};
const S_PARAMETER_RANGE kEyeChain{nullptr, 0, kEyeParameterCount, kEyeParameters};
const S_PARAMETER_RANGE kCommonChain{nullptr, 0, kCommonParameterCount, kCommonParameters};
const S_PARAMETER_RANGE kLightArrayChain{nullptr, 0, kLightArrayParameterCount, kLightArrayParameters};

constexpr float kOne[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

void SetVector(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    (void)UpdateShaderVectorParameter(block, index, v);
}

// The value bytes are held as floats, so the integer is copied out rather than read through a cast
// pointer.
std::int32_t IntValue(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    std::int32_t v = 0;
    std::memcpy(&v, block.parameters[index].value, 4);
    return v;
}

// An int parameter, marked changed only when it differs.
void SetIntIfChanged(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::int32_t value) {
    // The stored bytes can be compared only while the parameter is held inline. With another
    // storage kind the value is written regardless, after switching it to inline.
    if (block.parameters[index].storage != kParameterInline || IntValue(block, index) != value) {
        block.parameters[index].storage = kParameterInline;
        (void)SetIntParameter(block, index, value);
    }
}

void SetBools(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::int32_t v[3] = {a, b, c};
    WriteParameterRange(block, index, 0, 3, v);
}

// Packs to alpha, red, green, blue from the top byte down, rounding to nearest. {1, 0.5, 0, 1}
// gives 0xFFFF8000, since 0.5 x 255 + 0.5 is 128. The clamp keeps values outside 0 to 1 from
// spilling into a neighbouring byte.
std::uint32_t PackColor(const float c[4]) {
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f) & 0xFF;
    };
    return byte(c[3]) << 24 | byte(c[0]) << 16 | byte(c[1]) << 8 | byte(c[2]);
}

S_MATRIX IdentityOf() { return MatrixIdentity(); }

// The three-column palette entry as a whole matrix.
S_MATRIX PaletteMatrix(const float (*palette)[4], std::uint32_t bone) {
    // The palette keeps a matrix column in each row, so the indices swap here; the fourth column
    // is not stored and is put back as (0, 0, 0, 1). Bone 2 reads palette rows 6, 7 and 8.
    // WritePaletteMatrix is the reverse.
    S_MATRIX m{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) m.m[i][j] = palette[3 * bone + static_cast<std::uint32_t>(j)][i];
    }
    m.m[3][3] = 1.0f;
    return m;
}

bool Changed(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) { return (block.changed >> index & 1) != 0; }
bool Active(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) { return (block.active >> index & 1) != 0; }

}  // namespace

// Adds no reference and takes no lock, so the pointer is good only while another holder keeps the
// manager alive.
CShaderStateManager* PeekShaderStateManager() { return g_manager; }

// Tears the manager down whatever its reference count says. Pointers gained earlier from
// GetShaderStateManager must not be used afterwards.
void ResetShaderStateManager() {
    if (g_manager != nullptr) g_manager->OnLastRelease();
}

// Stores the first three columns as rows 3 x index to 3 x index + 2, which leaves the translation
// in the fourth component of each row. The palette has room for 128 entries (384 rows), and a
// larger index is ignored.
void WritePaletteMatrix(float (*palette)[4], std::uint32_t index, const S_MATRIX& m) {
    if (index >= 128) return;
    for (int c = 0; c < 3; ++c) {
        float* row = palette[3 * index + static_cast<std::uint32_t>(c)];
        for (int r = 0; r < 4; ++r) row[r] = m.m[r][c];
    }
}

// Returns the one manager with a reference added, creating it on the first call. The lock is held
// from the test of g_manager until it is set, so two threads cannot both create one. When a
// manager already exists, the device and allocator arguments are not looked at. Null means that no
// allocator or memory was found, or that Build failed.
CShaderStateManager* GetShaderStateManager(CDX9GraphicsDevice* device, IMemoryAllocator* allocator) {
    platform::CriticalSection& lock = GetGlobalResourceLock();
    lock.Enter();
    if (g_manager != nullptr) {
        ++g_manager->refCount_;
        lock.Leave();
        return g_manager;
    }
    allocator = ResolveAllocator(allocator);
    void* memory = allocator == nullptr
                       ? nullptr
                       : allocator->AllocAlignedZero(static_cast<std::int32_t>(sizeof(CShaderStateManager)), 16,
                                                     S_ALLOC_TAG{6, 0});
    if (memory == nullptr) {
        lock.Leave();
        return nullptr;
    }
    auto* manager = new (memory) CShaderStateManager();
    manager->allocator_ = allocator;
    // The device is referenced only after Build has succeeded, so this failure path has just the
    // object and its memory to give back.
    if (!manager->Build()) {
        manager->~CShaderStateManager();
        allocator->Free(memory);
        lock.Leave();
        return nullptr;
    }
    // The lock is the resource lock, which a thread may enter again.
    if (device != nullptr) device->AddRef();
    manager->device_ = device;
    manager->refCount_ = 1;
    g_manager = manager;
    lock.Leave();
    return manager;
}

CShaderStateManager::~CShaderStateManager() = default;

void CShaderStateManager::OnLastRelease() {
    // The global is cleared only when it points at this object, so that a later
    // GetShaderStateManager builds a new one.
    if (g_manager == this) g_manager = nullptr;
    // Device and allocator are copied out first because the members are gone once the destructor
    // has run and the memory is freed. The device reference goes last.
    CDX9GraphicsDevice* device = device_;
    IMemoryAllocator* allocator = allocator_;
    this->~CShaderStateManager();
    allocator->Free(this);
    if (device != nullptr) device->Release();
}

// Sets up the default environment, the six blocks and the default values. It returns false as soon
// as one block cannot be made from its storage, and the caller then destroys the half-built
// object.
bool CShaderStateManager::Build() {
    CCamera camera;
    camera.SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7853982f,
                     0.01f, 1.0f, 1.0f, 2.0f);
    defaultCamera_ = camera;
    // The default environment points at a camera inside this same object, so the manager must stay
    // at its address and cannot be copied byte for byte.
    defaultEnvironment_.camera = &defaultCamera_;
    passEnvironment_ = &defaultEnvironment_;
    const S_PARAMETER_RANGE* chains[6] = {&kTransformChain, &kMaterialChain, &kLightingChain,
                                          &kEyeChain,       &kCommonChain,   &kLightArrayChain};
    for (int k = 0; k < 6; ++k) {
        blocks_[k] = InitParameterBlock(storage_[k], sizeof storage_[k], chains[k]);
        if (blocks_[k] == nullptr) return false;
    }
    // No common parameter is enabled until SetCurrentShader brings the mask of a shader file.
    SetEnabledMask(Common(), 0);
    // The value store.
    for (std::uint32_t b = 0; b < 128; ++b) {
        // Each palette entry starts as the identity in three-row form: entry 2 gets its ones at
        // [6][0], [7][1] and [8][2].
        for (int j = 0; j < 3; ++j) mL2W_[3 * b + static_cast<std::uint32_t>(j)][j] = 1.0f;
    }
    // The matrix arrays are filled before they are handed to the blocks. Later setters copy into
    // the same arrays and mostly just mark the touched elements dirty, without handing the array
    // over again.
    const S_MATRIX identity = IdentityOf();
    std::memcpy(mW2P_, &identity, 64);
    for (auto& m : mW2S_) std::memcpy(m, &identity, 64);
    for (auto& m : mP2S_) std::memcpy(m, &identity, 64);
    std::memcpy(mL2P_, &identity, 64);
    std::memcpy(mL2WT_, &identity, 64);
    std::memcpy(mWV_, &identity, 64);
    (void)WriteShaderConstants(Transform(), kmL2W, mL2W_, sizeof mL2W_);
    (void)WriteShaderConstants(Transform(), kmW2P, mW2P_, sizeof mW2P_);
    (void)WriteShaderConstants(Transform(), kmW2S, mW2S_, sizeof mW2S_);
    (void)WriteShaderConstants(Transform(), kmP2S, mP2S_, sizeof mP2S_);
    (void)WriteShaderConstants(Common(), kmL2P, mL2P_, sizeof mL2P_);
    (void)WriteShaderConstants(Common(), kmL2WT, mL2WT_, sizeof mL2WT_);
    (void)WriteShaderConstants(Common(), kmWV, mWV_, sizeof mWV_);
    (void)WriteShaderConstants(Common(), ktexIdx, texIdx_, sizeof texIdx_);
    (void)WriteShaderConstants(Common(), ktexBlend, texBlend_, sizeof texBlend_);
    (void)WriteShaderConstants(Common(), kScat, scat_, sizeof scat_);
    (void)WriteShaderConstants(Common(), kwmask, wmask_, sizeof wmask_);
    // These lighting parameters hold no value in the block; PackLights assembles them from the
    // light records and writes them to the device directly.
    for (std::uint32_t i = klitDir; i <= klitCos; ++i) Lighting().parameters[i].storage = kParameterOutside;
    // Defaults.
    SetIntIfChanged(Common(), knBLoop, 0);
    SetBools(Common(), kbSkin, 0, 0, 0);
    SetBools(Common(), kbSM, 0, 0, 0);
    SetVector(Common(), kvTimer, 0.0f, 0.0f, 3600.0f, 0.0f);
    SetVector(Common(), kjitter, 1.0f, 1.0f, 1.0f, 1.0f);
    (void)UpdateShaderVectorParameter(Material(), kcDiff, kOne);
    (void)UpdateShaderVectorParameter(Material(), kcAmb, kOne);
    (void)UpdateShaderVectorParameter(Material(), kcSpec, kBlack);
    (void)UpdateShaderVectorParameter(Material(), kcEmis, kBlack);
    SetVector(Material(), kvDiffSrc, 0.0f, 0.0f, 1.0f, 1.0f);
    Material().parameters[kbSpec].storage = kParameterInline;
    (void)SetBoolParameter(Material(), kbSpec, 0);
    // Marks the defaults as changed so that the first commit sends them, even where no setter has
    // been called.
    for (auto* block : blocks_) MarkAllChanged(*block);
    return true;
}

// Slots 0 to 5 are the manager's blocks and 6 to 10 the current shader's: its own block, then four
// extra ones. Slots from 11 up give null.
S_SHADER_PARAMETER_BLOCK* CShaderStateManager::Block(std::uint32_t slot) const {
    if (slot < 6) return blocks_[slot];
    return slot < 11 ? userBlocks_[slot - 6] : nullptr;
}

// Also replaces one of the manager's own blocks when the slot is below 6. Slots 0 to 4 must never
// become null, because the commit methods dereference them without a test. The manager takes no
// reference, so the block has to outlive its place here.
void CShaderStateManager::SetUserBlock(std::uint32_t slot, S_SHADER_PARAMETER_BLOCK* block) {
    S_SHADER_PARAMETER_BLOCK** at = slot < 6 ? &blocks_[slot] : slot < 11 ? &userBlocks_[slot - 6] : nullptr;
    if (at == nullptr || *at == block) return;
    *at = block;
    // A newly installed block is marked whole, since what the device holds at that point came from
    // the block before it.
    if (block != nullptr) MarkAllChanged(*block);
}

// Puts the shader's blocks into slots 6 to 10 and enables the common parameters its file asks for.
// Setting the shader that is already current returns at once, so changed blocks of the same shader
// are not picked up here. A null shader empties the five user slots. The shader is kept as a plain
// pointer without a reference.
void CShaderStateManager::SetCurrentShader(CShader* shader) {
    if (shader == currentShader_) return;
    if (shader != nullptr) {
        SetUserBlock(6, shader->GetOwnBlock());
        for (std::uint32_t i = 0; i < 4; ++i) SetUserBlock(7 + i, shader->GetExtraBlock(i));
        const CShaderFile* file = shader->GetFile();
        SetEnabledMask(Common(), file != nullptr ? file->CommonMask() : 0);
        // Only a shader with the environment dimension has light capacities to compare.
        if ((shader->Dimensions() & 0x1) != 0) {
            const S_SHADER_ENVIRONMENT& e = shader->EnvironmentEntry();
            bool differs = false;
            for (std::uint32_t g = 0; g < kLightGroupCount; ++g) {
                // The number of lights this shader would take is compared with the number last
                // packed. With three point lights, a shader with capacity 2 packed 2 of them; one
                // with capacity 4 would take 3, so the lights need packing again.
                const std::uint32_t total =
                    std::min(e.lights[g], passEnvironment_->lightCounts[g] + secondCounts_[g]);
                differs = differs || total != lightTotals_[g];
            }
            if (differs) {
                // One mark is enough for all four groups, because PackLights repacks when any of
                // the four light array bits is set.
                MarkParameterChanged(LightArrays(), kDirLit);
                MarkShaderConstantsDirty(LightArrays(), kDirLit, 0, LightArrays().parameters[kDirLit].elements);
            }
        }
    } else {
        for (auto*& block : userBlocks_) block = nullptr;
        SetEnabledMask(Common(), 0);
    }
    currentShader_ = shader;
}

// Publishes how many lights of group g the shader loops over, from the pass and the second set
// together. Main light groups 1 to 3 stand for light groups 0 to 2, and the main light is left out
// of its group's count: two pass lights and one second light give 2 when that group is the main
// one, otherwise 3. The test for total > 0 keeps an empty group from wrapping below zero.
void CShaderStateManager::SetCountParameter(std::uint32_t g) {
    std::uint32_t total = passEnvironment_->lightCounts[g] + secondCounts_[g];
    if (g < 3 && mainLightGroup_ == g + 1 && total > 0) total -= 1;
    SetIntIfChanged(Common(), knDirLit + g, static_cast<std::int32_t>(total));
}

void CShaderStateManager::SetMainLightGroup(std::uint32_t group) {
    // Folding 4 into 0 before the comparison makes a switch between the two values no change at
    // all.
    if (group == 4) group = 0;
    if (group == mainLightGroup_) return;
    const std::uint32_t old = mainLightGroup_;
    mainLightGroup_ = group;
    if (old >= 1 && old <= 3) {
        SetIntIfChanged(Common(), knDirLit + old - 1,
                        static_cast<std::int32_t>(passEnvironment_->lightCounts[old - 1]));
    }
}

void CShaderStateManager::SetBlendWeightCount(std::uint32_t n) {
    // Skips the three dependent writes when the count is already set. The storage test comes first
    // because an integer held elsewhere cannot be compared.
    if (Common().parameters[knBLoop].storage == kParameterInline && IntValue(Common(), knBLoop) == static_cast<std::int32_t>(n)) {
        return;
    }
    (void)SetIntParameter(Common(), knBLoop, static_cast<std::int32_t>(n));
    // The count's bits go out in the order 1, 0, 2, so a count of 3 gives (1, 1, 0) and a count of
    // 4 gives (0, 0, 1).
    SetBools(Common(), kbSkin, (n >> 1) & 1, n & 1, (n >> 2) & 1);
    float mask[8] = {};
    // One float for each possible weight, sent as two four-component vectors. A count of 3 gives
    // {1, 1, 1, 0} and {0, 0, 0, 0}.
    for (std::uint32_t i = 0; i < 8; ++i) mask[i] = i < n ? 1.0f : 0.0f;
    WriteFloat4Range(Common(), kwmask, 0, 2, mask);
    MarkShaderConstantsDirty(Common(), kScat, 0, 2);
}

// Sends baseColour_ times the given scale, component by component. The last scale is remembered
// and compared bytewise, so draws with the same scale cost no upload.
void CShaderStateManager::SetMaterialColorScale(const float color[4]) {
    if (std::memcmp(diffuseScale_, color, sizeof diffuseScale_) == 0) return;
    std::memcpy(diffuseScale_, color, sizeof diffuseScale_);
    SetVector(Material(), kcDiff, baseColour_[0] * color[0], baseColour_[1] * color[1], baseColour_[2] * color[2],
              baseColour_[3] * color[3]);
}

void CShaderStateManager::SetAmbientScale(const float color[4]) {
    if (std::memcmp(ambientScale_, color, sizeof ambientScale_) == 0) return;
    std::memcpy(ambientScale_, color, sizeof ambientScale_);
    SetVector(Material(), kcAmb, baseColour_[0] * color[0], baseColour_[1] * color[1], baseColour_[2] * color[2],
              baseColour_[3] * color[3]);
}

// Each of the low four nibbles of value steers one colour: 0 kcDiff, 1 kcAmb, 2 kcSpec, 3 kcEmis.
// Bit 0 of a nibble takes the colour from the matching row of colors, and bit 1 sets a source
// switch in kvDiffSrc or kvMatSrc. Starting from 0, the value 0x21 sets kvDiffSrc to (0, 1, 0, 1),
// scales kcDiff by colors[0] and leaves kcAmb at the base colour.
void CShaderStateManager::ApplyMaterialFlags(std::uint32_t value, const float colors[4][4]) {
    const auto field = [](std::uint32_t v, std::uint32_t k) { return (v >> (4 * k)) & 0xF; };
    if (value != materialFlags_) {
        const std::uint32_t changed = value ^ materialFlags_;
        const std::uint32_t f0 = field(value, 0);
        const std::uint32_t f1 = field(value, 1);
        const std::uint32_t f2 = field(value, 2);
        const std::uint32_t f3 = field(value, 3);
        if ((changed & 0xFF) != 0) {
            const auto bit1 = [](std::uint32_t f) { return (f & 2) != 0 ? 1.0f : 0.0f; };
            SetVector(Material(), kvDiffSrc, bit1(f0), bit1(f1), 1.0f - bit1(f1), 1.0f - bit1(f0));
            if ((f0 & 1) == 0) {
                (void)UpdateShaderVectorParameter(Material(), kcDiff, baseColour_);
                // The remembered scale is reset along with the colour. Otherwise a later call with
                // the old scale would compare equal in SetMaterialColorScale and the base colour
                // would stay in place.
                std::memcpy(diffuseScale_, kOne, sizeof diffuseScale_);
            }
            if ((f1 & 1) == 0) {
                (void)UpdateShaderVectorParameter(Material(), kcAmb, baseColour_);
                std::memcpy(ambientScale_, kOne, sizeof ambientScale_);
            }
        }
        if ((changed & 0xFF00) != 0) {
            // The whole nibble is stored, so the parameter can hold 0 to 15 and not just 0 or 1.
            SetIntIfChanged(Material(), kbSpec, static_cast<std::int32_t>(f2));
            SetVector(Material(), kvMatSrc, (f2 & 2) != 0 ? 1.0f : 0.0f, (f3 & 2) != 0 ? 1.0f : 0.0f, 0.0f, 0.0f);
            if ((f2 & 1) == 0) (void)UpdateShaderVectorParameter(Material(), kcSpec, kBlack);
            if ((f3 & 1) == 0) (void)UpdateShaderVectorParameter(Material(), kcEmis, kBlack);
        }
        materialFlags_ = value;
    }
    // The colours are applied even when the flags are unchanged, since two materials with the same
    // flags may differ in colour. Null leaves the colours as they were set above or earlier.
    if (colors == nullptr) return;
    if ((field(value, 0) & 1) != 0) SetMaterialColorScale(colors[0]);
    if ((field(value, 1) & 1) != 0) SetAmbientScale(colors[1]);
    if ((field(value, 2) & 1) != 0) (void)UpdateShaderVectorParameter(Material(), kcSpec, colors[2]);
    if ((field(value, 3) & 1) != 0) (void)UpdateShaderVectorParameter(Material(), kcEmis, colors[3]);
}

void CShaderStateManager::SetPassEnvironment(const S_PASS_ENVIRONMENT* environment) {
    // Only the pointer is kept. The environment and its light arrays must stay alive and in place
    // while they are in use, because PackLights, UpdateScattering and the count methods read them
    // later. Null selects the default environment.
    passEnvironment_ = environment != nullptr ? environment : &defaultEnvironment_;
    const S_PASS_ENVIRONMENT& env = *passEnvironment_;
    for (std::uint32_t g = 0; g < kLightGroupCount; ++g) {
        const std::uint32_t index = kDirLit + g;
        (void)WriteShaderConstants(LightArrays(), index, const_cast<void*>(env.lights[g]),
                                   env.lights[g] == nullptr ? 0 : env.lightCounts[g] * kLightRecordBytes[g]);
        // The full extent is marked and not just the lights in use, so elements left from a longer
        // list before are covered too.
        MarkShaderConstantsDirty(LightArrays(), index, 0, LightArrays().parameters[index].elements);
        SetCountParameter(g);
        // Groups 0 and 3 are the ones UpdateScattering reads, so only they raise the flag.
        if (g == 0 || g == 3) scatterDirty_ = 1;
    }
    (void)UpdateShaderVectorParameter(Lighting(), kambLit, env.ambient);
    const S_CAMERA& camera = env.camera != nullptr ? *env.camera : defaultCamera_;
    (void)UpdateShaderVectorParameter(Eye(), kvEye, &camera.eye.x);
    const float n = camera.nearClip;
    const float f = camera.farClip;
    // The first two components map view depth to 0 at the near plane and 1 at the far plane, and
    // the last two map it back. Near 1 and far 101 give (0.01, -0.01, 100, 1): depth 51 becomes
    // 0.5, and 0.5 x 100 + 1 is 51 again. The two distances must differ.
    SetVector(Eye(), kvCamD, 1.0f / (f - n), -n / (f - n), f - n, n);
    // An equal matrix is not marked, which also spares UpdateDerivedMatrices the product at the
    // next commit.
    if (std::memcmp(mW2P_, &camera.viewProjection, sizeof mW2P_) != 0) {
        std::memcpy(mW2P_, &camera.viewProjection, sizeof mW2P_);
        MarkShaderConstantsDirty(Transform(), kmW2P, 0, 1);
    }
    const S_MATRIX viewT = MatrixTranspose(camera.rolledView);
    std::memcpy(mWV_, &viewT, sizeof mWV_);
    MarkShaderConstantsDirty(Common(), kmWV, 0, 3);
    // Fog comes last on purpose: with scattering fog switched off it clears the scatterDirty_ flag
    // that the light loop has just raised.
    SetShaderContextFog(env.fog);
}

// Adds a further set of lights to a group, counted and packed after the pass's own. The records
// must have the group's layout and stay alive, because only the pointer is kept until PackLights
// reads them.
void CShaderStateManager::SetSecondLights(std::uint32_t group, std::uint32_t count, const void* records) {
    if (group >= kLightGroupCount) return;
    secondCounts_[group] = count;
    secondLights_[group] = records;
    SetCountParameter(group);
    S_SHADER_PARAMETER& p = LightArrays().parameters[kDirLit + group];
    // One past the last pending element, or 0 when nothing is pending. Pending elements 4 and 5
    // give 6, and the marked range then grows to cover 0 to 5.
    const std::uint32_t end = p.pendingCount == 0 ? 0 : std::uint32_t{p.pendingFirst} + p.pendingCount;
    MarkShaderConstantsDirty(LightArrays(), kDirLit + group, 0, end);
    // The change bit is set separately because the range above may be empty, and it is this bit
    // that PackLights looks at.
    MarkParameterChanged(LightArrays(), kDirLit + group);
    if (group == 3 || (group == 0 && passEnvironment_->lightCounts[0] == 0)) scatterDirty_ = 1;
}

// Turns light records, which hold one light each, into arrays that hold one property each. Every
// listed group fills exactly as many slots as its capacity, with filler behind the real lights, so
// a group's first slot does not depend on how many lights are present. With capacities {2, 1, 0,
// 0} and one directional light, klitCol holds that light, a zero filler and then the point light's
// slot.
void CShaderStateManager::PackLights(const std::uint32_t capacities[kLightGroupCount]) {
    struct Packing {
        std::uint32_t parameter;
        std::uint32_t groups[4];
        std::int32_t offsets[4];  // -1: the group is not listed
        float filler[4];
        bool eyeFiller;
    };
    // An offset is the byte position of a 16-byte vector inside the group's light record. The
    // first -1 ends a row, so the group numbers behind it are padding. Rows flagged at the end
    // fill empty slots with the eye position instead of the filler vector. A change to a record's
    // layout has to be followed here and in UpdateScattering, which uses offsets of its own.
    static constexpr Packing kPackings[] = {
        {klitDir, {0, 2, 3, 0}, {0, 16, 0, -1}, {0, 1, 0, 0}, false},
        {klitPos, {1, 2, 0, 0}, {0, 0, -1, -1}, {0, 0, 0, 0}, true},
        {klitCol, {0, 1, 2, 3}, {16, 16, 32, 16}, {0, 0, 0, 0}, false},
        {klitAmb, {1, 2, 3, 0}, {32, 48, 32, -1}, {0, 0, 0, 0}, false},
        {klitAtt, {1, 2, 0, 0}, {48, 64, -1, -1}, {1, 0, 0, 0}, false},
        {klitCos, {2, 0, 0, 0}, {80, -1, -1, -1}, {0, 0, 0, 0}, false},
    };
    const S_PASS_ENVIRONMENT& env = *passEnvironment_;
    std::uint32_t n[kLightGroupCount];
    std::uint32_t t[kLightGroupCount];
    for (std::uint32_t g = 0; g < kLightGroupCount; ++g) {
        // Pass lights are served first and second lights take what is left. With capacity 4, three
        // pass lights and three second lights, n is 3 and t is 4, so one second light gets in.
        n[g] = std::min(capacities[g], env.lights[g] == nullptr ? 0u : env.lightCounts[g]);
        t[g] = std::min(capacities[g], n[g] + (secondLights_[g] == nullptr ? 0u : secondCounts_[g]));
        // Remembered so that SetCurrentShader can tell whether another shader's capacities need a
        // new packing; capped because it is stored in a byte.
        lightTotals_[g] = static_cast<std::uint8_t>(std::min<std::uint32_t>(t[g], 255));
    }
    // A change in any light array repacks all the active parameters, since each of them draws on
    // several groups.
    const bool arraysChanged = (LightArrays().changed & 0xF) != 0;
    gfx::Device* native = device_ != nullptr ? device_->GetPlatformDevice() : nullptr;
    float packed[64][4];
    for (const Packing& packing : kPackings) {
        S_SHADER_PARAMETER& p = Lighting().parameters[packing.parameter];
        if (!Active(Lighting(), packing.parameter) || !(arraysChanged || Changed(Lighting(), packing.parameter))) {
            continue;
        }
        std::uint32_t count = 0;
        for (int k = 0; k < 4 && packing.offsets[k] >= 0; ++k) {
            const std::uint32_t g = packing.groups[k];
            const auto* pass = static_cast<const std::uint8_t*>(env.lights[g]);
            const auto* second = static_cast<const std::uint8_t*>(secondLights_[g]);
            // The limit of 64 protects the packed array when the capacities add up to more.
            for (std::uint32_t i = 0; i < capacities[g] && count < 64; ++i, ++count) {
                const std::uint8_t* record = i < n[g]   ? pass + std::size_t{i} * kLightRecordBytes[g]
                                             : i < t[g] ? second + std::size_t{i - n[g]} * kLightRecordBytes[g]
                                                        : nullptr;
                if (record != nullptr) {
                    std::memcpy(packed[count], record + packing.offsets[k], 16);
                } else if (packing.eyeFiller) {
                    std::memcpy(packed[count], Eye().parameters[kvEye].value, 16);
                } else {
                    std::memcpy(packed[count], packing.filler, 16);
                }
            }
        }
        if (native == nullptr || count == 0) continue;
        const auto write = [&](std::uint32_t handle, std::int32_t reg, std::uint32_t elements,
                               const CDX9ShaderConstTable* program, bool pixel) {
            // A program may declare fewer elements than were packed, and writing more would run
            // into the registers that follow.
            const std::uint32_t m = std::min(count, elements);
            if (m == 0) return;
            if (handle != 0 && program != nullptr && program->GetConstantTable() != nullptr) {
                (void)program->GetConstantTable()->SetVectorArray(native, handle,
                                                                  reinterpret_cast<const gfx::Vector4*>(packed), m);
            } else if (reg != kNoRegister) {
                // Without a constant table handle the vectors go straight to registers, whose
                // number lies in the low 12 bits of the stored value.
                const auto first = static_cast<std::uint32_t>(reg) & 0xFFF;
                (void)(pixel ? native->SetPixelShaderConstantF(first, &packed[0][0], m)
                             : native->SetVertexShaderConstantF(first, &packed[0][0], m));
            }
        };
        write(p.vertexHandle, p.vertexRegister, p.vertexElements, Lighting().vertexProgram, false);
        write(p.pixelHandle, p.pixelRegister, p.pixelElements, Lighting().pixelProgram, true);
    }
}

void CShaderStateManager::SetFogAllowed(bool on) {
    const std::uint8_t value = on ? 1 : 0;
    if (fogAllowed_ == value) return;
    fogAllowed_ = value;
    // The stored fog is applied again, because its render states and coefficients depend on this
    // switch.
    SetShaderContextFog(fog_);
}

// Works in two steps: first the device's fog render states, then the coefficients x, y, z and w
// that the shader reads from kfog. Fog counts as enabled only when it is allowed, has a mode and
// the shader has a fog kind. What x and y mean depends on fogKind_ and fogMode_.
void CShaderStateManager::SetShaderContextFog(const S_FOG_PARAM& fog) {
    fog_ = fog;
    // The base 2 logarithm of 0.05, about -4.32. An exponential fog using it falls to 5 percent at
    // the end distance.
    static const float kK = std::log(0.05f) / std::log(2.0f);
    const bool enabled = fogAllowed_ != 0 && fog.mode != 0 && fogKind_ != 0;
    gfx::Device* native = device_ != nullptr ? device_->GetPlatformDevice() : nullptr;
    const auto state = [native](gfx::RenderState s, std::uint32_t v) {
        if (native != nullptr) (void)native->SetRenderState(s, v);
    };
    // This kind is computed from the scattering matrix, so the device's own fog stays off and
    // CommitAll is told to rebuild the matrix.
    if (enabled && fogKind_ == 4) {
        state(gfx::RenderState::FogEnable, 0);
        state(gfx::RenderState::FogTableMode, 0);
        scatterDirty_ = 1;
    } else if (enabled && fogMode_ == 0) {
        state(gfx::RenderState::FogEnable, 1);
        state(gfx::RenderState::FogTableMode, 0);
        state(gfx::RenderState::FogColor, PackColor(fog.color));
        (void)UpdateShaderVectorParameter(Lighting(), kcFog, fog.color);
    } else {
        state(gfx::RenderState::FogEnable, 0);
        state(gfx::RenderState::FogTableMode, 0);
        (void)UpdateShaderVectorParameter(Lighting(), kcFog, fog.color);
    }
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    const float s = fog.start;
    const float e = fog.end;
    // The reciprocal of the fog range. An empty or reversed range gives the largest float instead
    // of a division by zero or a negative slope.
    const float o = s < e ? 1.0f / (e - s) : std::numeric_limits<float>::max();
    bool threePoint = false;
    if (enabled && fogMode_ == 1) {
        const std::uint32_t k = fogKind_ == 5 ? static_cast<std::uint32_t>(fog.mode) : fogKind_;
        if (k == 6) {
            threePoint = true;
        } else {
            // Here x and y give 0 at the start distance and the table's factor at the end. For
            // kind 3 the factor is a square root, so squaring the result gives -kK there, the same
            // end value as kind 2.
            const float table[5] = {0.0f, 1.0f, -kK, std::sqrt(-kK), 1.0f};
            const float factor = k < 5 ? table[k] : 0.0f;
            x = o * factor;
            y = -(o * factor * s);
        }
    } else if (enabled) {
        std::uint32_t k = fogKind_;
        // Kind 5 leaves the choice to the fog itself. A mode other than these four becomes 0,
        // which leaves x and y at zero.
        if (k == 5) k = fog.mode == 1 || fog.mode == 2 || fog.mode == 3 || fog.mode == 6 ? static_cast<std::uint32_t>(fog.mode) : 0;
        // Each formula is x times distance plus y. Kind 1 runs from 1 to 0: start 10 and end 110
        // give x = -0.01 and y = 1.1. Kind 2 runs from 0 to kK, as the exponent of a power of two,
        // and kind 4 from 0 to 1.
        switch (k) {
            case 1:
                x = -o;
                y = e * o;
                break;
            case 2:
                x = o * kK;
                y = -(s * kK * o);
                break;
            case 3:
                // For this kind x applies to the squared distance, hence the squares of start and
                // end; the result is again 0 at the start and kK at the end.
                x = s < e ? kK / (e * e - s * s) : std::numeric_limits<float>::lowest();
                y = -(s * s * x);
                break;
            case 4:
                x = o;
                y = -(s * o);
                break;
            case 6: threePoint = true; break;
            default: break;
        }
    } else {
        // Without fog x and y stay zero, which is the start value of the other formulas. The
        // linear one starts at 1, so it needs y = 1 to mean no fog.
        if (fogKind_ == 1 || (fogKind_ == 5 && fog.mode == 1)) y = 1.0f;
        if (fogKind_ == 4) {
            std::memset(scat_, 0, sizeof scat_);
            scat_[3][3] = 1.0f;
            MarkShaderConstantsDirty(Common(), kScat, 0, 4);
            // The neutral matrix has just been written, so the flag is dropped to keep CommitAll
            // from computing over it.
            scatterDirty_ = 0;
        }
    }
    if (threePoint) {
        x = fog.middle;
        y = fog.end;
        const float b = std::clamp(fog.blend, 0.0f, 1.0f);
        const float big = std::numeric_limits<float>::max();
        // One slope for the stretch from start to middle and one from middle to end, then the
        // blend share and its complement. Start 10, middle 60 and end 260 give slopes of -0.02 and
        // -0.005. An empty stretch takes the largest float.
        SetVector(Common(), kfogParam1For3PL, fog.start < fog.middle ? -1.0f / (fog.middle - fog.start) : big,
                  fog.middle < fog.end ? -1.0f / (fog.end - fog.middle) : big, b, 1.0f - b);
        SetVector(Common(), kfogParam2For3PL, fog.color[0] - fog.color2[0], fog.color[1] - fog.color2[1],
                  fog.color[2] - fog.color2[2], fog.color[3] - fog.color2[3]);
    }
    // With kind 5 the shader itself picks the formula, so it needs the mode as a number.
    if (fogKind_ == 5) w = static_cast<float>(fog.mode);
    SetVector(Lighting(), kfog, x, y, z, w);
}

// Builds the four vectors of kScat from the fog parameters, the first directional light of the
// pass and a sky colour. CommitAll calls it only for fog kind 4 and only after one of the inputs
// has raised scatterDirty_.
void CShaderStateManager::UpdateScattering() {
    const S_PASS_ENVIRONMENT& env = *passEnvironment_;
    const float* a = fog_.params;
    float sun[3] = {};
    if (env.lightCounts[0] > 0 && env.lights[0] != nullptr) {
        // Byte 16 of a directional record is the vector PackLights sends as klitCol. Without such
        // a light the sun stays zero, and so do the first three components of the last two rows.
        std::memcpy(sun, static_cast<const std::uint8_t*>(env.lights[0]) + 16, sizeof sun);
    }
    float sky[4];
    if (skyFromHemisphere_ != 0) {
        std::memcpy(sky, env.ambient, sizeof sky);
        const auto* hemi = static_cast<const std::uint8_t*>(env.lights[3]);
        for (std::uint32_t i = 0; hemi != nullptr && i < env.lightCounts[3]; ++i) {
            float c[4];
            // The vector at byte 32 of each 48-byte hemisphere record, the same one PackLights
            // puts into klitAmb, is added on top of the ambient colour.
            std::memcpy(c, hemi + std::size_t{i} * 48 + 32, sizeof c);
            for (int k = 0; k < 4; ++k) sky[k] += c[k];
        }
    } else {
        std::memcpy(sky, fog_.color, sizeof sky);
    }
    // Turns a natural exponent into one of base 2: two to the power of r x l x distance equals e
    // to the power of -r x distance.
    const float l = -1.0f / std::log(2.0f);
    const float r[3] = {a[1] + a[5], a[2] + a[6], a[3] + a[7]};
    static float q[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(r[i]) > 1.1920929e-5f) q[i] = a[4] / r[i];
    }
    // Shares a[8] with the last components of rows 2 and 3. An a[8] of 0.5 makes the square here
    // 0.25 and stores -1 in s[2][3] and 1.25 in s[3][3].
    const float d = (1.0f - a[8]) * (1.0f - a[8]) * 0.07957747f;
    float s[4][4];
    s[0][0] = r[0] * l;
    s[0][1] = r[1] * l;
    s[0][2] = r[2] * l;
    s[0][3] = fog_.color[3];
    for (int i = 0; i < 3; ++i) s[1][i] = sky[i] * a[0];
    s[1][3] = sky[3];
    for (int i = 0; i < 3; ++i) s[2][i] = sun[i] * q[i] * a[i + 1] * 0.059683103f;
    s[2][3] = -2.0f * a[8];
    for (int i = 0; i < 3; ++i) s[3][i] = sun[i] * q[i] * d * a[i + 5];
    s[3][3] = a[8] * a[8] + 1.0f;
    std::memcpy(scat_, s, sizeof scat_);
    MarkShaderConstantsDirty(Common(), kScat, 0, 4);
}

void CShaderStateManager::RequestShadowSampling(std::uint32_t mode) {
    shadowSampling_ = mode;
    ApplyShadowSampling();
}

// Turns the requested mode into switches and loop counts: 0 is off, modes with bit 2 set sample in
// a loop, and the rest choose a variant through the last two switches. Mode 1 gives (1, 0, 0),
// mode 2 (1, 1, 0) and mode 3 (1, 0, 1).
void CShaderStateManager::ApplyShadowSampling() {
    const std::uint32_t m = shadowSampling_;
    if (m == 0) {
        SetBools(Common(), kbSM, 0, 0, 0);
    } else if ((m & 4) != 0) {
        // Modes 4, 5, 6 and 7 give 4, 12, 20 and 28. Bit 2 guarantees a mode of at least 4, so the
        // result is never negative for these.
        const auto loops = static_cast<std::int32_t>(8 * m - 28);
        SetIntIfChanged(Common(), knSSLoop, loops);
        const float* j = Common().parameters[kjitter].value;
        // Only the third component follows the loop count: 4 loops give 1/16 and 12 loops give
        // 1/32. The others are read back and written unchanged.
        SetVector(Common(), kjitter, j[0], j[1], 1.0f / static_cast<float>(2 * loops + 8), j[3]);
        SetBools(Common(), kbSM, 1, 1, 1);
    } else {
        const std::uint32_t a = m < 8 ? m - 1 : 3;
        SetBools(Common(), kbSM, 1, static_cast<std::int32_t>(a & 1), static_cast<std::int32_t>((a >> 1) & 1));
    }
}

void CShaderStateManager::RequestShadowPlane(float nearDistance, float farDistance) {
    shadowNear_ = nearDistance;
    shadowFar_ = farDistance;
    SetShadowPlane();
}

// Builds a plane whose value fades from 1 at the near distance to 0 at the far one, then carries
// it into the space of the first shadow matrix. It reads mW2P_ and mW2S_ as they are now, so it
// has to run again after either changes. When near is not below far the plane is the constant 1
// before the transform.
void CShaderStateManager::SetShadowPlane() {
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (shadowNear_ < shadowFar_) {
        const float scale = -1.0f / (shadowFar_ - shadowNear_);
        // The fourth column of the matrix gives a point's clip-space w. Subtracting the far
        // distance and scaling yields (far - w) / (far - near): with near 10 and far 60, a w of 35
        // gives 0.5.
        const float c[4] = {mW2P_[3], mW2P_[7], mW2P_[11], mW2P_[15] - shadowFar_};
        for (int i = 0; i < 4; ++i) v[i] = c[i] * scale;
    }
    S_MATRIX first;
    std::memcpy(&first, mW2S_[0], 64);
    S_MATRIX inverse = IdentityOf();
    (void)MatrixInverse(inverse, first);
    float out[4];
    for (int i = 0; i < 4; ++i) {
        // A plane is transformed by the inverse matrix applied from the other side than for
        // points, so a shadow-space point gets the value its world-space point had.
        out[i] = inverse.m[i][0] * v[0] + inverse.m[i][1] * v[1] + inverse.m[i][2] * v[2] + inverse.m[i][3] * v[3];
    }
    (void)UpdateShaderVectorParameter(Common(), ksdplane, out);
}

void CShaderStateManager::SetShaderMatrixParameter(std::uint32_t index, const S_MATRIX& m) {
    if (index >= 128) return;
    WritePaletteMatrix(mL2W_, index, m);
    // Only the three rows of this entry are marked; entry 5 covers rows 15 to 17.
    MarkShaderConstantsDirty(Transform(), kmL2W, 3 * index, 3);
}

void CShaderStateManager::SetPreviousPalette(const float* rows, std::uint32_t bones) {
    if (rows == nullptr || bones == 0) return;
    // A longer palette is cut to the 128 entries of the store. Each takes 48 bytes, three rows of
    // four floats.
    bones = std::min(bones, 128u);
    std::memcpy(mL2WPrev_, rows, std::size_t{bones} * 48);
    (void)WriteShaderConstants(Transform(), kmL2WPrev, mL2WPrev_, bones * 48);
    MarkShaderConstantsDirty(Transform(), kmL2WPrev, 0, 3 * bones);
}

// Counts rows and not bones, three to a bone, so ten bones need a rowCount of 30. Rows beyond the
// given count keep their earlier values.
void CShaderStateManager::SetPaletteRows(const float (*rows)[4], std::uint32_t rowCount) {
    if (rows == nullptr || rowCount == 0) return;
    rowCount = std::min<std::uint32_t>(rowCount, 384);
    std::memcpy(mL2W_, rows, std::size_t{rowCount} * 16);
    MarkShaderConstantsDirty(Transform(), kmL2W, 0, rowCount);
}

// Counts the slots BindBlocks fills for the vertex stage: those of the first four blocks, plus the
// common parameters that the file's mask enables and the stage uses. A null file adds no common
// ones. The two must agree, or a binding table sized from this count would not fit.
std::uint32_t CShaderStateManager::VertexSlotCount(const CShaderFile* file) const {
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) n += blocks_[k]->vertexCount;
    const std::uint64_t mask = file != nullptr ? file->CommonMask() : 0;
    for (std::uint32_t i = 0; i < kCommonParameterCount; ++i) {
        if ((mask >> i & 1) != 0 && (kCommonParameters[i].stages & kParameterVertexStage) != 0) ++n;
    }
    return n;
}

std::uint32_t CShaderStateManager::PixelSlotCount(const CShaderFile* file) const {
    std::uint32_t n = 0;
    for (int k = 0; k < 4; ++k) n += blocks_[k]->pixelCount;
    const std::uint64_t mask = file != nullptr ? file->CommonMask() : 0;
    for (std::uint32_t i = 0; i < kCommonParameterCount; ++i) {
        if ((mask >> i & 1) != 0 && (kCommonParameters[i].stages & kParameterPixelStage) != 0) ++n;
    }
    return n;
}

// Lays the blocks out one after another, with the common block last. SetProgram walks them in the
// same order and continues with the user blocks, so a change of order here must be made there too.
bool CShaderStateManager::BindBlocks(S_BINDING_TABLE& binding, bool isPixel, const CShaderFile* file) const {
    std::uint32_t slot = 0;
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        // The earlier result stands on the right of the &&, so a block is still bound after
        // another has failed.
        ok = (isPixel ? BindPixelConstants(binding, *blocks_[k], slot, ~std::uint64_t{0})
                      : BindVertexConstants(binding, *blocks_[k], slot, ~std::uint64_t{0})) &&
             ok;
        slot += isPixel ? blocks_[k]->pixelCount : blocks_[k]->vertexCount;
    }
    const std::uint64_t mask = file != nullptr ? file->CommonMask() : 0;
    ok = (isPixel ? BindPixelConstants(binding, Common(), slot, mask) : BindVertexConstants(binding, Common(), slot, mask)) &&
         ok;
    return ok;
}

// Binds the blocks to a program's constants and sets the program on the device, for one stage. The
// binding must belong to that stage, because its program is cast to the stage's type without a
// check. A null binding unsets the program.
void CShaderStateManager::SetProgram(const S_BINDING_TABLE* binding, bool pixel) {
    const S_BINDING_TABLE*& current = pixel ? pixelBinding_ : vertexBinding_;
    std::uint8_t& rebind = pixel ? rebindPixel_ : rebindVertex_;
    const CDX9ShaderConstTable* deviceProgram =
        device_ == nullptr ? nullptr
        : pixel            ? static_cast<const CDX9ShaderConstTable*>(device_->GetPixelShader())
                           : static_cast<const CDX9ShaderConstTable*>(device_->GetVertexShader());
    const CDX9ShaderConstTable* currentProgram = current != nullptr ? current->program : nullptr;
    // The device's program is compared too, since it may have been set without going through this
    // manager. The handles and registers in the blocks would then no longer fit what the device
    // runs.
    const bool force = rebind != 0 || currentProgram != deviceProgram;
    rebind = 0;
    if (force || binding != current) {
        std::uint32_t slot = 0;
        const auto bind = [&](S_SHADER_PARAMETER_BLOCK* block) {
            if (block == nullptr) return;
            if (pixel) {
                BindToPixelProgram(*block, binding, slot, force);
                slot += block->pixelCount;
            } else {
                BindToVertexProgram(*block, binding, slot, force);
                slot += block->vertexCount;
            }
        };
        // The light array block, index 5, is left out: its contents reach the program through
        // PackLights. Empty user slots take up no binding slots.
        for (int k = 0; k < 5; ++k) bind(blocks_[k]);
        for (auto* block : userBlocks_) bind(block);
    } else if (binding == nullptr) {
        // The binding was null before as well, but the user blocks may have been exchanged since
        // and still refer to an earlier program, so they are unbound here.
        for (auto* block : userBlocks_) {
            if (block == nullptr) continue;
            if (pixel) {
                BindToPixelProgram(*block, nullptr, 0, false);
            } else {
                BindToVertexProgram(*block, nullptr, 0, false);
            }
        }
    }
    current = binding;
    CDX9ShaderConstTable* program = binding != nullptr ? binding->program : nullptr;
    if (device_ != nullptr && program != deviceProgram) {
        if (pixel) {
            device_->SetDevicePixelShader(static_cast<CDX9HLPixelShader*>(program));
        } else {
            device_->SetDeviceVertexShader(static_cast<CDX9HLVertexShader*>(program));
        }
    }
}

void CShaderStateManager::SetVertexProgram(const S_BINDING_TABLE* binding) { SetProgram(binding, false); }

void CShaderStateManager::SetPixelProgram(const S_BINDING_TABLE* binding) { SetProgram(binding, true); }

// Computes the matrices that follow from palette entry 0 and the view-projection matrix, and only
// those the bound programs use. It must run before the uploads, since it works from the change
// marks and adds marks of its own for the same commit.
void CShaderStateManager::UpdateDerivedMatrices() {
    const bool l2p = Active(Common(), kmL2P);
    const bool l2wt = Active(Common(), kmL2WT);
    const bool world = Changed(Transform(), kmL2W);
    const bool w2p = Changed(Transform(), kmW2P);
    if (!((l2p || l2wt) && (world || w2p || Changed(Transform(), kmW2S)))) return;
    const S_MATRIX m = PaletteMatrix(mL2W_, 0);
    if (l2p && (world || w2p)) {
        S_MATRIX projection;
        std::memcpy(&projection, mW2P_, 64);
        // Points are row vectors, so the palette matrix stands on the left and is applied first.
        const S_MATRIX product = MatrixMultiply(m, projection);
        std::memcpy(mL2P_, &product, 64);
        MarkShaderConstantsDirty(Common(), kmL2P, 0, 1);
    }
    if (l2wt && world) {
        // The inverse of the upper 3 x 3 part; left as it was when that part is singular.
        S_MATRIX inverse;
        std::memcpy(&inverse, mL2WT_, 64);
        InvertBasis(inverse, &m.m[0][0]);
        std::memcpy(mL2WT_, &inverse, 64);
        MarkShaderConstantsDirty(Common(), kmL2WT, 0, 3);
    }
}

// Brings the derived values up to date and then uploads both stages. The light array block is not
// among those sent, and PackLights is not called from here, so changed lights need that call as
// well.
void CShaderStateManager::CommitAll() {
    UpdateDerivedMatrices();
    if (scatterDirty_ != 0 && fogKind_ == 4) {
        UpdateScattering();
        scatterDirty_ = 0;
    }
    for (int k = 0; k < 5; ++k) UploadBoth(*blocks_[k], device_);
    for (auto* block : userBlocks_) {
        if (block != nullptr) UploadBoth(*block, device_);
    }
}

// Uploads the vertex side alone. The derived matrices are refreshed, but a pending scattering
// update waits for CommitAll.
void CShaderStateManager::CommitVertexTables() {
    UpdateDerivedMatrices();
    for (int k = 0; k < 5; ++k) UploadVertex(*blocks_[k], device_);
    for (auto* block : userBlocks_) {
        if (block != nullptr) UploadVertex(*block, device_);
    }
}

// Uploads the pixel side as it stands, without refreshing the derived matrices or the scattering
// terms.
void CShaderStateManager::CommitPixelTables() {
    for (int k = 0; k < 5; ++k) UploadPixel(*blocks_[k], device_);
    for (auto* block : userBlocks_) {
        if (block != nullptr) UploadPixel(*block, device_);
    }
}

}  // namespace vhgl
