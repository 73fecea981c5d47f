// Reading the post-effect shader file: header, table block, the "3100" widening and the per-pass
// run-time records; the description getters.
#include "engine/shader/post_effect_shader.h"

#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/device/texture.h"
#include "engine/io/input_stream.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_vertex_shader.h"
#include "engine/shader/shader_hash.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "platform/gfx/shader_program.h"

namespace vhgl {

namespace {

// Loads a post-effect file into two memory blocks and answers questions about it. The first block
// holds the file's tables unchanged in place, and Layout points typed pointers into it;
// CheckTables then verifies the indices, and BuildRuntime allocates the second block with one
// record per pass. After loading, BindPassShaders attaches the compiled programs and
// ResolveConstantHandles looks up names in them, so they have to run in that order. The getters
// return pointers into the first block, which are valid only as long as the shader lives.
std::uint32_t U32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
std::uint32_t U16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// An entry is four leading bytes followed by three 32-bit words, one bit per pass of the
// technique. Pass 37 is bit 5 of the second word, at byte 8 of the entry. Passes from 96 on have
// no bit and count as unused.
bool MaskBit(const std::uint8_t* entry, std::uint32_t j) {
    if (j >= 96) return false;
    return ((U32(entry + 4 + 4 * (j / 32)) >> (j % 32)) & 1u) != 0;
}

}  // namespace

// The codes form four groups of 21 with the same shapes. Within a group, 0 is a scalar, 1-4 and
// 5-8 are single rows of one to four columns, and 9-20 are two to four rows. Code 14 gives 2 + 5 /
// 4 = 3 rows and 5 % 4 + 1 = 2 columns; code 20 gives 4 x 4.
void PeTypeShape(std::uint32_t code, std::uint32_t* rows, std::uint32_t* columns) {
    *rows = 0;
    *columns = 0;
    if (code >= 84) return;
    const std::uint32_t k = code % 21;
    if (k == 0) {
        *rows = 1;
        *columns = 1;
    } else if (k <= 4) {
        *rows = 1;
        *columns = k;
    } else if (k <= 8) {
        *rows = 1;
        *columns = k - 4;
    } else {
        *rows = 2 + (k - 9) / 4;
        *columns = (k - 9) % 4 + 1;
    }
}

// Components take four bytes each, so code 14 (3 x 2) needs 24 bytes. An unknown code yields 0.
std::uint32_t PeTypeElementSize(std::uint32_t code) {
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    PeTypeShape(code, &rows, &columns);
    return rows * columns * 4;
}

// Returns a shader with one reference that belongs to the caller, or null if an argument is
// missing, memory runs out or the file is rejected.
CPostEffectShader* LoadPostEffectShader(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                        IInputStream* stream) {
    allocator = ResolveAllocator(allocator);
    if (allocator == nullptr || device == nullptr || stream == nullptr) return nullptr;
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(CPostEffectShader)), kPostEffectTag);
    if (memory == nullptr) return nullptr;
    auto* shader = new (memory) CPostEffectShader();
    shader->SetRefCount(1);
    // The allocator and device are stored before reading starts, because a failed read ends in
    // Release, and the cleanup there needs the allocator to free the object.
    shader->allocator_ = allocator;
    device->AddRef();
    shader->device_ = device;
    if (!shader->ReadPostEffectShaderFile(stream)) {
        shader->Release();
        return nullptr;
    }
    return shader;
}

