/*
 * Reads a shader library from a stream, checks its offsets once, and then answers questions
 * straight from its bytes. ReadShaderLibraryFile takes the header and main part and runs
 * CheckShaderLibrary over them; CreateShaderFile goes on to read the code part into a block of its
 * own. Most accessors do no range check, so they lean on that earlier check and on the caller
 * keeping indices below the table counts. The Match methods score a key against table entries,
 * GetPassEntry turns seven chosen indices into a place in the pass table, and the pass entry found
 * there leads to programs and samplers.
 */
#include "engine/shader/shader_file.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr S_ALLOC_TAG kShaderFileTag{kShaderLibraryCategory, 0};

// Builds the word byte by byte, so neither the host's byte order nor the alignment of p matters.
// Each byte is widened before its shift, which keeps a top byte of 0x80 or more out of a signed
// int.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Goes through 16 unsigned bits so that the bytes FF FF come out as -1, the value the pass table
// check lets through.
std::int16_t Le16s(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

// An empty dimension counts as one choice; a plain zero would wipe out the pass count product and
// the pass index.
std::uint32_t AtLeastOne(std::uint32_t n) { return n == 0 ? 1 : n; }

// |a - b| of two words read as signed.
std::uint32_t AbsDiff(std::uint32_t a, std::uint32_t b) {
    // The subtraction is done in 64 bits because two 32-bit values of opposite sign can differ by
    // more than an int32 holds. With a = 0xFFFFFFFF, read as -1, and b = 2 the result is 3.
    const std::int64_t d = static_cast<std::int64_t>(static_cast<std::int32_t>(a)) - static_cast<std::int32_t>(b);
    return static_cast<std::uint32_t>(d < 0 ? -d : d);
}

// The lowest signed score wins, the first of equals.
struct BestScore {
    int index = -1;
    std::int32_t score = 0;
    void Offer(int i, std::uint32_t s) {
        const auto v = static_cast<std::int32_t>(s);
        // The index test makes the first offer stick whatever its score. An index still at -1
        // afterwards means nothing was offered, which is how the matchers report an empty table.
        if (index < 0 || v < score) {
            index = i;
            score = v;
        }
    }
};

// Whether [offset, offset + count x size) lies inside [floor, limit).
bool Inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t floor, std::uint64_t limit) {
    // The offset is compared with the limit before the subtraction, so limit - offset cannot wrap.
    // An empty range that starts exactly at the limit passes.
    return offset >= floor && offset <= limit && count * size <= limit - offset;
}

// Whether a NUL-terminated text starts at offset inside [floor, limit).
bool TextInside(const std::uint8_t* main, std::uint64_t offset, std::uint64_t floor, std::uint64_t limit) {
    if (offset < floor || offset >= limit) return false;
    // The search stops at the limit, so text that is not terminated inside the range is refused
    // without reading past it.
    return std::memchr(main + offset, 0, static_cast<std::size_t>(limit - offset)) != nullptr;
}

// Offset 0 stands for no sampler table and passes; SamplerCount reads it the same way. Otherwise
// the head must fit before its count is read, and the count must fit before the entries are
// walked.
bool CheckSamplerTable(const std::uint8_t* main, std::uint64_t offset, std::uint64_t mainSize) {
    if (offset == 0) return true;
    if (!Inside(offset, 1, vshl::kSamplerTableHead, kShaderLibraryHeaderSize, mainSize)) return false;
    const std::uint32_t count = main[offset] | main[offset + 1] << 8;
    const std::uint64_t first = offset + vshl::kSamplerTableHead;
    if (!Inside(first, count, vshl::kSamplerEntrySize, kShaderLibraryHeaderSize, mainSize)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t name = Le32(main + first + std::uint64_t{i} * vshl::kSamplerEntrySize + 8);
        if (name != 0 && !TextInside(main, name, kShaderLibraryHeaderSize, mainSize)) return false;
    }
    return true;
}

