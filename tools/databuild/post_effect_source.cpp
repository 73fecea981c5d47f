// The post-effect source form.
#include "tools/databuild/post_effect_source.h"

#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "engine/shader/post_effect_vertex_shader.h"
#include "platform/file.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_program_writer.h"

namespace databuild {

namespace gfx = platform::gfx;

namespace {

// Drops empty pieces, so runs of the separator count as one. This lets a source line pad its
// columns with spaces, and means that a value list such as "1,,2" has two entries, not three.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; std::getline(in, w, by);) {
        if (!w.empty()) out.push_back(w);
    }
    return out;
}

// The whole word must be consumed: "1.5" passes, "1.5x" and an empty word fail. The value is
// stored even on failure, so callers must look at the result first.
bool Float(const std::string& w, float* v) {
    char* end = nullptr;
    *v = std::strtof(w.c_str(), &end);
    return !w.empty() && end != nullptr && *end == '\0';
}

// Follows the same whole-word rule as Float. Base 16 is used for colours and blend words, where
// strtoll also accepts a leading 0x.
bool Integer(const std::string& w, long long* v, int base = 10) {
    char* end = nullptr;
    *v = std::strtoll(w.c_str(), &end, base);
    return !w.empty() && end != nullptr && *end == '\0';
}

// "clamp" has no test of its own: it shares the code 1 with every word not listed here, so an
// unknown mode is not reported.
std::uint32_t AddressCode(const std::string& w) {
    if (w == "wrap") return 0;
    if (w == "mirror") return 2;
    if (w == "border") return 3;
    return 1;
}

// Turns the split lines into entries of one PostEffectSource. Each handler appends to a list in
// the source and records the new entry's index under its name, so later lines can refer to it. A
// name therefore has to be declared above the line that uses it. Each kind has its own map, so a
// pixel program and a vertex program may share a name. The struct is filled by position in
// ParsePostEffectSource, so the order of its fields matters.
struct Parser {
    PostEffectSource* source;
    std::string folder;
    std::map<std::string, std::uint32_t> params, targets, textures, samplers, pixels, vertices;
    bool check = false;

    // On a miss the index is left as it was and the error names the missing entry, so callers
    // simply pass the failure on.
    bool Find(const std::map<std::string, std::uint32_t>& names, const std::string& name, std::uint32_t* index,
              std::string* error) const {
        auto it = names.find(name);
        if (it == names.end()) {
            *error = "nothing named " + name;
            return false;
        }
        *index = it->second;
        return true;
    }

    bool Read(const std::string& name, std::string* text, std::string* error) const {
        const std::string path = platform::JoinPath(folder, name);
        if (platform::ReadWholeFile(path, *text)) return true;
        *error = "cannot read " + path;
        return false;
    }

    // The optional compile check comes before the writing, and leaves its own reason in error. The
    // writer gives only success or failure, hence the fixed message.
    bool Program(const gfx::ShaderProgram& program, std::string* bytes, std::string* error) const {
        if (check && !CheckShaderProgram(program, error)) return false;
        if (WriteShaderProgram(program, bytes)) return true;
        *error = "a program cannot be written";
        return false;
    }