// Works once per object; a shader that already has its file block refuses another. A failure part
// way leaves the blocks allocated so far to OnLastRelease.
bool CPostEffectShader::ReadPostEffectShaderFile(IInputStream* stream) {
    if (stream == nullptr || file_ != nullptr) return false;
    if (stream->Read(header_, 0, kPostEffectHeaderSize) != kPostEffectHeaderSize) return false;
    const std::uint32_t version = U32(header_ + vps::kVersion);
    if (U32(header_ + vps::kMagic) != kPostEffectMagic) return false;
    if (version != kPostEffectVersion && version != kPostEffectVersionOld) return false;
    old_ = version == kPostEffectVersionOld;
    paramCount_ = U16(header_ + vps::kParamCount);
    textureCount_ = U16(header_ + vps::kTextureCount);
    samplerCount_ = U16(header_ + vps::kSamplerCount);
    passCount_ = U16(header_ + vps::kPassCount);
    techniqueCount_ = U16(header_ + vps::kTechniqueCount);
    extraCount_ = U16(header_ + vps::kExtraCount);
    targetCount_ = U16(header_ + vps::kTargetCount);
    descriptionCount_ = U16(header_ + vps::kDescriptionCount);
    stateCount_ = U16(header_ + vps::kStateCount);
    vertexCount_ = U32(header_ + vps::kVertexCount);
    pixelCount_ = U32(header_ + vps::kPixelCount);
    stringSize_ = U32(header_ + vps::kStringSize);
    defaultSize_ = U32(header_ + vps::kDefaultSize);
    largestCode_ = U32(header_ + vps::kLargestCode);
    const std::uint32_t headerSize = U32(header_ + vps::kHeaderSize);
    const std::uint32_t end = U32(header_ + vps::kEndOfTables);
    if (headerSize != kPostEffectHeaderSize || end < headerSize) return false;
    const std::uint32_t bytes = end - headerSize;
    // Masks of the old version are 8 bytes shorter than the current ones, and there is one per
    // technique for each parameter and each sampler. Ten parameters, four samplers and three
    // techniques need 14 * 3 * 8 = 336 extra bytes.
    const std::uint64_t extra = old_ ? std::uint64_t{paramCount_ + samplerCount_} * techniqueCount_ * 8 : 0;
    // Never trust a size the header claims beyond what the stream holds.
    const std::uint64_t remaining = stream->Remaining();
    // A stream that cannot tell its remaining length skips this test; the length check on the read
    // still catches a short file.
    if (remaining != IInputStream::kUnknownRemaining && bytes > remaining) return false;
    // The limit keeps the size positive after the cast to a signed 32-bit integer, including the
    // added byte. That byte also avoids a request for zero bytes when the tables are empty.
    if (bytes + extra > 0x7FFFFFF0u) return false;
    file_ = static_cast<std::uint8_t*>(
        allocator_->AllocZero(static_cast<std::int32_t>(bytes + extra + 1), kPostEffectTag));
    if (file_ == nullptr) return false;
    if (stream->Read(file_, 0, bytes) != bytes) return false;
    // The order matters: CheckTables reads through the pointers set by Layout, and BuildRuntime
    // relies on the pass counts that CheckTables has bounded.
    if (!Layout(bytes)) return false;
    if (!CheckTables()) return false;
    return BuildRuntime();
}