bool CheckAccessories(const std::uint8_t* main, std::uint64_t mainSize) {
    const std::uint32_t count = Le32(main + vshl::kAccessoryCount);
    if (count == 0) return true;
    const std::uint64_t table = Le32(main + vshl::kAccessoryTable);
    if (!Inside(table, count, 4, kShaderLibraryHeaderSize, mainSize)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Record offsets are relative to the start of the table, not of the main part;
        // AccessoryRecord adds them up the same way.
        const std::uint64_t record = table + Le32(main + table + 4 * i);
        if (!Inside(record, 1, 12, kShaderLibraryHeaderSize, mainSize)) return false;
        const std::uint64_t options = Le32(main + record + 8);
        if (!Inside(record + 12, options, 8, kShaderLibraryHeaderSize, mainSize)) return false;
        // The name follows the last option. With two options it starts at record + 12 + 16, that
        // is 28 bytes into the record.
        if (!TextInside(main, record + 12 + options * 8, kShaderLibraryHeaderSize, mainSize)) return false;
    }
    return true;
}

}  // namespace

// Works in widening steps: the sizes, then the tables, then the offsets held inside table entries.
// Each step reads only what an earlier one has bounded, so a new check must come after the one
// that covers its bytes. Programs are measured against the code size, which the header supplies,
// so the code part need not be loaded yet.
bool CheckShaderLibrary(const std::uint8_t* main, std::size_t size) {
    if (main == nullptr || size <= kShaderLibraryHeaderSize) return false;
    const std::uint64_t mainSize = Le32(main + vshl::kMainSize);
    const std::uint64_t codeSize = Le32(main + vshl::kCodeSize);
    if (mainSize != size) return false;
    const auto w = [main](std::size_t offset) -> std::uint64_t { return Le32(main + offset); };
    const std::uint64_t floor = kShaderLibraryHeaderSize;
    struct Table {
        std::size_t countField, tableField, entrySize;
    };
    static constexpr Table kTables[] = {
        {vshl::kEnvironmentCount, vshl::kEnvironmentTable, vshl::kEnvironmentEntrySize},
        {vshl::kFeatureCount, vshl::kFeatureTable, vshl::kFeatureEntrySize},
        {vshl::kSkinningCount, vshl::kSkinningTable, vshl::kSkinningEntrySize},
        {vshl::kMaterialCount, vshl::kMaterialTable, vshl::kMaterialEntrySize},
        {vshl::kTextureCount, vshl::kTextureTable, vshl::kTextureEntrySize},
        {vshl::kCodeCount, vshl::kCodeTable, vshl::kCodeEntrySize},
        {vshl::kVsCount, vshl::kVsTable, vshl::kProgramEntrySize},
        {vshl::kPsCount, vshl::kPsTable, vshl::kProgramEntrySize},
    };
    for (const Table& t : kTables) {
        // A table with no entries is not checked, so its offset may hold anything and must not be
        // followed.
        if (w(t.countField) != 0 && !Inside(w(t.tableField), w(t.countField), t.entrySize, floor, mainSize)) {
            return false;
        }
    }
    if (w(vshl::kTechniqueCount) != 0 && w(vshl::kTechniqueBlockSize) != 0 &&
        !Inside(w(vshl::kTechniqueBlocks), w(vshl::kTechniqueCount), w(vshl::kTechniqueBlockSize), floor, mainSize)) {
        return false;
    }
    const std::uint64_t description = w(vshl::kDescriptionOffset);
    if (description != 0 && !Inside(description, 1, 4, floor, mainSize)) return false;
    // Program entries lie inside the code part.
    for (const std::size_t field : {vshl::kVsTable, vshl::kPsTable}) {
        const std::uint32_t count = Le32(main + (field == vshl::kVsTable ? vshl::kVsCount : vshl::kPsCount));
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = main + w(field) + std::uint64_t{i} * vshl::kProgramEntrySize;
            // Program offsets count from the start of the code part, hence the floor of 0. A
            // program of zero bytes is refused.
            if (!Inside(Le32(entry), 1, Le32(entry + 4), 0, codeSize) || Le32(entry + 4) == 0) return false;
        }
    }
    // The pass table holds every combination the index formula can name.
    std::uint64_t passes = w(vshl::kPassCount);
    for (const std::size_t field : {vshl::kEnvironmentCount, vshl::kFeatureCount, vshl::kSkinningCount,
                                    vshl::kMaterialCount, vshl::kTextureCount, vshl::kCodeCount,
                                    vshl::kTechniqueCount}) {
        passes *= AtLeastOne(Le32(main + field));
        // Stopping as soon as the product passes mainSize keeps it from overflowing: both factors
        // of each multiplication fit in 32 bits, so the 64-bit product is exact.
        if (passes > mainSize) return false;
    }
    if (passes != 0) {
        const std::uint64_t table = w(vshl::kPassTable);
        if (!Inside(table, passes, vshl::kPassEntrySize, floor, mainSize)) return false;
        for (std::uint64_t i = 0; i < passes; ++i) {
            const std::uint8_t* entry = main + table + i * vshl::kPassEntrySize;
            const std::int16_t vs = Le16s(entry);
            const std::int16_t ps = Le16s(entry + 2);
            // An index of -1 is accepted as naming no program; other values must lie below the
            // count. The pixel index below follows the same rule.
            if (vs < -1 || (vs >= 0 && static_cast<std::uint64_t>(vs) >= w(vshl::kVsCount))) return false;
            if (ps < -1 || (ps >= 0 && static_cast<std::uint64_t>(ps) >= w(vshl::kPsCount))) return false;
            if (!CheckSamplerTable(main, Le32(entry + 4), mainSize)) return false;
        }
    }
    return CheckAccessories(main, mainSize);
}

