// Writes shader library files ("LHSV", version "7110"): the header, the six variant tables, the
// techniques' default blocks, the pass table, sampler tables, accessory records and the code part
// with the programs (each one of our shader containers). The reader is engine/shader/shader_file.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/shader/shader_file.h"

namespace databuild {

struct ShaderSamplerSource {
    std::int16_t codeA = 0;
    std::int16_t codeB = 0;
    std::int16_t stage = -1;
    std::int16_t coordinateRegister = -1;
    std::string name;
};

struct ShaderSamplerTableSource {
    std::uint16_t extraRegisters = 0;
    std::vector<ShaderSamplerSource> samplers;
};

struct ShaderAccessorySource {
    std::string name;
    std::uint32_t flags = 0;
    std::vector<std::pair<std::string, std::int32_t>> options;
};

struct ShaderPassSource {
    std::int16_t vertexProgram = -1;
    std::int16_t pixelProgram = -1;
    int samplerTable = -1;  // index into samplerTables, -1 none
};

struct ShaderLibrarySource {
    std::uint16_t target = 0;
    std::string toolVersion = "5300";  // written last digit first
    std::uint32_t vsProfile = 0;
    std::uint32_t psProfile = 0;
    std::uint32_t passCount = 1;
    std::uint64_t commonMask = 0;
    std::vector<vhgl::S_SHADER_ENVIRONMENT> environments;
    std::vector<std::uint32_t> features;
    std::vector<vhgl::S_SHADER_SKINNING> skinnings;
    std::vector<vhgl::S_SHADER_MATERIAL> materials;
    std::vector<vhgl::S_SHADER_TEXTURE_LAYOUT> textures;
    std::vector<vhgl::S_SHADER_CODE> codes;
    std::uint32_t techniqueBlockSize = 0;
    std::vector<std::vector<std::uint8_t>> techniqueBlocks;  // each techniqueBlockSize bytes
    std::vector<ShaderPassSource> passes;  // every combination by the index formula
    std::vector<ShaderSamplerTableSource> samplerTables;
    std::vector<ShaderAccessorySource> accessories;
    std::string description;  // up to 31 bytes go inline, longer ones behind the tables
    std::vector<std::string> vertexPrograms;  // containers
    std::vector<std::string> pixelPrograms;
};

// The number of pass entries the index formula asks of the source's counts.
[[nodiscard]] std::size_t ShaderPassEntryCount(const ShaderLibrarySource& source);

// False (and an error) when the source does not hold together: a pass count that differs from
// the formula's, a program or sampler-table index out of range, a technique block of the wrong
// size, or a part past 4 GiB.
[[nodiscard]] bool WriteShaderLibrary(const ShaderLibrarySource& source, std::string* out, std::string* error);

}  // namespace databuild