// Finds each table by adding up the sizes of those before it, starting with the strings. The
// tables carry no offsets of their own, so the order of these sums is the file format. All sums
// use 64 bits, so large counts cannot wrap round and pass the size check.
bool CPostEffectShader::Layout(std::uint32_t bytesRead) {
    const std::uint64_t mask = old_ ? vps::kOldMaskSize : vps::kMaskSize;
    std::uint64_t at = stringSize_;
    const std::uint64_t paramAt = at;
    at += std::uint64_t{paramCount_} * vps::kParamSize;
    at += std::uint64_t{extraCount_} * vps::kExtraSize;
    const std::uint64_t defaultAt = at;
    at += defaultSize_;
    const std::uint64_t textureAt = at;
    at += std::uint64_t{textureCount_} * vps::kTextureSize;
    const std::uint64_t targetAt = at;
    at += std::uint64_t{targetCount_} * vps::kTargetSize;
    const std::uint64_t nameAt = at;
    at += std::uint64_t{samplerCount_} * vps::kSamplerNameSize;
    const std::uint64_t stateAt = at;
    at += std::uint64_t{samplerCount_} * vps::kSamplerStateSize;
    const std::uint64_t techniqueAt = at;
    at += std::uint64_t{techniqueCount_} * vps::kTechniqueSize;
    const std::uint64_t paramMaskAt = at;
    at += std::uint64_t{techniqueCount_} * paramCount_ * mask;
    const std::uint64_t samplerMaskAt = at;
    at += std::uint64_t{techniqueCount_} * samplerCount_ * mask;
    const std::uint64_t passAt = at;
    const std::uint64_t passBytes = std::uint64_t{passCount_} * vps::kPassSize +
                                    std::uint64_t{descriptionCount_} * vps::kDescriptionSize +
                                    std::uint64_t{stateCount_} * vps::kStateSize;
    // Compared with the bytes actually read, before any table is touched; the room reserved for
    // widening does not count.
    if (at + passBytes > bytesRead) return false;
    // A name must end inside the string area: the area closes with a terminator.
    if (stringSize_ != 0 && file_[stringSize_ - 1] != 0) return false;
    params_ = reinterpret_cast<S_PE_PARAM_RECORD*>(file_ + paramAt);
    defaults_ = file_ + defaultAt;
    textures_ = reinterpret_cast<S_PE_TEXTURE_RECORD*>(file_ + textureAt);
    targets_ = reinterpret_cast<S_PE_TARGET_DESC*>(file_ + targetAt);
    samplerNames_ = file_ + nameAt;
    samplerStates_ = reinterpret_cast<S_PE_SAMPLER_STATE*>(file_ + stateAt);
    techniques_ = reinterpret_cast<S_PE_TECHNIQUE_RECORD*>(file_ + techniqueAt);
    paramMasks_ = file_ + paramMaskAt;
    std::uint64_t newPassAt = passAt;
    if (old_) {
        // Widen to the 16-byte entries inside the same block, the later tables first.
        const std::uint64_t paramMasks = std::uint64_t{techniqueCount_} * paramCount_;
        const std::uint64_t samplerMasks = std::uint64_t{techniqueCount_} * samplerCount_;
        // With one technique, two parameters and one sampler, extra is 3 * 8 = 24: the pass tables
        // move up by 24 bytes and the sampler masks by 16, the growth of the two parameter masks
        // before them.
        const std::uint64_t extra = (paramMasks + samplerMasks) * 8;
        // The pass tables leave first, as the sampler masks move into the space they occupied.
        // Source and destination can overlap, which memmove allows and memcpy does not.
        std::memmove(file_ + passAt + extra, file_ + passAt, passBytes);
        newPassAt = passAt + extra;
        std::memmove(file_ + samplerMaskAt + paramMasks * 8, file_ + samplerMaskAt, samplerMasks * 8);
        std::uint8_t* samplerBase = file_ + paramMaskAt + paramMasks * 16;
        // Entry k moves from 8k to 16k, so the loop runs from the end. Going upward, writing entry
        // 0 over bytes 0-15 would destroy entry 1 at bytes 8-15 before it was read.
        for (std::uint64_t k = samplerMasks; k-- > 0;) {
            std::uint8_t old[8];
            std::memcpy(old, samplerBase + 8 * k, 8);
            // The added words are zero, so an old file reports passes 32 to 95 as unused. The copy
            // in old is needed because entry 0 is widened on the spot where it lies.
            std::memset(samplerBase + 16 * k, 0, 16);
            std::memcpy(samplerBase + 16 * k, old, 8);
        }
        for (std::uint64_t k = paramMasks; k-- > 0;) {
            std::uint8_t old[8];
            std::memcpy(old, paramMasks_ + 8 * k, 8);
            std::memset(paramMasks_ + 16 * k, 0, 16);
            std::memcpy(paramMasks_ + 16 * k, old, 8);
        }
        samplerMasks_ = samplerBase;
    } else {
        samplerMasks_ = file_ + samplerMaskAt;
    }
    passes_ = reinterpret_cast<S_PE_PASS_RECORD*>(file_ + newPassAt);
    descriptions_ = reinterpret_cast<S_PE_PASS_DESC*>(file_ + newPassAt + std::uint64_t{passCount_} * vps::kPassSize);
    states_ = reinterpret_cast<S_PE_PASS_STATE*>(reinterpret_cast<std::uint8_t*>(descriptions_) +
                                                 std::uint64_t{descriptionCount_} * vps::kDescriptionSize);
    return true;
}