// Returns a file with one reference and no code, or null with nothing left allocated. The stream
// is left just behind the main part, where CreateShaderFile picks up the code.
CShaderFile* ReadShaderLibraryFile(IInputStream* stream, IMemoryAllocator* allocator) {
    allocator = ResolveAllocator(allocator);
    if (stream == nullptr || allocator == nullptr) return nullptr;
    std::uint8_t header[kShaderLibraryHeaderSize];
    if (stream->Read(header, 0, sizeof header) != sizeof header) return nullptr;
    if (std::memcmp(header + vshl::kMagic, "LHSV", 4) != 0 || std::memcmp(header + vshl::kVersion, "7110", 4) != 0) {
        return nullptr;
    }
    const std::uint32_t mainSize = Le32(header + vshl::kMainSize);
    const std::uint32_t codeSize = Le32(header + vshl::kCodeSize);
    // The signed view refuses a main size equal to the header, which gives 0, a smaller one, which
    // wraps to a negative number, and one so large that the difference exceeds an int32.
    if (static_cast<std::int32_t>(mainSize - kShaderLibraryHeaderSize) <= 0) return nullptr;
    if (std::uint64_t{Le32(header + vshl::kTotalSize)} != std::uint64_t{mainSize} + codeSize) return nullptr;
    // A stream that knows its length must hold what the header claims.
    const std::uint64_t remaining = stream->Remaining();
    if (remaining != IInputStream::kUnknownRemaining && remaining < mainSize - kShaderLibraryHeaderSize) return nullptr;
    // The sum is formed in 64 bits so it cannot wrap, then held to what Alloc's signed 32-bit size
    // can express.
    const std::uint64_t bytes = sizeof(CShaderFile) + std::uint64_t{mainSize};
    if (bytes > 0x7FFFFFFF) return nullptr;
    void* memory = allocator->Alloc(static_cast<std::int32_t>(bytes), kShaderFileTag);
    if (memory == nullptr) return nullptr;
    auto* file = new (memory) CShaderFile();
    file->allocator_ = allocator;
    // The object and the main part share one allocation, with the bytes directly behind the
    // object, so freeing the object frees both.
    file->main_ = static_cast<std::uint8_t*>(memory) + sizeof(CShaderFile);
    std::memcpy(file->main_, header, sizeof header);
    const std::uint32_t rest = mainSize - static_cast<std::uint32_t>(kShaderLibraryHeaderSize);
    // The upper half of the word read two bytes early is the 16-bit value at kTarget. Bit 3 of the
    // second mask word is bit 35 of the whole mask, since 32 + 3 = 35.
    const bool refusedTarget = Le32(header + vshl::kTarget - 2) >> 16 == 1 &&
                               (Le32(header + vshl::kCommonMask + 4) >> 3 & 1) != 0;  // common parameter 35
    if (stream->Read(file->main_, kShaderLibraryHeaderSize, rest) != rest || refusedTarget ||
        !CheckShaderLibrary(file->main_, mainSize)) {
        // No reference has been set yet, so the object is destroyed and freed by hand instead of
        // through Release.
        file->~CShaderFile();
        allocator->Free(memory);
        return nullptr;
    }
    file->SetRefCount(1);
    return file;
}

