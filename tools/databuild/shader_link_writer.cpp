/*
 * Builds archive entries out of shader libraries. An entry function checks its argument count, has
 * BuildNamedLibraries turn the names into library bytes in argument order, and either packs them
 * with WriteShaderLink or, for a single library, hands them over bare. Errors travel up through
 * the shared error string, and the output bytes are left alone when a step fails.
 */
#include "tools/databuild/shader_link_writer.h"

#include <cstdint>
#include <map>

#include "tools/databuild/shader_library_source.h"

namespace databuild {

namespace {

void PutWord(std::string* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

constexpr std::size_t kStageShaderLibraries = 18;
constexpr std::size_t kShadowShaderLibraries = 6;
constexpr std::size_t kUnitShaderLibraries = 18;

// Each named library source of demo/shaders/, a library named twice built once.
bool BuildNamedLibraries(const std::string& demoFolder, const std::vector<std::string>& names,
                         std::vector<std::string>* libraries, std::string* error) {
    // The cache lasts for one call. It saves the second build, not the space: a repeated name gets
    // its own copy in libraries, so positions keep matching the arguments.
    std::map<std::string, std::string> built;
    for (const std::string& name : names) {
        auto it = built.find(name);
        if (it == built.end()) {
            std::string library;
            if (!BuildDemoShaderLibrary(demoFolder, name + ".txt", &library, error)) {
                *error = name + ": " + *error;
                return false;
            }
            it = built.emplace(name, std::move(library)).first;
        }
        libraries->push_back(it->second);
    }
    return true;
}

}  // namespace

std::string WriteShaderLink(const std::vector<std::string>& libraries) {
    std::string out;
    PutWord(&out, static_cast<std::uint32_t>(libraries.size()));
    // The first library starts behind the count and the pairs, at 4 + 8 * 18 = 148 for 18
    // libraries. From there offsets rise by the sizes alone, with no padding, which has to match
    // the plain appending below. Libraries of 100 and 40 bytes get offsets 20 and 120.
    std::uint32_t offset = static_cast<std::uint32_t>(4 + 8 * libraries.size());
    for (const std::string& library : libraries) {
        PutWord(&out, offset);
        PutWord(&out, static_cast<std::uint32_t>(library.size()));
        offset += static_cast<std::uint32_t>(library.size());
    }
    for (const std::string& library : libraries) out += library;
    return out;
}

bool BuildStageShadersEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    // WriteShaderLink takes whatever number of libraries it is given, so the fixed count is
    // enforced here. On a mismatch the error is the usage line.
    if (args.size() != kStageShaderLibraries) {
        *error = "stage_shaders <library source> x 18";
        return false;
    }
    std::vector<std::string> libraries;
    if (!BuildNamedLibraries(demoFolder, args, &libraries, error)) return false;
    *bytes = WriteShaderLink(libraries);
    return true;
}

bool BuildShadowShadersEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                             std::string* error) {
    if (args.size() != kShadowShaderLibraries) {
        *error = "shadow_shaders <library source> x 6";
        return false;
    }
    std::vector<std::string> libraries;
    if (!BuildNamedLibraries(demoFolder, args, &libraries, error)) return false;
    *bytes = WriteShaderLink(libraries);
    return true;
}

bool BuildUnitShadersEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    if (args.size() != kUnitShaderLibraries) {
        *error = "unit_shaders <library source> x 18";
        return false;
    }
    std::vector<std::string> libraries;
    if (!BuildNamedLibraries(demoFolder, args, &libraries, error)) return false;
    *bytes = WriteShaderLink(libraries);
    return true;
}

bool BuildShaderLibraryEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                             std::string* error) {
    if (args.size() != 1) {
        *error = "shader_library <library source>";
        return false;
    }
    // One name gives one library, which is why front() below is valid. Its bytes go out without a
    // count or offsets before them.
    std::vector<std::string> libraries;
    if (!BuildNamedLibraries(demoFolder, args, &libraries, error)) return false;
    *bytes = std::move(libraries.front());
    return true;
}

}  // namespace databuild