    // param NAME SEMANTIC|- TYPE COUNT exposed|hidden [size=N] [= values]
    bool Param(const std::vector<std::string>& w, std::string* error) {
        if (w.size() < 6) {
            *error = "param NAME SEMANTIC TYPE COUNT exposed|hidden [size=N] [= values]";
            return false;
        }
        PostEffectParamSource p;
        p.name = w[1];
        p.semantic = w[2] == "-" ? "" : w[2];
        long long type = 0;
        long long count = 0;
        // The size test above has already made sure that words 3 and 4 exist. The count must fit
        // the 8-bit elementCount below, hence the limit of 255.
        if (!Integer(w[3], &type) || type < 0 || type > 83 || !Integer(w[4], &count) || count < 0 || count > 255) {
            *error = "bad type or count for " + p.name;
            return false;
        }
        p.type = static_cast<std::uint32_t>(type);
        p.elementCount = static_cast<std::uint8_t>(count);
        // Any word other than "exposed" counts as hidden, without an error.
        p.exposed = w[5] == "exposed";
        // From here on the words are optional, and i marks the next one not yet used. A size is
        // recognised by its prefix; without it p.size keeps its default and the same word is tried
        // as the "=".
        std::size_t i = 6;
        if (i < w.size() && w[i].rfind("size=", 0) == 0) {
            long long size = 0;
            if (!Integer(w[i].substr(5), &size) || size <= 0 || size > 4096) {
                *error = "bad size for " + p.name;
                return false;
            }
            p.size = static_cast<std::uint32_t>(size);
            ++i;
        }
        if (i < w.size()) {
            if (w[i] != "=") {
                *error = "values follow '='";
                return false;
            }
            // The first step skips the "=" itself, which must stand as a word of its own: "= 1 2"
            // is read, "=1 2" is refused.
            for (++i; i < w.size(); ++i) {
                float f = 0.0f;
                long long n = 0;
                std::uint8_t bytes[4];
                // Types from 42 up take a whole number as a 32-bit integer, and lower types take
                // each value as a float. So "1" is stored as 0x00000001 for type 42 and as
                // 0x3F800000 for type 41. A word such as "0.5" is no integer and falls through to
                // the float branch for any type.
                if (p.type >= 42 && Integer(w[i], &n)) {
                    const auto v = static_cast<std::int32_t>(n);
                    std::memcpy(bytes, &v, 4);
                } else if (Float(w[i], &f)) {
                    std::memcpy(bytes, &f, 4);
                } else {
                    *error = "bad value " + w[i];
                    return false;
                }
                p.defaultValue.insert(p.defaultValue.end(), bytes, bytes + 4);
            }
        }
        // The index is the list's size before the push, so the name must be recorded first.
        // emplace keeps an existing entry: if a name is declared twice, both parameters are stored
        // but the name still means the first.
        params.emplace(p.name, static_cast<std::uint32_t>(source->params.size()));
        source->params.push_back(p);
        return true;
    }

    // target NAME FORMAT WIDTH HEIGHT WSCALE HSCALE [plain] [cpu] [srgb]
    bool Target(const std::vector<std::string>& w, std::string* error) {
        long long format = 0, width = 0, height = 0;
        PostEffectTargetSource t;
        // The count is tested first, so the words after it are indexed only when present. The two
        // scales go straight into the target.
        if (w.size() < 7 || !Integer(w[2], &format) || !Integer(w[3], &width) || !Integer(w[4], &height) ||
            !Float(w[5], &t.widthScale) || !Float(w[6], &t.heightScale)) {
            *error = "target NAME FORMAT WIDTH HEIGHT WSCALE HSCALE [cpu] [plain] [srgb]";
            return false;
        }
        t.format = static_cast<std::uint32_t>(format);
        t.width = static_cast<std::int32_t>(width);
        t.height = static_cast<std::int32_t>(height);
        // The flags may come in any order, and words other than these three are passed over. Each
        // flag only moves a field away from the default set in PostEffectTargetSource.
        for (std::size_t i = 7; i < w.size(); ++i) {
            if (w[i] == "cpu") t.renderTarget = 0;
            else if (w[i] == "plain") t.plain = 1;
            else if (w[i] == "srgb") t.linear = 0;
        }
        targets.emplace(w[1], static_cast<std::uint32_t>(source->targets.size()));
        source->targets.push_back(t);
        return true;
    }

    // texture NAME SEMANTIC|- KIND TARGET|-
    bool Texture(const std::vector<std::string>& w, std::string* error) {
        long long kind = 0;
        if (w.size() != 5 || !Integer(w[3], &kind) || kind < 0 || kind > 5) {
            *error = "texture NAME SEMANTIC KIND TARGET";
            return false;
        }
        PostEffectTextureSource t;
        t.name = w[1];
        t.semantic = w[2] == "-" ? "" : w[2];
        t.kind = static_cast<std::uint32_t>(kind);
        // With "-" the texture keeps its default target value; otherwise it holds the index of a
        // target declared earlier.
        if (w[4] != "-") {
            std::uint32_t target = 0;
            if (!Find(targets, w[4], &target, error)) return false;
            t.target = static_cast<int>(target);
        }
        textures.emplace(t.name, static_cast<std::uint32_t>(source->textures.size()));
        source->textures.push_back(t);
        return true;
    }