// The code gets its own allocation, and may use another allocator, so ReleaseCode can drop it
// while the tables stay usable.
CShaderFile* CreateShaderFile(IInputStream* stream, IMemoryAllocator* allocator, IMemoryAllocator* codeAllocator) {
    CShaderFile* file = ReadShaderLibraryFile(stream, allocator);
    if (file == nullptr) return nullptr;
    codeAllocator = ResolveAllocator(codeAllocator);
    const std::uint32_t codeSize = file->CodeSize();
    const std::uint64_t remaining = stream->Remaining();
    void* code = nullptr;
    if (codeAllocator != nullptr && codeSize <= 0x7FFFFFFF &&
        (remaining == IInputStream::kUnknownRemaining || remaining >= codeSize)) {
        // An empty code part still asks for one byte, so a null result can be taken as failure.
        code = codeAllocator->Alloc(static_cast<std::int32_t>(codeSize == 0 ? 1 : codeSize), kShaderFileTag);
    }
    if (code == nullptr) {
        file->Release();
        return nullptr;
    }
    if (stream->Read(code, 0, codeSize) != codeSize) {
        // The file does not own the code block until code_ is set below, so releasing the file
        // leaves the block alone and it has to be freed separately.
        file->Release();
        codeAllocator->Free(code);
        return nullptr;
    }
    file->code_ = static_cast<std::uint8_t*>(code);
    file->codeAllocator_ = codeAllocator;
    return file;
}

CShaderFile::~CShaderFile() = default;

void CShaderFile::OnLastRelease() {
    ReleaseCode();
    // The allocator is copied out first because members may not be read once the destructor has
    // run.
    IMemoryAllocator* allocator = allocator_;
    this->~CShaderFile();
    allocator->Free(this);
}

// May be called again, since code_ is cleared. Program returns null from then on, while tables and
// matching keep working from the main part.
void CShaderFile::ReleaseCode() {
    if (code_ != nullptr && codeAllocator_ != nullptr) codeAllocator_->Free(code_);
    code_ = nullptr;
}

std::uint32_t CShaderFile::Word(std::size_t offset) const { return Le32(main_ + offset); }

std::uint64_t CShaderFile::CommonMask() const {
    return std::uint64_t{Word(vshl::kCommonMask)} | std::uint64_t{Word(vshl::kCommonMask + 4)} << 32;
}

// The order here is the order of the indices that GetPassEntry takes, so the two must change
// together. A dimension of 7 or more gives 0.
std::uint32_t CShaderFile::DimensionCount(std::uint32_t dimension) const {
    static constexpr std::size_t kCounts[] = {vshl::kEnvironmentCount, vshl::kFeatureCount, vshl::kSkinningCount,
                                              vshl::kMaterialCount,    vshl::kTextureCount, vshl::kCodeCount,
                                              vshl::kTechniqueCount};
    return dimension < 7 ? Word(kCounts[dimension]) : 0;
}

S_SHADER_ENVIRONMENT CShaderFile::Environment(std::uint32_t index) const {
    return Entry<S_SHADER_ENVIRONMENT>(vshl::kEnvironmentTable, index);
}

std::uint32_t CShaderFile::Feature(std::uint32_t index) const {
    return Le32(At(Word(vshl::kFeatureTable) + std::size_t{index} * 4));
}

S_SHADER_SKINNING CShaderFile::Skinning(std::uint32_t index) const {
    return Entry<S_SHADER_SKINNING>(vshl::kSkinningTable, index);
}

S_SHADER_MATERIAL CShaderFile::Material(std::uint32_t index) const {
    return Entry<S_SHADER_MATERIAL>(vshl::kMaterialTable, index);
}

S_SHADER_TEXTURE_LAYOUT CShaderFile::TextureLayout(std::uint32_t index) const {
    return Entry<S_SHADER_TEXTURE_LAYOUT>(vshl::kTextureTable, index);
}

