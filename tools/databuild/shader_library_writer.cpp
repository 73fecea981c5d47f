/*
 * Turns a filled ShaderLibrarySource into the bytes of one library. WriteShaderLibrary first
 * checks counts and indices, then grows a main part behind a zero-filled header and patches header
 * fields as the position of a section becomes known. Program bytes gather in a second buffer that
 * is joined on at the end. Sampler tables have to come before the pass table, which stores their
 * offsets, and the sizes are set last. Offsets count from the start of the file, except those of
 * programs and accessory records.
 */
#include "tools/databuild/shader_library_writer.h"

#include <cstring>

#include "engine/shader/shader_hash.h"

namespace databuild {

namespace {

using namespace vhgl::vshl;

void Put32(std::string* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string* out, std::uint32_t v) {
    out->push_back(static_cast<char>(v & 0xFF));
    out->push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Overwrites four bytes that are already there, so the string has to reach at least at + 4. It
// takes an index because the buffer can move as it grows.
void Set32(std::string* out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) (*out)[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Align4(std::string* out) {
    while (out->size() % 4 != 0) out->push_back('\0');
}

// The entries go out as they lie in memory, so their layout, padding included, is the file's
// layout. An empty table yields 0 instead of a position.
template <class T>
std::uint32_t PutTable(std::string* out, const std::vector<T>& entries) {
    Align4(out);
    const auto at = static_cast<std::uint32_t>(out->size());
    for (const T& e : entries) out->append(reinterpret_cast<const char*>(&e), sizeof e);
    return entries.empty() ? 0 : at;
}

std::uint32_t One(std::size_t n) { return n == 0 ? 1 : static_cast<std::uint32_t>(n); }

}  // namespace

// An empty list counts as one choice, or the product would be 0. With 2 environments, 3 materials,
// the other lists empty and passCount 2 this gives 2 * 3 * 2 = 12. passCount itself is not raised
// to 1.
std::size_t ShaderPassEntryCount(const ShaderLibrarySource& s) {
    return std::size_t{One(s.environments.size())} * One(s.features.size()) * One(s.skinnings.size()) *
           One(s.materials.size()) * One(s.textures.size()) * One(s.codes.size()) * One(s.techniqueBlocks.size()) *
           s.passCount;
}

bool WriteShaderLibrary(const ShaderLibrarySource& s, std::string* out, std::string* error) {
    if (s.passes.size() != ShaderPassEntryCount(s)) {
        *error = "the pass table has " + std::to_string(s.passes.size()) + " entries, the counts ask " +
                 std::to_string(ShaderPassEntryCount(s));
        return false;
    }
    // A program index of -1 means none and passes, lower ones are refused. For the sampler table
    // any negative index counts as none, so just the upper bound is tested.
    for (const ShaderPassSource& p : s.passes) {
        if (p.vertexProgram >= static_cast<int>(s.vertexPrograms.size()) ||
            p.pixelProgram >= static_cast<int>(s.pixelPrograms.size()) || p.vertexProgram < -1 ||
            p.pixelProgram < -1 || p.samplerTable >= static_cast<int>(s.samplerTables.size())) {
            *error = "a pass names a program or sampler table that does not exist";
            return false;
        }
    }
    for (const auto& block : s.techniqueBlocks) {
        if (block.size() != s.techniqueBlockSize) {
            *error = "a technique block is not " + std::to_string(s.techniqueBlockSize) + " bytes";
            return false;
        }
    }
    if (s.toolVersion.size() != 4) {
        *error = "the tool version is not four digits";
        return false;
    }
    // The zero fill matters: fields set only when their section exists, such as kTechniqueBlocks
    // or kDescriptionOffset, otherwise stay 0.
    std::string m(vhgl::kShaderLibraryHeaderSize, '\0');
    std::memcpy(m.data() + kMagic, "LHSV", 4);
    std::memcpy(m.data() + kVersion, "7110", 4);
    m[kTarget] = static_cast<char>(s.target & 0xFF);
    m[kTarget + 1] = static_cast<char>(s.target >> 8);
    for (int i = 0; i < 4; ++i) m[kToolVersion + static_cast<std::size_t>(i)] = s.toolVersion[3 - static_cast<std::size_t>(i)];
    // No terminator is copied, as the zero fill ends the text. One of exactly
    // kInlineDescriptionSize bytes leaves no room for that and goes behind the tables.
    if (s.description.size() < kInlineDescriptionSize) {
        std::memcpy(m.data() + kInlineDescription, s.description.data(), s.description.size());
    }
    Set32(&m, kVsProfile, s.vsProfile);
    Set32(&m, kPsProfile, s.psProfile);
    Set32(&m, kPassCount, s.passCount);
    Set32(&m, kCommonMask, static_cast<std::uint32_t>(s.commonMask));
    Set32(&m, kCommonMask + 4, static_cast<std::uint32_t>(s.commonMask >> 32));
    Set32(&m, kEnvironmentCount, static_cast<std::uint32_t>(s.environments.size()));
    Set32(&m, kFeatureCount, static_cast<std::uint32_t>(s.features.size()));
    Set32(&m, kSkinningCount, static_cast<std::uint32_t>(s.skinnings.size()));
    Set32(&m, kMaterialCount, static_cast<std::uint32_t>(s.materials.size()));
    Set32(&m, kTextureCount, static_cast<std::uint32_t>(s.textures.size()));
    Set32(&m, kCodeCount, static_cast<std::uint32_t>(s.codes.size()));
    Set32(&m, kTechniqueCount, static_cast<std::uint32_t>(s.techniqueBlocks.size()));
    Set32(&m, kTechniqueBlockSize, s.techniqueBlockSize);
    Set32(&m, kVsCount, static_cast<std::uint32_t>(s.vertexPrograms.size()));
    Set32(&m, kPsCount, static_cast<std::uint32_t>(s.pixelPrograms.size()));
    Set32(&m, kAccessoryCount, static_cast<std::uint32_t>(s.accessories.size()));

    Set32(&m, kEnvironmentTable, PutTable(&m, s.environments));
    Set32(&m, kFeatureTable, PutTable(&m, s.features));
    Set32(&m, kSkinningTable, PutTable(&m, s.skinnings));
    Set32(&m, kMaterialTable, PutTable(&m, s.materials));
    Set32(&m, kTextureTable, PutTable(&m, s.textures));
    Set32(&m, kCodeTable, PutTable(&m, s.codes));
    Align4(&m);
    if (!s.techniqueBlocks.empty() && s.techniqueBlockSize != 0) {
        Set32(&m, kTechniqueBlocks, static_cast<std::uint32_t>(m.size()));
        for (const auto& block : s.techniqueBlocks) m.append(reinterpret_cast<const char*>(block.data()), block.size());
    }
    if (s.description.size() >= kInlineDescriptionSize) {
        Align4(&m);
        Set32(&m, kDescriptionOffset, static_cast<std::uint32_t>(m.size()));
        m.append(s.description);
        m.push_back('\0');
    }
    // Sampler tables, with their names after each table.
    std::vector<std::uint32_t> samplerOffsets;
    for (const ShaderSamplerTableSource& t : s.samplerTables) {
        Align4(&m);
        const std::size_t at = m.size();
        samplerOffsets.push_back(static_cast<std::uint32_t>(at));
        Put16(&m, static_cast<std::uint32_t>(t.samplers.size()));
        Put16(&m, t.extraRegisters);
        // Name positions are unknown until the 12-byte entries are out, so each entry gets a 0
        // that is patched below, or kept when the sampler has no name. With 2 samplers the first
        // stored name lands 4 + 2 * 12 = 28 bytes into the table.
        std::vector<std::size_t> nameFields;
        for (const ShaderSamplerSource& e : t.samplers) {
            Put16(&m, static_cast<std::uint16_t>(e.codeA));
            Put16(&m, static_cast<std::uint16_t>(e.codeB));
            Put16(&m, static_cast<std::uint16_t>(e.stage));
            Put16(&m, static_cast<std::uint16_t>(e.coordinateRegister));
            nameFields.push_back(m.size());
            Put32(&m, 0);
        }
        for (std::size_t i = 0; i < t.samplers.size(); ++i) {
            if (t.samplers[i].name.empty()) continue;
            Set32(&m, nameFields[i], static_cast<std::uint32_t>(m.size()));
            m.append(t.samplers[i].name);
            m.push_back('\0');
        }
    }
    Align4(&m);
    const auto passTable = static_cast<std::uint32_t>(m.size());
    if (!s.passes.empty()) Set32(&m, kPassTable, passTable);
    // Entries take 8 bytes, in source order. A program index of -1 becomes 0xFFFF, and the sampler
    // table is given by its file offset, 0 for none.
    for (const ShaderPassSource& p : s.passes) {
        Put16(&m, static_cast<std::uint16_t>(p.vertexProgram));
        Put16(&m, static_cast<std::uint16_t>(p.pixelProgram));
        Put32(&m, p.samplerTable < 0 ? 0 : samplerOffsets[static_cast<std::size_t>(p.samplerTable)]);
    }
    // Program entries; the code part holds the containers back to back, 4-byte aligned.
    std::string code;
    // Program offsets count from the start of the code part, and both calls below share that
    // buffer. Vertex programs of 10 and 6 bytes give (0, 10) and (12, 6), and the first pixel
    // program then starts at 20.
    const auto programTable = [&](const std::vector<std::string>& programs, std::size_t field) {
        if (programs.empty()) return;
        Align4(&m);
        Set32(&m, field, static_cast<std::uint32_t>(m.size()));
        for (const std::string& p : programs) {
            Align4(&code);
            Put32(&m, static_cast<std::uint32_t>(code.size()));
            Put32(&m, static_cast<std::uint32_t>(p.size()));
            code.append(p);
        }
    };
    programTable(s.vertexPrograms, kVsTable);
    programTable(s.pixelPrograms, kPsTable);
    // Accessory records, their offsets counted from the table.
    if (!s.accessories.empty()) {
        Align4(&m);
        const std::size_t table = m.size();
        Set32(&m, kAccessoryTable, static_cast<std::uint32_t>(table));
        // Room for one offset word per record, filled in as the records are placed. With 2
        // accessories the first record begins 8 bytes from the table.
        m.append(4 * s.accessories.size(), '\0');
        for (std::size_t i = 0; i < s.accessories.size(); ++i) {
            Align4(&m);
            const ShaderAccessorySource& a = s.accessories[i];
            Set32(&m, table + 4 * i, static_cast<std::uint32_t>(m.size() - table));
            Put32(&m, vhgl::HashAccessoryName(a.name.c_str()));
            Put32(&m, a.flags);
            Put32(&m, static_cast<std::uint32_t>(a.options.size()));
            for (const auto& [key, value] : a.options) {
                Put32(&m, vhgl::HashAccessoryName(key.c_str()));
                Put32(&m, static_cast<std::uint32_t>(value));
            }
            m.append(a.name);
            m.push_back('\0');
        }
    }
    // Ends the main part on a 4-byte boundary, which keeps the code part's aligned offsets aligned
    // in the file too.
    Align4(&m);
    // With both parts held to 0x7FFFFFFF bytes their sum still fits the 32-bit kTotalSize. The
    // buffers never shrink, so passing here also shows that the offsets cast to 32 bits earlier
    // lost nothing.
    if (m.size() > 0x7FFFFFFF || code.size() > 0x7FFFFFFF) {
        *error = "the library is too large";
        return false;
    }
    Set32(&m, kMainSize, static_cast<std::uint32_t>(m.size()));
    Set32(&m, kCodeSize, static_cast<std::uint32_t>(code.size()));
    Set32(&m, kTotalSize, static_cast<std::uint32_t>(m.size() + code.size()));
    *out = m + code;
    return true;
}

}  // namespace databuild