// Every index a record names is checked here, so that nothing later reads outside its table.
bool CPostEffectShader::CheckTables() const {
    // BeginPass indexes the states by global pass number, so there must be at least one per pass.
    if (stateCount_ < passCount_) return false;
    for (std::uint32_t i = 0; i < paramCount_; ++i) {
        const S_PE_PARAM_RECORD& p = params_[i];
        const std::uint32_t element = PeTypeElementSize(p.type);
        const std::uint32_t count = p.elementCount == 0 ? 1u : p.elementCount;
        if (std::uint64_t{p.defaultOffset} + p.size > defaultSize_) return false;
        // The declared elements must fit the parameter's bytes; two 4 x 4 matrices need 128.
        // ApplyContainer counts on this when it copies by type and element count.
        if (std::uint64_t{element} * count > p.size) return false;
    }
    for (std::uint32_t i = 0; i < textureCount_; ++i) {
        const std::uint16_t target = textures_[i].target;
        if (target != 0xFFFF && target >= targetCount_) return false;
    }
    for (std::uint32_t i = 0; i < samplerCount_; ++i) {
        if (samplerStates_[i].texture >= textureCount_) return false;
    }
    std::uint64_t passes = 0;
    for (std::uint32_t t = 0; t < techniqueCount_; ++t) {
        const S_PE_TECHNIQUE_RECORD& r = techniques_[t];
        if (std::uint32_t{r.firstPass} + r.passCount > passCount_) return false;
        passes += r.passCount;
    }
    // Each technique may fit the pass table while their sum does not: two techniques that both use
    // passes 0-2 of a four-pass table add up to 6. BuildRuntime fills one entry per technique pass
    // in sequence and would run past its array.
    if (passes > passCount_) return false;
    for (std::uint32_t i = 0; i < descriptionCount_; ++i) {
        const S_PE_PASS_DESC& d = descriptions_[i];
        // Target and source keys are texture indices; 0xFFFF and -1 respectively mean that the
        // pass has none.
        if (d.targetKey != 0xFFFF && d.targetKey >= textureCount_) return false;
        if (d.sourceKey != -1 && (d.sourceKey < 0 || static_cast<std::uint32_t>(d.sourceKey) >= textureCount_)) {
            return false;
        }
        if (d.offsetsParam != kPostEffectNone) {
            if (d.offsetsParam >= paramCount_) return false;
            const S_PE_PARAM_RECORD& p = params_[d.offsetsParam];
            // ApplySampleOffsets copies the whole parameter into a fixed local array and scales
            // elementCount vectors of 16 bytes, so both bounds are enforced at load time.
            if (p.size > kPostEffectMaxOffsetsBytes || std::uint32_t{p.elementCount} * 16 > p.size) return false;
        }
    }
    for (std::uint32_t i = 0; i < passCount_; ++i) {
        const std::uint16_t link = passes_[i].link;
        if (link != 0xFFFF && link >= descriptionCount_) return false;
    }
    return true;
}

// Makes two walks over the masks, the first to count the bindings and the second to fill them.
// Both must apply the same tests, or the slices handed out would no longer match the allocated
// space.
bool CPostEffectShader::BuildRuntime() {
    std::uint64_t paramBindings = 0;
    std::uint64_t samplerBindings = 0;
    for (std::uint32_t t = 0; t < techniqueCount_; ++t) {
        for (std::uint32_t j = 0; j < techniques_[t].passCount; ++j) {
            for (std::uint32_t p = 0; p < paramCount_; ++p) paramBindings += MaskBit(ParamMask(t, p), j) ? 1 : 0;
            for (std::uint32_t s = 0; s < samplerCount_; ++s) samplerBindings += MaskBit(SamplerMask(t, s), j) ? 1 : 0;
        }
    }
    const std::uint64_t size = std::uint64_t{textureCount_} * sizeof(void*) +
                               std::uint64_t{passCount_} * sizeof(S_PE_PASS_ENTRY) +
                               paramBindings * sizeof(S_PE_PARAM_BINDING) +
                               samplerBindings * sizeof(S_PE_SAMPLER_BINDING);
    if (size > 0x7FFFFFF0u) return false;
    runtime_ = static_cast<std::uint8_t*>(allocator_->AllocZero(static_cast<std::int32_t>(size + 8), kPostEffectTag));
    if (runtime_ == nullptr) return false;
    // The block starts zeroed, so every texture begins unbound, and Commit passes over unbound
    // ones.
    bindings_ = reinterpret_cast<const S_DX9_GD_TEX_CTX**>(runtime_);
    entries_ = reinterpret_cast<S_PE_PASS_ENTRY*>(runtime_ + std::uint64_t{textureCount_} * sizeof(void*));
    for (std::uint32_t i = 0; i < passCount_; ++i) new (entries_ + i) S_PE_PASS_ENTRY();
    // Everything shares one block: texture bindings, pass entries, parameter bindings, sampler
    // bindings. Freeing runtime_ therefore ends all four.
    auto* params = reinterpret_cast<S_PE_PARAM_BINDING*>(entries_ + passCount_);
    auto* samplers = reinterpret_cast<S_PE_SAMPLER_BINDING*>(params + paramBindings);
    std::uint32_t c = 0;
    for (std::uint32_t t = 0; t < techniqueCount_; ++t) {
        for (std::uint32_t j = 0; j < techniques_[t].passCount; ++j, ++c) {
            S_PE_PASS_ENTRY& e = entries_[c];
            // Each entry points at the start of its own slice. If the first pass uses three
            // parameters, the second pass's slice begins at the fourth binding.
            e.params = params;
            for (std::uint32_t p = 0; p < paramCount_; ++p) {
                if (!MaskBit(ParamMask(t, p), j)) continue;
                *params = S_PE_PARAM_BINDING{};
                params->param = static_cast<std::uint16_t>(p);
                ++params;
                ++e.paramCount;
            }
            e.samplers = samplers;
            for (std::uint32_t s = 0; s < samplerCount_; ++s) {
                if (!MaskBit(SamplerMask(t, s), j)) continue;
                *samplers = S_PE_SAMPLER_BINDING{};
                samplers->sampler = static_cast<std::uint16_t>(s);
                ++samplers;
                ++e.samplerCount;
            }
        }
    }
    return true;
}