S_SHADER_CODE CShaderFile::Code(std::uint32_t index) const {
    return Entry<S_SHADER_CODE>(vshl::kCodeTable, index);
}

const std::uint8_t* CShaderFile::TechniqueBlock(std::uint32_t technique) const {
    return At(Word(vshl::kTechniqueBlocks) + std::size_t{technique} * TechniqueBlockSize());
}

const std::uint8_t* CShaderFile::Description() const {
    const std::uint32_t offset = Word(vshl::kDescriptionOffset);
    // An offset of 0 selects the description stored inline at a fixed place in the main part.
    return At(offset == 0 ? vshl::kInlineDescription : offset);
}

// Treats the seven indices as digits of a mixed-radix number, the last one varying fastest. With 2
// environments, 3 features and one choice elsewhere, environment 1 and feature 2 give 1 * 3 + 2 =
// 5. With 2 passes the result is 10, the first of that combination's two consecutive entries.
std::uint32_t CShaderFile::GetPassEntry(const std::uint32_t chosen[7]) const {
    std::uint32_t index = chosen[0];
    for (std::uint32_t k = 1; k < 7; ++k) index = index * AtLeastOne(DimensionCount(k)) + chosen[k];
    return index * PassCount();
}

// The index is a plain position in the pass table, so a pass number has to be added to
// GetPassEntry's result beforehand.
S_SHADER_PASS_ENTRY CShaderFile::PassEntry(std::uint32_t index) const {
    const std::uint8_t* p = At(Word(vshl::kPassTable) + std::size_t{index} * vshl::kPassEntrySize);
    return {Le16s(p), Le16s(p + 2), Le32(p + 4)};
}

// The table argument is a byte offset into the main part, as held in a pass entry, not an ordinal.
std::uint32_t CShaderFile::SamplerCount(std::uint32_t table) const {
    return table == 0 ? 0 : std::uint32_t{main_[table]} | std::uint32_t{main_[table + 1]} << 8;
}

std::uint32_t CShaderFile::SamplerExtraRegisters(std::uint32_t table) const {
    return table == 0 ? 0 : std::uint32_t{main_[table + 2]} | std::uint32_t{main_[table + 3]} << 8;
}

S_SHADER_SAMPLER_ENTRY CShaderFile::Sampler(std::uint32_t table, std::uint32_t index) const {
    const std::uint8_t* p = At(std::size_t{table} + vshl::kSamplerTableHead + std::size_t{index} * vshl::kSamplerEntrySize);
    const std::uint32_t name = Le32(p + 8);
    // The name points into the main part, so it lives only as long as the file. A name offset of 0
    // gives null.
    return {Le16s(p), Le16s(p + 2), Le16s(p + 4), Le16s(p + 6),
            name == 0 ? nullptr : reinterpret_cast<const char*>(At(name))};
}

const void* CShaderFile::AccessoryRecord(std::uint32_t index) const {
    if (index >= AccessoryCount()) return nullptr;
    const std::uint32_t table = Word(vshl::kAccessoryTable);
    return At(std::size_t{table} + Le32(At(std::size_t{table} + 4 * std::size_t{index})));
}

// Returns null once the code is released or when the index is out of range; a pass entry's -1
// converted to unsigned is out of range too. The size is written only on success.
const std::uint8_t* CShaderFile::Program(std::size_t tableField, std::uint32_t index, std::uint32_t* size) const {
    const std::uint32_t count = tableField == vshl::kVsTable ? VsCount() : PsCount();
    if (code_ == nullptr || index >= count) return nullptr;
    const std::uint8_t* entry = At(Word(tableField) + std::size_t{index} * vshl::kProgramEntrySize);
    *size = Le32(entry + 4);
    return code_ + Le32(entry);
}

CDX9HLVertexShader* CShaderFile::CreateVertexProgram(CDX9GraphicsDevice* device, std::uint32_t index) const {
    std::uint32_t size = 0;
    const std::uint8_t* program = Program(vshl::kVsTable, index, &size);
    return program == nullptr || device == nullptr ? nullptr : device->CreateVertexShader(program, size);
}