    // sampler NAME TEXTURE [point|linear] [wrap|clamp|mirror|border]
    bool Sampler(const std::vector<std::string>& w, std::string* error) {
        if (w.size() < 3) {
            *error = "sampler NAME TEXTURE [point|linear] [wrap|clamp|mirror|border]";
            return false;
        }
        PostEffectSamplerSource s;
        s.name = w[1];
        if (!Find(textures, w[2], &s.texture, error)) return false;
        // One word sets both filters, and one word sets both address directions. "point" gives 0
        // and anything else gives 1; when a word is left out, the struct's defaults stay.
        if (w.size() > 3) s.minFilter = s.magFilter = w[3] == "point" ? 0u : 1u;
        if (w.size() > 4) s.addressU = s.addressV = AddressCode(w[4]);
        // Passes name a sampler by its name, or by NAME@TEXTURE where names repeat.
        samplers.emplace(s.name, static_cast<std::uint32_t>(source->samplers.size()));
        // With two samplers called "s" on textures "a" and "b", plain "s" finds the first, while
        // "s@b" finds the second. The plain name alone could not reach it, since emplace does not
        // overwrite.
        samplers.emplace(s.name + "@" + w[2], static_cast<std::uint32_t>(source->samplers.size()));
        source->samplers.push_back(s);
        return true;
    }

    // pixel NAME FILE
    bool Pixel(const std::vector<std::string>& w, std::string* error) {
        std::string text;
        gfx::ShaderProgram program;
        std::string bytes;
        if (w.size() != 3) {
            *error = "pixel NAME FILE";
            return false;
        }
        // The steps run in order and stop at the first failure, whose reason is already in error.
        // Nothing is added to the source until the program has been read, built and written.
        if (!Read(w[2], &text, error) || !MakeLibraryProgram(text, gfx::ShaderStage::Pixel, {}, &program, error) ||
            !Program(program, &bytes, error)) {
            return false;
        }
        pixels.emplace(w[1], static_cast<std::uint32_t>(source->pixelCodes.size()));
        source->pixelCodes.push_back(bytes);
        return true;
    }

    // vertex NAME PROFILE KIND|user FILE
    bool Vertex(const std::vector<std::string>& w, std::string* error) {
        long long profile = 0;
        long long kind = 0;
        if (w.size() != 5 || !Integer(w[2], &profile) || profile < 0 || profile > 4) {
            *error = "vertex NAME PROFILE KIND FILE";
            return false;
        }
        // The word "user" stands for the kind that lies outside the numbered range. A numeric kind
        // is only parsed here; its range is tested in MakePostEffectVertexProgram.
        if (w[3] == "user") {
            kind = vhgl::kPostEffectUserKind;
        } else if (!Integer(w[3], &kind)) {
            *error = "bad kind " + w[3];
            return false;
        }
        std::string text;
        gfx::ShaderProgram program;
        PostEffectVertexCode code;
        if (!Read(w[4], &text, error) ||
            !MakePostEffectVertexProgram(text, static_cast<std::int32_t>(kind), &program, error) ||
            !Program(program, &code.code, error)) {
            return false;
        }
        code.profile = static_cast<std::int32_t>(profile);
        code.kind = static_cast<std::int32_t>(kind);
        vertices.emplace(w[1], static_cast<std::uint32_t>(source->vertexCodes.size()));
        source->vertexCodes.push_back(code);
        return true;
    }

    // An argument: a number or @TEXTURE (its key).
    bool Argument(const std::string& w, float* value, std::string* error) const {
        // A texture is passed as its index in the source's list, turned into a float: the third
        // texture declared gives 2.0.
        if (!w.empty() && w[0] == '@') {
            std::uint32_t key = 0;
            if (!Find(textures, w.substr(1), &key, error)) return false;
            *value = static_cast<float>(key);
            return true;
        }
        if (Float(w, value)) return true;
        *error = "bad argument " + w;
        return false;
    }