// Also cleans up after a load that failed half way, hence the null checks. The programs are
// released first, because the entries that point to them lie in the runtime block freed further
// down.
void CPostEffectShader::OnLastRelease() {
    for (std::uint32_t i = 0; entries_ != nullptr && i < passCount_; ++i) {
        if (entries_[i].pixelShader != nullptr) entries_[i].pixelShader->Release();
        if (entries_[i].vertexShader != nullptr) entries_[i].vertexShader->Release();
        entries_[i] = S_PE_PASS_ENTRY{};
    }
    if (device_ != nullptr) device_->Release();
    device_ = nullptr;
    if (file_ != nullptr) allocator_->Free(file_);
    if (runtime_ != nullptr) allocator_->Free(runtime_);
    if (functor_ != nullptr) functor_->Release();
    for (CDX9Texture*& target : bound_) {
        if (target != nullptr) target->Release();
        target = nullptr;
    }
    // The allocator is copied to a local, since members may not be read once the destructor has
    // run.
    IMemoryAllocator* allocator = allocator_;
    this->~CPostEffectShader();
    allocator->Free(this);
}

void CPostEffectShader::SetFixedSize(std::uint32_t width, std::uint32_t height) {
    fixed_ = 1;
    fixedWidth_ = width;
    fixedHeight_ = height;
}

// Returns false and leaves both outputs untouched until SetFixedSize has been called.
bool CPostEffectShader::GetFixedSize(std::uint32_t* width, std::uint32_t* height) const {
    if (fixed_ == 0) return false;
    *width = fixedWidth_;
    *height = fixedHeight_;
    return true;
}

// An offset past the string area gives null. Any offset inside it yields a terminated string,
// because Layout insists that the area ends with a zero byte.
const char* CPostEffectShader::String(std::uint32_t offset) const {
    if (offset >= stringSize_) return nullptr;
    return reinterpret_cast<const char*>(file_ + offset);
}

std::uint32_t CPostEffectShader::SamplerName(std::uint32_t i) const {
    return U32(samplerNames_ + std::size_t{i} * vps::kSamplerNameSize);
}

// Masks are grouped by technique. With five parameters, technique 1 and parameter 2 select entry
// 7, at byte 112. The 16-byte stride holds for old files too, as Layout has widened them.
const std::uint8_t* CPostEffectShader::ParamMask(std::uint32_t t, std::uint32_t p) const {
    return paramMasks_ + (std::size_t{t} * paramCount_ + p) * vps::kMaskSize;
}

const std::uint8_t* CPostEffectShader::SamplerMask(std::uint32_t t, std::uint32_t s) const {
    return samplerMasks_ + (std::size_t{t} * samplerCount_ + s) * vps::kMaskSize;
}

// Sums the passes of the techniques before t, matching the sequence in which BuildRuntime filled
// the entries: with pass counts 2, 3 and 1, technique 2 starts at entry 5.
std::uint32_t CPostEffectShader::TechniqueFirstEntry(std::uint32_t t) const {
    std::uint32_t c = 0;
    for (std::uint32_t i = 0; i < t && i < techniqueCount_; ++i) c += techniques_[i].passCount;
    return c;
}