CDX9HLPixelShader* CShaderFile::CreatePixelProgram(CDX9GraphicsDevice* device, std::uint32_t index) const {
    std::uint32_t size = 0;
    const std::uint8_t* program = Program(vshl::kPsTable, index, &size);
    return program == nullptr || device == nullptr ? nullptr : device->CreatePixelShader(program, size);
}

// ---- matching

int CShaderFile::MatchEnvironment(const S_SHADER_ENVIRONMENT& key, bool* found) const {
    *found = false;
    // Differences go into two sums: hard ones make an entry unfit, soft ones only rank the entries
    // that fit. The result is the fit with the lowest soft sum or, when nothing fits, the entry
    // with the lowest hard sum and found left false.
    const std::uint32_t count = Word(vshl::kEnvironmentCount);
    const std::uint32_t f = key.flags & 0x77FF;
    int best = -1;
    std::int32_t bestSoft = 0;
    BestScore unfit;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SHADER_ENVIRONMENT e = Environment(i);
        const std::uint32_t missing = f - (e.flags & f);
        // Flags the key has and the entry lacks are hard. Bit 7 costs 1 and the others their own
        // value times 65536, so missing 0x81 costs 1 + 65536.
        std::uint32_t hard = ((missing >> 7) & 1) + ((missing & ~0x80u) << 16);
        std::uint32_t soft = (e.flags & ~f) != 0 ? 1 : 0;
        for (std::uint32_t j = 0; j < 4; ++j) {
            // Too few lights is always hard; too many is soft only when the entry's flag bit j
            // allows it. For a key of 2, an entry of 1 costs 256 hard, and an entry of 4 costs 2
            // soft with the bit or 32 hard without it.
            if (e.lights[j] < key.lights[j]) {
                hard += (key.lights[j] - e.lights[j]) << 8;
            } else if ((e.flags >> j & 1) != 0) {
                soft += e.lights[j] - key.lights[j];
            } else {
                hard += (e.lights[j] - key.lights[j]) << 4;
            }
        }
        if (key.fogKind == 0) {
            soft += AbsDiff(e.fogKind, 0);
        } else {
            // An entry fog kind of 5 accepts any nonzero key kind except 4. The fog mode must
            // still agree.
            if (!(e.fogKind == 5 && key.fogKind != 4)) hard += AbsDiff(e.fogKind, key.fogKind);
            hard += AbsDiff(e.fogMode, key.fogMode);
        }
        hard += AbsDiff(key.mainLightGroup, e.mainLightGroup) << 12;
        const std::uint32_t k8 = key.shadowFlags;
        const std::uint32_t e8 = e.shadowFlags;
        // Without flag 0x100 the shadow flags must be equal. With it a larger entry value can be a
        // soft difference: key 3 against entry 5 costs 2 soft.
        if ((e.flags & 0x100) == 0) {
            hard += AbsDiff(k8, e8);
        } else if (e8 >= 7 && k8 >= 7 && e8 != k8) {
            hard += AbsDiff(k8, e8);
        } else if (e8 < k8) {
            hard += k8 - e8;
        } else if ((k8 & 4) != 0 && e8 > 7) {
            hard += k8 - e8;  // a signed amount, zero or below
        } else {
            soft += AbsDiff(k8, e8);
        }
        // Shadow kind and mode count only when the key has shadow flags at all.
        if (k8 != 0) {
            hard += AbsDiff(key.shadowKind, e.shadowKind) << 12;
            if (!(e.shadowMode == 5 && key.shadowMode != 2)) hard += AbsDiff(key.shadowMode, e.shadowMode) << 8;
        }
        if (hard == 0) {
            const auto s = static_cast<std::int32_t>(soft);
            if (!*found || s < bestSoft) {
                best = static_cast<int>(i);
                bestSoft = s;
            }
            *found = true;
            // No later entry can beat a fit without soft cost, so the walk ends here.
            if (soft == 0) break;
        } else if (!*found) {
            // Once something fits, the unfit entries no longer matter and are not recorded.
            unfit.Offer(static_cast<int>(i), hard);
        }
    }
    return *found ? best : unfit.index;
}