    // pass VERTEX PIXEL key=value ...: each pass has its own description.
    bool Pass(const std::vector<std::string>& w, std::string* error) {
        // A pass is added to the last technique opened, so one must exist before back() is used at
        // the end.
        if (source->techniques.empty() || w.size() < 3) {
            *error = "pass VERTEX PIXEL [key=value ...] inside a technique";
            return false;
        }
        PostEffectPassSource pass;
        PostEffectDescriptionSource d;
        if (!Find(vertices, w[1], &pass.vertexProgram, error) || !Find(pixels, w[2], &pass.pixelProgram, error)) {
            return false;
        }
        for (std::size_t i = 3; i < w.size(); ++i) {
            // A word without "=" becomes the key in full, with an empty value. That is how "once"
            // can stand alone.
            const std::size_t eq = w[i].find('=');
            const std::string key = w[i].substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
            const std::vector<std::string> list = Split(value, ',');
            std::uint32_t index = 0;
            if (key == "functor") {
                d.typeName = value;
            } else if (key == "args") {
                // Only the first four entries are used; further ones are ignored, and missing ones
                // leave the defaults in place.
                for (std::size_t k = 0; k < list.size() && k < 4; ++k) {
                    if (!Argument(list[k], &d.arguments[k], error)) return false;
                }
            } else if (key == "target" || key == "source") {
                // Both keys name a texture line, not a target line, even for "target". The render
                // target is reached through the texture's own target field.
                if (!Find(textures, value, &index, error)) return false;
                (key == "target" ? d.targetKey : d.sourceKey) = static_cast<int>(index);
            } else if (key == "clear") {
                long long color = 0;
                if (!Integer(value, &color, 16)) {
                    *error = "bad clear colour " + value;
                    return false;
                }
                // "clear" supplies the colour and switches clearing on, whereas "once" sets only
                // its own flag.
                d.clear = true;
                d.clearColor = static_cast<std::uint32_t>(color);
            } else if (key == "once") {
                d.clearOnce = true;
            } else if (key == "dinset" || key == "sinset") {
                std::int16_t* inset = key == "dinset" ? d.destInset : d.sourceInset;
                // The first number goes to inset[0] and the second to inset[1]. A single number
                // changes only the first.
                for (std::size_t k = 0; k < list.size() && k < 2; ++k) {
                    long long n = 0;
                    if (!Integer(list[k], &n)) {
                        *error = "bad inset " + value;
                        return false;
                    }
                    inset[k] = static_cast<std::int16_t>(n);
                }
            } else if (key == "offsets") {
                if (!Find(params, value, &index, error)) return false;
                d.offsetsParam = static_cast<int>(index);
            } else if (key == "options") {
                for (std::size_t k = 0; k < list.size() && k < 4; ++k) {
                    long long n = 0;
                    if (!Integer(list[k], &n) || n < 0 || n > 255) {
                        *error = "bad option " + list[k];
                        return false;
                    }
                    d.options[k] = static_cast<std::uint8_t>(n);
                }
            } else if (key == "blend") {
                long long word = 0;
                if (!Integer(value, &word, 16)) {
                    *error = "bad blend word " + value;
                    return false;
                }
                pass.blendWord = static_cast<std::uint32_t>(word);
                // Giving a blend word is also what turns blending on; no other key sets this
                // field.
                pass.alphaBlend = 1;
            } else if (key == "params" || key == "samplers") {
                // Indexes are kept in the order written. A repeated key adds to the list instead
                // of replacing it.
                for (const std::string& name : list) {
                    if (!Find(key == "params" ? params : samplers, name, &index, error)) return false;
                    (key == "params" ? pass.params : pass.samplers).push_back(index);
                }
            } else {
                *error = "unknown pass key " + key;
                return false;
            }
        }
        // link is the index that the description is about to get, so it must be taken before the
        // push.
        pass.link = static_cast<int>(source->descriptions.size());
        source->descriptions.push_back(d);
        source->techniques.back().passes.push_back(pass);
        return true;
    }