bool CPostEffectShader::GetParamDesc(std::uint32_t index, S_PE_PARAM_DESC* desc) const {
    if (index >= paramCount_ || desc == nullptr) return false;
    const S_PE_PARAM_RECORD& p = params_[index];
    desc->name = String(p.name);
    desc->semantic = p.semanticHash != 0 ? String(p.semantic) : nullptr;
    desc->reported = p.reported;
    desc->type = p.type;
    desc->bytes[0] = p.reportedA;
    desc->bytes[1] = p.reportedB;
    desc->bytes[2] = p.elementCount;
    desc->bytes[3] = p.reportedC;
    desc->annotated = p.annotation != -1;
    desc->size = p.size;
    // The description is filled in even when the result is false; for a valid index, false only
    // says that the parameter is not exposed.
    return p.exposed != 0;
}

// Points at the live bytes that Commit uploads, not at a copy. After ApplyContainer or
// SetConstantByHash they hold the current value instead of the one from the file, and writing
// through the pointer changes the next upload.
std::uint8_t* CPostEffectShader::GetParamDefault(std::uint32_t index, std::uint32_t* size) const {
    if (index >= paramCount_) return nullptr;
    if (size != nullptr) *size = params_[index].size;
    return defaults_ + params_[index].defaultOffset;
}

bool CPostEffectShader::GetTextureDesc(std::uint32_t index, S_PE_TEXTURE_DESC* desc) const {
    if (index >= textureCount_ || desc == nullptr) return false;
    desc->name = String(textures_[index].name);
    desc->semantic = String(textures_[index].semantic);
    desc->hasTarget = textures_[index].target != 0xFFFF;
    return true;
}

bool CPostEffectShader::GetTargetDescByTextureName(const char* name, S_PE_TARGET_INFO* desc) const {
    if (name == nullptr || desc == nullptr) return false;
    const std::uint32_t hash = HashName(name);
    for (std::uint32_t i = 0; i < textureCount_; ++i) {
        if (textures_[i].nameHash != hash) continue;
        // The search ends at the first texture with this hash, so one without a target fails the
        // call even if a later texture shares the name.
        if (textures_[i].target == 0xFFFF) return false;
        const S_PE_TARGET_DESC& d = targets_[textures_[i].target];
        desc->format = d.format;
        desc->width = d.width;
        desc->height = d.height;
        desc->widthScale = d.widthScale;
        desc->heightScale = d.heightScale;
        desc->renderTarget = d.renderTarget;
        return true;
    }
    return false;
}

bool CPostEffectShader::GetTechniqueDesc(std::uint32_t index, S_PE_TECHNIQUE_DESC* desc) const {
    if (index >= techniqueCount_ || desc == nullptr) return false;
    desc->name = String(techniques_[index].name);
    desc->passCount = techniques_[index].passCount;
    return true;
}

// Null means the pass number is out of range or the pass has no description, so callers must test
// for it. The record is writable although the method is const; BeginPass uses that to switch off a
// one-time clear.
S_PE_PASS_DESC* CPostEffectShader::GetPassDescription(std::uint32_t globalPass) const {
    if (globalPass >= passCount_) return nullptr;
    const std::uint16_t link = passes_[globalPass].link;
    if (link == 0xFFFF || link >= descriptionCount_) return nullptr;
    return &descriptions_[link];
}

// Folds an invalid technique or pass, a missing description and a missing target into the single
// answer -1.
std::int32_t CPostEffectShader::GetPassTargetKey(std::uint32_t technique, std::uint32_t pass) const {
    if (technique >= techniqueCount_ || pass >= techniques_[technique].passCount) return -1;
    const S_PE_PASS_DESC* d = GetPassDescription(techniques_[technique].firstPass + pass);
    if (d == nullptr || d->targetKey == 0xFFFF) return -1;
    return d->targetKey;
}

// Here k counts the samplers the pass uses, not the file's samplers. If a pass uses samplers 1 and
// 4, k = 1 means sampler 4.
std::int32_t CPostEffectShader::GetPassSamplerTextureKey(std::uint32_t k, std::uint32_t technique,
                                                         std::uint32_t pass) const {
    if (technique >= techniqueCount_ || pass >= techniques_[technique].passCount) return -1;
    const S_PE_PASS_ENTRY& e = entries_[TechniqueFirstEntry(technique) + pass];
    if (k >= e.samplerCount) return -1;
    return static_cast<std::int32_t>(samplerStates_[e.samplers[k].sampler].texture);
}