int CShaderFile::MatchFeature(std::uint32_t key, bool* found) const {
    *found = false;
    const std::uint32_t k = key & 0xF1FF1;
    const std::uint32_t count = Word(vshl::kFeatureCount);
    BestScore best;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t e = Feature(i);
        if (e == k) {
            *found = true;
            return static_cast<int>(i);
        }
        // The differing bits are taken as a number, so a high bit outweighs all lower ones. For
        // key 0x11, entry 0x10 scores 1 and entry 0x01 scores 16.
        best.Offer(static_cast<int>(i), e ^ k);
    }
    return best.index;
}

int CShaderFile::MatchSkinning(const S_SHADER_SKINNING& key, bool* found) const {
    *found = false;
    const std::uint32_t kf = key.flags & 0x1D;
    // What is needed is the larger of weights + 1 and bones; an entry's capacity is worked out the
    // same way below. A key with 3 weights and 2 bones needs 4, and an entry with 1 weight and 2
    // bones holds 2, which costs 2 << 12 = 8192.
    const std::uint32_t need = key.weights + 1 > key.bones ? key.weights + 1 : key.bones;
    const std::uint32_t count = Word(vshl::kSkinningCount);
    BestScore best;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SHADER_SKINNING e = Skinning(i);
        std::uint32_t score = (kf - (e.flags & kf)) << 16;
        // Unless the entry has flag 0x4, both sides must have bones or both have none. A mismatch
        // of exactly one bone against none costs only 1.
        if ((e.flags & 0x4) == 0 && (e.bones != 0) != (key.bones != 0)) {
            score += key.bones + e.bones == 1 ? 1u : 1u << 16;
        }
        if ((key.flags & 0x20) == 0 && (e.flags & 0x20) != 0) score += 1u << 16;
        if ((e.flags & 0xC0) != (key.flags & 0xC0)) score += 1u << 24;
        const std::uint32_t cap = e.weights + 1 > e.bones ? e.weights + 1 : e.bones;
        if (need > cap) score += (need - cap) << 12;
        if ((e.flags & 0x1) == 0) score += AbsDiff(e.weights, key.weights);
        // An entry with more extra than a nonzero key costs nothing. Having none where the key
        // wants some, or some where the key wants none, costs 1 << 24.
        if (e.extra < key.extra) {
            score += e.extra == 0 ? 1u << 24 : (key.extra - e.extra) << 16;
        } else if (key.extra == 0 && e.extra != 0) {
            score += 1u << 24;
        }
        if (score == 0) {
            *found = true;
            return static_cast<int>(i);
        }
        best.Offer(static_cast<int>(i), score);
    }
    return best.index;
}

int CShaderFile::MatchMaterial(const S_SHADER_MATERIAL& key, bool* found) const {
    *found = false;
    const std::uint32_t a = key.relaxMask & 0xF;
    const std::uint32_t count = Word(vshl::kMaterialCount);
    BestScore best;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SHADER_MATERIAL e = Material(i);
        // Relax bits the entry lacks sit from bit 16 up, above the four value nibbles handled
        // below, so the nibble loop cannot clear them.
        std::uint32_t d = ((a - (e.relaxMask & a)) << 16) + (e.value ^ key.value);
        if (d == 0) {
            *found = true;
            return static_cast<int>(i);
        }
        std::uint32_t m = 0;
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::uint32_t nibble = 0xFu << (4 * k);
            if ((e.relaxMask >> k & 1) == 0 || (d & nibble) == 0) continue;
            // In a relaxed nibble, bits that the entry has set are forgiven, but bits only the key
            // has remain. Entry 3 against key 1 leaves 0 and counts one forgiven nibble; entry 3
            // against key 4 leaves 4, which scores 16.
            d &= ~(e.value & nibble);
            if ((d & nibble) == 0) ++m;
        }
        std::uint32_t score = 0;
        if (d == 0) {
            *found = true;
            // This entry fits, but the walk goes on because a later one may match exactly or need
            // fewer forgiven nibbles.
            score = m;
        } else {
            score = 4 * d + m;
        }
        best.Offer(static_cast<int>(i), score);
    }
    return best.index;
}

