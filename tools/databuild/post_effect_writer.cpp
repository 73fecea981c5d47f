// The post-effect shader file writer.
#include "tools/databuild/post_effect_writer.h"

#include <cstring>
#include <map>

#include "engine/shader/post_effect_shader.h"
#include "engine/shader/shader_hash.h"

namespace databuild {

namespace {

// Copies the object's bytes exactly as they lie in memory, so a record struct's member order,
// padding and byte order become the file's own layout.
void Put(std::string* out, const void* data, std::size_t n) { out->append(static_cast<const char*>(data), n); }
template <class T>
void PutValue(std::string* out, T value) {
    // The width written is that of the deduced T, so callers cast sizes to a 32-bit type first;
    // passing a bare size() would write eight bytes on a 64-bit build.
    Put(out, &value, sizeof value);
}
// Overwrites bytes that already exist and never grows the string: at + 4 must lie within it, which
// is why the header is allotted in full before the first patch.
void Patch32(std::string* out, std::size_t at, std::uint32_t value) { std::memcpy(out->data() + at, &value, 4); }
void Patch16(std::string* out, std::size_t at, std::uint16_t value) { std::memcpy(out->data() + at, &value, 2); }

// The string area: every distinct text once; offset of "" is the area's size marker when absent.
class Strings {
public:
    // Returns the offset of text in the area and appends it with a closing zero only the first
    // time. Adding "abc", "" and "abc" again gives 0, 4 and 0, with five bytes in the area: the
    // empty text is stored like the others, as a lone zero.
    std::uint32_t Add(const std::string& text) {
        auto it = offsets_.find(text);
        if (it != offsets_.end()) return it->second;
        const auto at = static_cast<std::uint32_t>(area_.size());
        area_ += text;
        area_.push_back('\0');
        offsets_.emplace(text, at);
        return at;
    }
    [[nodiscard]] const std::string& Area() const { return area_; }

private:
    std::string area_;
    // Maps each text to the offset of its first byte in area_; the two members grow together in
    // Add.
    std::map<std::string, std::uint32_t> offsets_;
};

bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

// An explicit size wins over the type. Otherwise the element size is multiplied by the count,
// where a count of 0, meaning not an array, stands for one element. Both the default values and
// the parameter records take their size from here, so they agree.
std::uint32_t ParamSize(const PostEffectParamSource& p) {
    if (p.size != 0) return p.size;
    return vhgl::PeTypeElementSize(p.type) * (p.elementCount == 0 ? 1u : p.elementCount);
}

}  // namespace

// Builds the whole table block in memory, checking indices as it goes, and touches *out only after
// the last check has passed; a failed call leaves the caller's string as it was. The order of the
// appends is the file layout, so a table cannot be moved here without the reader changing too.
bool WritePostEffect(const PostEffectSource& source, bool old, std::string* out, std::string* error) {
    using namespace vhgl;
    const std::size_t P = source.params.size(), X = source.textures.size(), S = source.samplers.size(),
                      T = source.techniques.size(), R = source.targets.size(), D = source.descriptions.size();
    std::size_t N = 0;
    for (const auto& t : source.techniques) {
        // The usage masks hold one bit per pass: one 32-bit word in the old version, three words,
        // or 96 bits, in the other.
        if (t.passes.size() > (old ? 32u : 96u)) return Fail(error, "too many passes in technique " + t.name);
        N += t.passes.size();
    }
    // The counts go into 16-bit header fields. The limit also keeps the largest index at 65534, so
    // a real index never equals the 0xFFFF that marks "none" in the records.
    if (P > 0xFFFF || X > 0xFFFF || S > 0xFFFF || T > 0xFFFF || R > 0xFFFF || D > 0xFFFF || N > 0xFFFF) {
        return Fail(error, "a table holds more than 65535 records");
    }
    Strings strings;
    // Names first so the area is complete before the tables are laid out.
    for (const auto& p : source.params) {
        strings.Add(p.name);
        strings.Add(p.semantic);
    }
    for (const auto& t : source.textures) {
        strings.Add(t.name);
        strings.Add(t.semantic);
    }
    for (const auto& s : source.samplers) strings.Add(s.name);
    for (const auto& t : source.techniques) strings.Add(t.name);
    for (const auto& d : source.descriptions) strings.Add(d.typeName);
    std::string block = strings.Area();
    // Zeros after the last name keep the tables behind the area on 4-byte boundaries.
    block.resize((block.size() + 3) & ~std::size_t{3}, '\0');
    // From here on Add serves only to look up offsets. The loops above registered each text that
    // the records name; one left out there would get an offset past the strings already copied
    // into block.
    Strings lookup = strings;
    const auto stringSize = static_cast<std::uint32_t>(block.size());

    std::string defaults;
    std::vector<std::uint32_t> defaultAt;
    for (const auto& p : source.params) {
        const std::uint32_t size = ParamSize(p);
        // Must come before the copy below, which writes into a buffer of exactly size bytes.
        if (p.defaultValue.size() > size) return Fail(error, "default value larger than parameter " + p.name);
        defaultAt.push_back(static_cast<std::uint32_t>(defaults.size()));
        std::string value(size, '\0');
        // An empty vector may give a null data pointer, which memcpy must not receive even for
        // zero bytes.
        if (!p.defaultValue.empty()) std::memcpy(value.data(), p.defaultValue.data(), p.defaultValue.size());
        defaults += value;
    }
    for (std::size_t i = 0; i < P; ++i) {
        const auto& p = source.params[i];
        S_PE_PARAM_RECORD r{};
        r.name = lookup.Add(p.name);
        r.semantic = lookup.Add(p.semantic);
        r.nameHash = HashName(p.name.c_str());
        // A hash of 0 stands for no semantic, so the empty text is not hashed.
        r.semanticHash = p.semantic.empty() ? 0 : HashName(p.semantic.c_str());
        r.type = p.type;
        r.elementCount = p.elementCount;
        r.exposed = p.exposed ? 1 : 0;
        r.annotation = -1;
        r.size = ParamSize(p);
        // Relative to the start of the default values, not to the block or the file. Parameters of
        // 16, 4 and 64 bytes get 0, 16 and 20.
        r.defaultOffset = defaultAt[i];
        Put(&block, &r, sizeof r);
    }
    block += defaults;
    for (const auto& t : source.textures) {
        // Only the upper end is checked, since a negative target means none and becomes 0xFFFF
        // below.
        if (t.target >= static_cast<int>(R)) return Fail(error, "texture " + t.name + " names a missing target");
        S_PE_TEXTURE_RECORD r{};
        r.name = lookup.Add(t.name);
        r.semantic = lookup.Add(t.semantic);
        r.nameHash = HashName(t.name.c_str());
        r.semanticHash = t.semantic.empty() ? 0 : HashName(t.semantic.c_str());
        r.kind = t.kind;
        r.target = t.target < 0 ? 0xFFFF : static_cast<std::uint16_t>(t.target);
        Put(&block, &r, sizeof r);
    }
    for (const auto& t : source.targets) {
        S_PE_TARGET_DESC r{};
        r.format = t.format;
        r.width = t.width;
        r.height = t.height;
        r.widthScale = t.widthScale;
        r.heightScale = t.heightScale;
        r.renderTarget = t.renderTarget;
        r.plain = t.plain;
        r.linear = t.linear;
        Put(&block, &r, sizeof r);
    }
    for (const auto& s : source.samplers) {
        // A sampler takes 20 bytes here, its name offset and 16 zero bytes. Its texture, filters
        // and address modes go into a separate table after this one, in the same order.
        PutValue(&block, lookup.Add(s.name));
        block.append(16, '\0');
    }
    for (const auto& s : source.samplers) {
        if (s.texture >= X) return Fail(error, "sampler " + s.name + " reads a missing texture");
        const S_PE_SAMPLER_STATE r{s.texture, s.minFilter, s.magFilter, s.addressU, s.addressV};
        Put(&block, &r, sizeof r);
    }
    // Index of the technique's first pass in the flat pass table, which is written later in the
    // same technique order. Techniques with 2, 3 and 1 passes start at 0, 2 and 5.
    std::uint32_t first = 0;
    for (const auto& t : source.techniques) {
        S_PE_TECHNIQUE_RECORD r{};
        r.name = lookup.Add(t.name);
        r.firstPass = static_cast<std::uint16_t>(first);
        r.passCount = static_cast<std::uint16_t>(t.passes.size());
        Put(&block, &r, sizeof r);
        first += static_cast<std::uint32_t>(t.passes.size());
    }
    // Usage masks, technique-major: bit j of an entry is pass j of the technique.
    auto masks = [&](std::size_t count, bool samplers) {
        for (const auto& t : source.techniques) {
            for (std::size_t k = 0; k < count; ++k) {
                // Three words cover 96 passes: pass 35 sets bit 3 of words[1], as 35 / 32 is 1 and
                // 35 % 32 is 3.
                std::uint32_t words[3] = {0, 0, 0};
                for (std::size_t j = 0; j < t.passes.size(); ++j) {
                    const auto& used = samplers ? t.passes[j].samplers : t.passes[j].params;
                    for (std::uint32_t u : used) {
                        // An index listed twice in a pass sets the same bit again and changes
                        // nothing. An index that is out of range matches no k and would vanish
                        // silently, hence the checks that run before the masks are built.
                        if (u == k) words[j / 32] |= 1u << (j % 32);
                    }
                }
                block.append(4, '\0');
                // The old version writes the first word alone. Nothing is lost by that, because
                // its techniques were held to 32 passes above. With the four zero bytes an entry
                // takes 8 or 16 bytes.
                for (int w = 0; w < (old ? 1 : 3); ++w) PutValue(&block, words[w]);
            }
        }
    };
    for (const auto& t : source.techniques) {
        for (const auto& pass : t.passes) {
            for (std::uint32_t u : pass.params) {
                if (u >= P) return Fail(error, "a pass of " + t.name + " uses a missing parameter");
            }
            for (std::uint32_t u : pass.samplers) {
                if (u >= S) return Fail(error, "a pass of " + t.name + " uses a missing sampler");
            }
            if (pass.link >= static_cast<int>(D)) return Fail(error, "a pass of " + t.name + " links past the descriptions");
        }
    }
    masks(P, false);
    masks(S, true);
    for (const auto& t : source.techniques) {
        for (const auto& pass : t.passes) {
            S_PE_PASS_RECORD r{};
            r.vertexShader = pass.vertexProgram;
            r.pixelShader = pass.pixelProgram;
            r.link = pass.link < 0 ? 0xFFFF : static_cast<std::uint16_t>(pass.link);
            Put(&block, &r, sizeof r);
        }
    }
    for (const auto& d : source.descriptions) {
        if (d.targetKey >= static_cast<int>(X) || d.sourceKey >= static_cast<int>(X)) {
            return Fail(error, "a pass description names a missing texture");
        }
        if (d.offsetsParam >= static_cast<int>(P)) return Fail(error, "a pass description names a missing parameter");
        // Uses the computed size, so a parameter with size 0 is measured by its type and element
        // count.
        if (d.offsetsParam >= 0 && ParamSize(source.params[static_cast<std::size_t>(d.offsetsParam)]) >
                                       kPostEffectMaxOffsetsBytes) {
            return Fail(error, "an offsets parameter above 256 bytes");
        }
        S_PE_PASS_DESC r{};
        r.typeName = lookup.Add(d.typeName);
        for (int k = 0; k < 4; ++k) r.arguments[k] = d.arguments[k];
        r.targetKey = d.targetKey < 0 ? 0xFFFF : static_cast<std::uint16_t>(d.targetKey);
        r.sourceKey = static_cast<std::int16_t>(d.sourceKey < 0 ? -1 : d.sourceKey);
        r.clearColor = d.clearColor;
        r.clear = d.clear ? 1 : 0;
        r.clearOnce = d.clearOnce ? 1 : 0;
        r.destInsetX = d.destInset[0];
        r.destInsetY = d.destInset[1];
        r.sourceInsetX = d.sourceInset[0];
        r.sourceInsetY = d.sourceInset[1];
        // This field is 32 bits wide and has its own "none" value, unlike the 16-bit keys above.
        r.offsetsParam = d.offsetsParam < 0 ? kPostEffectNone : static_cast<std::uint32_t>(d.offsetsParam);
        for (int k = 0; k < 4; ++k) r.options[k] = d.options[k];
        Put(&block, &r, sizeof r);
    }
    // One state per pass, in the order of the pass records, so a single index serves both tables
    // and the header gives N for both counts.
    for (const auto& t : source.techniques) {
        for (const auto& pass : t.passes) {
            const S_PE_PASS_STATE r{pass.alphaBlend, pass.alphaTest, pass.alphaRef, 0, pass.blendWord, pass.alphaFunc};
            Put(&block, &r, sizeof r);
        }
    }
    // The longest single code in bytes, pixel or vertex, without the size fields that precede it
    // in the file; 0 when there are no codes.
    std::uint32_t largest = 0;
    for (const auto& code : source.pixelCodes) largest = std::max(largest, static_cast<std::uint32_t>(code.size()));
    for (const auto& code : source.vertexCodes) largest = std::max(largest, static_cast<std::uint32_t>(code.code.size()));

    // The header starts as zeros, so bytes that no patch below covers are written as 0.
    out->assign(kPostEffectHeaderSize, '\0');
    Patch32(out, vps::kMagic, kPostEffectMagic);
    Patch32(out, vps::kVersion, old ? kPostEffectVersionOld : kPostEffectVersion);
    Patch32(out, vps::kHeaderSize, kPostEffectHeaderSize);
    Patch16(out, vps::kParamCount, static_cast<std::uint16_t>(P));
    Patch16(out, vps::kTextureCount, static_cast<std::uint16_t>(X));
    Patch16(out, vps::kSamplerCount, static_cast<std::uint16_t>(S));
    Patch16(out, vps::kPassCount, static_cast<std::uint16_t>(N));
    Patch16(out, vps::kTechniqueCount, static_cast<std::uint16_t>(T));
    Patch16(out, vps::kTargetCount, static_cast<std::uint16_t>(R));
    Patch16(out, vps::kDescriptionCount, static_cast<std::uint16_t>(D));
    Patch16(out, vps::kStateCount, static_cast<std::uint16_t>(N));
    Patch32(out, vps::kVertexCount, static_cast<std::uint32_t>(source.vertexCodes.size()));
    Patch32(out, vps::kPixelCount, static_cast<std::uint32_t>(source.pixelCodes.size()));
    // Counted from the start of the file, this is also where the first code record begins.
    Patch32(out, vps::kEndOfTables, static_cast<std::uint32_t>(kPostEffectHeaderSize + block.size()));
    Patch32(out, vps::kStringSize, stringSize);
    Patch32(out, vps::kDefaultSize, static_cast<std::uint32_t>(defaults.size()));
    Patch32(out, vps::kLargestCode, largest);
    *out += block;
    for (const auto& code : source.pixelCodes) {
        PutValue(out, static_cast<std::uint32_t>(code.size()));
        *out += code;
    }
    // Vertex codes follow all the pixel codes, and each carries its profile and kind ahead of its
    // size, where a pixel code has the size alone.
    for (const auto& code : source.vertexCodes) {
        PutValue(out, code.profile);
        PutValue(out, code.kind);
        PutValue(out, static_cast<std::uint32_t>(code.code.size()));
        *out += code.code;
    }
    return true;
}

}  // namespace databuild
