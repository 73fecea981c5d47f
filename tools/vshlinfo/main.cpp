// zorel_vshlinfo: prints a shader library: its profiles, common mask, variant tables, techniques,
// the programs each pass entry names with their sampler tables, and every program's constants.
// With --demo it builds the demo material library from the demo folder's source first. Exits 0
// when the library reads, 1 when it is refused or cannot be read or built, 2 for a wrong call.
//
//   zorel_vshlinfo <library file>
//   zorel_vshlinfo --demo <demo folder>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/io/input_stream.h"
#include "engine/shader/shader_file.h"
#include "engine/system/system.h"
#include "platform/gfx/shader_program.h"
#include "tools/databuild/shader_library_source.h"

namespace {

namespace gfx = platform::gfx;

constexpr const char* kUsage = "usage: zorel_vshlinfo <library file> | --demo <demo folder>\n";
constexpr std::size_t kSystemBlock = 16u << 20;

// Gives the register letter used in shader assembly: c4 is the fifth float register. Any set not
// listed falls to s.
const char* SetName(gfx::RegisterSet set) {
    switch (set) {
        case gfx::RegisterSet::Bool: return "b";
        case gfx::RegisterSet::Int4: return "i";
        case gfx::RegisterSet::Float4: return "c";
        default: return "s";
    }
}

// Serves both program tables, which share one layout. tableField is the position of the header
// word that holds the table's own offset, and bytes must be the same data that file was read from,
// since the program code is taken from it directly.
void PrintPrograms(const vhgl::CShaderFile& file, const std::string& bytes, const char* kind, std::size_t tableField,
                   std::uint32_t count) {
    const std::uint32_t main = file.MainSize();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each table entry is two 32-bit words, offset then size. For a table at 512, entry 3
        // starts at 512 + 24 = 536, with its size at 540.
        const std::uint32_t entry = file.Word(tableField) + 8 * i;
        const std::uint32_t offset = file.Word(entry);
        const std::uint32_t size = file.Word(entry + 4);
        gfx::ShaderProgram program;
        // Program offsets count from the end of the main part, not from the start of the file:
        // with a main size of 4096, offset 256 is byte 4352. A program that cannot be parsed gets
        // its own line and the loop goes on, so the exit code is unaffected.
        if (!gfx::ReadShaderProgram(bytes.data() + main + offset, size, &program)) {
            std::printf("%s %u: %u bytes, not a program container\n", kind, i, size);
            continue;
        }
        std::printf("%s %u: %u bytes, model %u.%u:", kind, i, size, program.modelMajor, program.modelMinor);
        for (const gfx::ShaderConstant& c : program.constants) {
            std::printf(" %s=%s%u", c.name.c_str(), SetName(c.registerSet), c.registerIndex);
            // The count is added only for constants spanning several registers: a float constant
            // at index 4 with count 3 prints as c4+3 and covers c4 to c6.
            if (c.registerCount > 1) std::printf("+%u", c.registerCount);
        }
        std::printf("\n");
    }
}

int Print(const std::string& bytes) {
    vhgl::CByteArrayInputStream stream;
    // The length check must come before the narrowing cast, or a string over 4 GiB would be opened
    // with a wrapped length.
    if (bytes.size() > 0xFFFFFFFFu || !stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) return 1;
    vhgl::CShaderFile* file = vhgl::ReadShaderLibraryFile(&stream, nullptr);
    if (file == nullptr) {
        std::printf("not a shader library, or a damaged one\n");
        return 1;
    }
    std::printf("profiles vs %u ps 0x%x, %u passes, common mask 0x%016" PRIx64 "\n", file->Word(vhgl::vshl::kVsProfile),
                file->Word(vhgl::vshl::kPsProfile), file->PassCount(), file->CommonMask());
    // The position of each label is the dimension number passed to DimensionCount, so the order
    // here must follow the library's numbering, and the bound 7 in the loops must match the number
    // of labels.
    static constexpr const char* kDimensions[] = {"environments", "features", "skinnings", "materials",
                                                  "texture layouts", "codes", "techniques"};
    for (std::uint32_t d = 0; d < 7; ++d) std::printf("%s %u\n", kDimensions[d], file->DimensionCount(d));
    for (std::uint32_t i = 0; i < file->DimensionCount(vhgl::kDimensionEnvironment); ++i) {
        const vhgl::S_SHADER_ENVIRONMENT e = file->Environment(i);
        std::printf("environment %u: lights %u %u %u %u main %u fog %u mode %u\n", i, e.lights[0], e.lights[1],
                    e.lights[2], e.lights[3], e.mainLightGroup, e.fogKind, e.fogMode);
    }
    std::uint32_t combinations = 1;
    // An empty dimension counts as 1 so that it does not turn the product into 0. Counts of 2, 3,
    // 1, 4, 0, 1 and 2 give 48 combinations; with 2 passes, 96 entries are reported.
    for (std::uint32_t d = 0; d < 7; ++d) combinations *= file->DimensionCount(d) == 0 ? 1 : file->DimensionCount(d);
    std::printf("pass entries %u\n", combinations * file->PassCount());
    PrintPrograms(*file, bytes, "vertex program", vhgl::vshl::kVsTable, file->VsCount());
    PrintPrograms(*file, bytes, "pixel program", vhgl::vshl::kPsTable, file->PsCount());
    std::printf("accessories %u\n", file->AccessoryCount());
    // PrintPrograms only borrows the file, so it is released here, after the last query.
    file->Release();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::string(argv[1]) == "--demo")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string bytes;
    if (argc == 3) {
        std::string error;
        // The demo library is built in memory before the engine system exists, and a failure
        // leaves with the builder's message on stderr.
        if (!databuild::BuildDemoMaterialLibrary(argv[2], &bytes, &error)) {
            std::fprintf(stderr, "zorel_vshlinfo: %s\n", error.c_str());
            return 1;
        }
    } else {
        // Binary mode keeps the bytes unchanged on platforms that translate line endings; the
        // offsets used in PrintPrograms depend on that.
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "zorel_vshlinfo: cannot read %s\n", argv[1]);
            return 1;
        }
        std::ostringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    void* block = std::aligned_alloc(64, kSystemBlock);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = block != nullptr ? vhgl::CreateSystem(block, kSystemBlock, &params) : nullptr;
    if (system == nullptr) return 1;
    const int result = Print(bytes);
    // The system lives in block, so it is released before the block is freed. Swapping these two
    // lines would make Release run on freed memory.
    system->Release();
    std::free(block);
    return result;
}