// Unlike the other matchers, this one accepts a near miss: the best layout counts as found while
// its score is below 16. The small costs of 1, 2 and 4 can therefore pass, while a cost of 16 or
// more cannot.
int CShaderFile::MatchTexture(const S_SHADER_TEXTURE_LAYOUT& key, bool* found) const {
    *found = false;
    std::uint32_t f = key.flags & 0xFFF;
    // The key is put in order first: 0x80 counts only together with 0x20, 0x10 only with 0x20 or
    // 0x40, and 0x200 brings in 0x8.
    if ((f & 0x20) == 0) f &= ~0x80u;
    if ((f & 0x60) == 0) f &= ~0x10u;
    if ((f & 0x200) != 0) f |= 0x8;
    const std::uint32_t k = key.stages;
    const std::uint32_t count = Word(vshl::kTextureCount);
    BestScore best;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SHADER_TEXTURE_LAYOUT e = TextureLayout(i);
        const std::uint32_t ef = e.flags;
        std::uint32_t score = (f - (ef & f)) << 16;
        if (score != 0 && (f & 0x40) != 0) {
            const std::uint32_t g = f & ~0x40u;
            // When 0x40 is the only flag missing, an entry with 0x100 or 0x20 can stand in for it,
            // at a cost of 1 or 2 instead of 0x400000.
            if ((ef & g) == g && (ef & 0x100) != 0) {
                score = 1;
            } else if ((ef & g) == g && (ef & 0x20) != 0) {
                score = 2;
            }
        }
        if ((ef & 0x10) == 0) score += ((ef ^ f) & (0x20u | ((ef & 0x100) == 0 ? 0x40u : 0u))) << 16;
        // An entry with flag 0x1 takes surplus stages at 1 each; otherwise each stage of
        // difference costs 16. For a key of 2 stages and an entry of 4, that is 2 or 32.
        if ((ef & 0x1) != 0 && e.stages >= k) {
            score += e.stages - k;
        } else {
            score += AbsDiff(k, e.stages) * 16;
        }
        if (k != 0 && e.stages != 0) {
            if (e.blend[0][1] == 0) {
                if (key.blend[0][1] != 0) score += 16;
            } else if ((ef & 0x102) == 0 && e.blend[0][1] != key.blend[0][1]) {
                score += 4;
            }
            if ((ef & 0x2) == 0 && k > 1) {
                // Stage 0 was handled above. The bound of 8 keeps the index in range when the key
                // claims more stages.
                for (std::uint32_t s = 1; s < k && s < 8; ++s) {
                    score += 16 * (AbsDiff(static_cast<std::uint32_t>(e.blend[s][0]), static_cast<std::uint32_t>(key.blend[s][0])) +
                                   AbsDiff(static_cast<std::uint32_t>(e.blend[s][1]), static_cast<std::uint32_t>(key.blend[s][1])));
                }
            }
        }
        if ((f & 0x20) != 0 && ((ef ^ f) & 0x80) != 0) score += 1;
        if (score == 0) {
            *found = true;
            return static_cast<int>(i);
        }
        best.Offer(static_cast<int>(i), score);
    }
    *found = best.index >= 0 && best.score < 16;
    return best.index;
}

int CShaderFile::MatchCode(const S_SHADER_CODE& key, bool* found) const {
    *found = false;
    const std::uint32_t count = Word(vshl::kCodeCount);
    BestScore best;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SHADER_CODE e = Code(i);
        const auto diff = [](std::int8_t x, std::int8_t y) { return static_cast<std::uint32_t>(std::abs(x - y)); };
        // Ranks by c[0], then c[1], then c[2]. Two signed bytes differ by at most 255, so a lower
        // component never reaches the weight of a higher one: a difference of 1 in c[0] costs
        // 65536, while 1 in c[1] and 5 in c[2] cost 261.
        const std::uint32_t distance = (((diff(e.c[0], key.c[0]) << 8) + diff(e.c[1], key.c[1])) << 8) +
                                       diff(e.c[2], key.c[2]);
        if (distance == 0) {
            *found = true;
            return static_cast<int>(i);
        }
        best.Offer(static_cast<int>(i), distance);
    }
    return best.index;
}

}  // namespace vhgl