    // Needs at least one word, which the blank-line test in ParsePostEffectSource guarantees.
    bool Line(const std::vector<std::string>& w, std::string* error) {
        if (w[0] == "param") return Param(w, error);
        if (w[0] == "target") return Target(w, error);
        if (w[0] == "texture") return Texture(w, error);
        if (w[0] == "sampler") return Sampler(w, error);
        if (w[0] == "pixel") return Pixel(w, error);
        if (w[0] == "vertex") return Vertex(w, error);
        if (w[0] == "pass") return Pass(w, error);
        if (w[0] == "technique" && w.size() == 2) {
            // Opens a technique that collects every following pass until the next technique line.
            source->techniques.push_back(PostEffectTechniqueSource{w[1], {}});
            return true;
        }
        *error = "unknown line " + w[0];
        return false;
    }
};

}  // namespace

bool MakePostEffectVertexProgram(const std::string& body, std::int32_t kind, gfx::ShaderProgram* program,
                                 std::string* error) {
    // The user kind is tested separately because it is not part of the range that starts at 0.
    if (kind != vhgl::kPostEffectUserKind && (kind < 0 || kind >= static_cast<std::int32_t>(vhgl::kPostEffectSamplingKinds))) {
        *error = "no sampling kind " + std::to_string(kind);
        return false;
    }
    if (!MakeLibraryProgram(body, gfx::ShaderStage::Vertex, {}, program, error)) return false;
    const std::uint32_t vectors = vhgl::PostEffectKindVectors(kind);
    // Finds the first Float4 register above all those the body uses. Constants at register 0 with
    // 4 registers and at 5 with 1 give max(4, 6) = 6. Gaps are not filled, and other register sets
    // do not count.
    std::uint16_t next = 0;
    for (const gfx::ShaderConstant& c : program->constants) {
        if (c.registerSet == gfx::RegisterSet::Float4) {
            next = std::max<std::uint16_t>(next, static_cast<std::uint16_t>(c.registerIndex + c.registerCount));
        }
    }
    // A kind without vectors gets no sampling constant, but SAMPLES is still defined, as 0, so the
    // body can test it.
    if (vectors > 0) {
        program->constants.push_back(
            FloatVectorConstant("g_vUVOffsetSampling", next, 4, static_cast<std::uint16_t>(vectors)));
    }
    // Put in front of the text so that the define is known to the whole body. Parser::Vertex
    // checks and writes the program after this, so both see the finished text.
    program->text = "#define SAMPLES " + std::to_string(vectors) + "\n" + program->text;
    return true;
}

bool ParsePostEffectSource(const std::string& text, const std::string& folder, PostEffectSource* source,
                           std::string* error, bool check) {
    *source = PostEffectSource{};
    // The six empty braces are the name maps; source, folder and check must keep their places
    // around them.
    Parser parser{source, folder, {}, {}, {}, {}, {}, {}, check};
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines too, so the number in an error matches the line in the
        // file.
        ++number;
        // A "#" starts a comment anywhere in a line, so no name or value can contain one.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> w = Split(line, ' ');
        if (w.empty()) continue;
        // The handlers give only the reason; the line number is put in front here. On failure the
        // source keeps the entries read so far.
        if (!parser.Line(w, error)) {
            *error = "line " + std::to_string(number) + ": " + *error;
            return false;
        }
    }
    return true;
}

bool BuildDemoPostEffect(const std::string& demoFolder, bool old, std::string* bytes, std::string* error,
                         bool check) {
    return BuildDemoPostEffectFile(demoFolder, "posteffect.txt", old, bytes, error, check);
}

bool BuildDemoPostEffectFile(const std::string& demoFolder, const std::string& file, bool old, std::string* bytes,
                             std::string* error, bool check) {
    // The source file and the programs it names are read from this same folder.
    const std::string folder = platform::JoinPath(demoFolder, "posteffect");
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(folder, file), text)) {
        *error = "cannot read posteffect/" + file;
        return false;
    }
    PostEffectSource source;
    // bytes is handed on only after the whole source has parsed, so a parse error leaves it
    // untouched.
    if (!ParsePostEffectSource(text, folder, &source, error, check)) return false;
    return WritePostEffect(source, old, bytes, error);
}

}  // namespace databuild