// The arrays are indexed by the program numbers in the file, so they must have vertexCount_ and
// pixelCount_ entries. A null entry or a number out of range leaves the pass as it is. Each pass
// takes its own reference, so a program used by two passes gains two.
void CPostEffectShader::BindPassShaders(CPostEffectVertexShader* const* vertexShaders,
                                        CDX9HLPixelShader* const* pixelShaders) {
    for (std::uint32_t i = 0; i < passCount_; ++i) {
        S_PE_PASS_ENTRY& e = entries_[i];
        const std::uint32_t v = passes_[i].vertexShader;
        const std::uint32_t p = passes_[i].pixelShader;
        if (v < vertexCount_ && vertexShaders != nullptr && vertexShaders[v] != nullptr) {
            vertexShaders[v]->AddRef();
            if (e.vertexShader != nullptr) e.vertexShader->Release();
            e.vertexShader = vertexShaders[v];
        }
        if (p < pixelCount_ && pixelShaders != nullptr && pixelShaders[p] != nullptr) {
            pixelShaders[p]->AddRef();
            if (e.pixelShader != nullptr) e.pixelShader->Release();
            e.pixelShader = pixelShaders[p];
        }
    }
}

// Looks up each pass's parameters and samplers by name in its compiled programs. Without programs
// attached the handles stay 0 and Commit uploads nothing. A name the program lacks is no error, so
// the result is true in any case.
bool CPostEffectShader::ResolveConstantHandles() {
    for (std::uint32_t i = 0; i < passCount_; ++i) {
        S_PE_PASS_ENTRY& e = entries_[i];
        platform::gfx::ConstantTable* ps = e.pixelShader != nullptr ? e.pixelShader->GetConstantTable() : nullptr;
        CDX9HLVertexShader* compiled = e.vertexShader != nullptr ? e.vertexShader->Compiled() : nullptr;
        platform::gfx::ConstantTable* vs = compiled != nullptr ? compiled->GetConstantTable() : nullptr;
        for (std::uint32_t b = 0; b < e.paramCount; ++b) {
            S_PE_PARAM_BINDING& binding = e.params[b];
            const S_PE_PARAM_RECORD& p = params_[binding.param];
            const char* name = String(p.name);
            binding.pixelHandle = ps != nullptr && name != nullptr ? ps->GetConstantByName(0, name) : 0;
            binding.vertexHandle = vs != nullptr && name != nullptr ? vs->GetConstantByName(0, name) : 0;
            binding.type = p.type;
            platform::gfx::ConstantDesc desc;
            std::uint32_t n = 1;
            // The pixel program decides the element count if it knows the parameter, and the
            // vertex program is asked only otherwise; Commit uses that one count for both. If
            // neither gives one, it stays 0 and is treated as 1.
            if (binding.pixelHandle != 0) {
                if (ps->GetConstantDesc(binding.pixelHandle, &desc, &n) && n == 1) {
                    binding.elements = static_cast<std::uint16_t>(desc.elements);
                }
            } else if (binding.vertexHandle != 0) {
                if (vs->GetConstantDesc(binding.vertexHandle, &desc, &n) && n == 1) {
                    binding.elements = static_cast<std::uint16_t>(desc.elements);
                }
            }
        }
        for (std::uint32_t b = 0; b < e.samplerCount; ++b) {
            S_PE_SAMPLER_BINDING& binding = e.samplers[b];
            const char* name = String(SamplerName(binding.sampler));
            const platform::gfx::ConstantHandle h =
                ps != nullptr && name != nullptr ? ps->GetConstantByName(0, name) : 0;
            const std::uint32_t stage = h != 0 ? ps->GetSamplerIndex(h) : 0xFFFFFFFFu;
            // Samplers are looked up in the pixel program only, and a stage counts as found only
            // from 0 to 15. For the rest Commit and EndPass skip the binding, so the stage number
            // 0 stored for them is not used.
            binding.found = stage != 0xFFFFFFFFu && stage < 16 ? 1 : 0;
            binding.stage = binding.found != 0 ? stage : 0;
        }
    }
    return true;
}

}  // namespace vhgl
