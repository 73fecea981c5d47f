/*
 * Turns the line-based text of a shader library, and the annotated GLSL files it names, into the
 * bytes of a finished library. Each source line is cut into words and handed to the parser, which
 * fills the library struct and keeps the entry names beside it, so that later pass lines can refer
 * to entries by name. Program lines compile a GLSL file with variant words into a program,
 * numbering its constants' registers on the way. Pass lines must come last, because they index a
 * table sized from the entries declared so far. The demo builders then read back and check the
 * programs before the library is written.
 */
#include "tools/databuild/shader_library_source.h"

#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/shader/shader_state_tables.h"
#include "tools/databuild/shader_program_writer.h"

namespace databuild {

namespace gfx = platform::gfx;

namespace {

// Binary mode keeps the bytes as they are, with no newline translation. If the file can't be
// opened, *text is left alone; an empty file gives an empty string and still counts as read.
bool ReadWholeFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// Splits on any whitespace, so tabs, runs of blanks and the carriage return of a CRLF line all
// vanish. A blank line gives an empty list, which callers must test before they use the first
// word.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, while "010" is octal and
// gives 8.
bool Number(const std::string& word, long long* value) {
    try {
        std::size_t used = 0;
        *value = std::stoll(word, &used, 0);
        // The whole word must be used up, so "12abc" is refused although stoll would return 12 for
        // it.
        return used == word.size();
    } catch (...) {
        // stoll throws when there are no digits or the value doesn't fit a long long; both count
        // as "not a number".
        return false;
    }
}

bool Contains(const std::vector<std::string>& words, const std::string& w) {
    for (const std::string& x : words) {
        if (x == w) return true;
    }
    return false;
}

// One "//@" constant line: [if WORD | unless WORD] TYPE NAME [ELEMENTS]; sampler TYPE takes
// NAME REGISTER. Registers run on per file in the order of the lines.
struct RegisterCursor {
    // Next free register of each set, counted apart. The float vectors and the matrices share this
    // one. Samplers have no counter because their lines give the register outright.
    std::uint16_t float4 = 0;
    std::uint16_t int4 = 0;
    std::uint16_t boolean = 0;
};

// Takes the words by value because the condition is cut off the end before the rest is read. On
// success the constant is added to the program and the cursor moved past its registers, so the
// order of the calls decides the numbering.
bool AddConstant(std::vector<std::string> w, const std::vector<std::string>& variant, RegisterCursor* cursor,
                 gfx::ShaderProgram* program, std::string* error) {
    if (w.size() >= 2 && (w[w.size() - 2] == "if" || w[w.size() - 2] == "unless")) {
        const bool set = Contains(variant, w.back());
        // A line whose condition fails is skipped before the cursor moves, so it uses no register
        // and the constants after it move down. Two variants of one file can therefore number the
        // same constant differently.
        if ((w[w.size() - 2] == "if") != set) return true;
        w.resize(w.size() - 2);
    }
    if (w.size() < 2) {
        *error = "a constant line needs a type and a name";
        return false;
    }
    // A line without a third word declares one element.
    long long elements = 1;
    const long long least = w[0] == "sampler" ? 0 : 1;  // a sampler's number is its register
    // The upper limit also keeps the count well inside the 16 bits it is cast to below.
    if (w.size() >= 3 && (!Number(w[2], &elements) || elements < least || elements > 1024)) {
        *error = "bad element count for " + w[1];
        return false;
    }
    gfx::ShaderConstant c;
    c.name = w[1];
    // The float, matrix and sampler branches replace c as a whole; the name and count set here
    // stay just for int and bool.
    c.elements = static_cast<std::uint16_t>(elements);
    const std::string& type = w[0];
    if (type == "sampler") {
        c = SamplerConstant(w[1], static_cast<std::uint16_t>(elements));
    } else if (type == "float" || type == "float2" || type == "float3" || type == "float4") {
        // The column count is the digit after "float": for "float3", type[5] is '3', which gives
        // 3. Plain "float" has no such digit and is one column.
        const auto columns = static_cast<std::uint8_t>(type == "float" ? 1 : type[5] - '0');
        c = FloatVectorConstant(w[1], cursor->float4, columns, static_cast<std::uint16_t>(elements));
        // An element takes a whole register whatever its column count, so "float x 3" moves the
        // cursor by 3, as "float4 x 3" does.
        cursor->float4 = static_cast<std::uint16_t>(cursor->float4 + elements);
    } else if (type == "matrix") {
        c = MatrixConstant(w[1], cursor->float4, gfx::ConstantClass::MatrixRows, 4, 4, static_cast<std::uint16_t>(elements));
        // A 4 x 4 matrix fills four registers. With "float4 a 2", "matrix m" and "float b" in that
        // order, a starts at 0, m at 2 and b at 6.
        cursor->float4 = static_cast<std::uint16_t>(cursor->float4 + 4 * elements);
    } else if (type == "int" || type == "bool") {
        const bool isInt = type == "int";
        // A reference, so that adding to next below moves the right counter of the cursor.
        std::uint16_t& next = isInt ? cursor->int4 : cursor->boolean;
        c.registerSet = isInt ? gfx::RegisterSet::Int4 : gfx::RegisterSet::Bool;
        c.constantClass = gfx::ConstantClass::Scalar;
        c.type = isInt ? gfx::ConstantType::Int : gfx::ConstantType::Bool;
        c.columns = 1;
        c.registerIndex = next;
        c.registerCount = static_cast<std::uint16_t>(elements);
        next = static_cast<std::uint16_t>(next + elements);
    } else {
        *error = "unknown constant type " + type;
        return false;
    }
    // Names must be unique within one variant. Skipped lines never get here, so the same name may
    // stand once under "if WORD" and once under "unless WORD".
    for (const gfx::ShaderConstant& old : program->constants) {
        if (old.name == c.name) {
            *error = "constant " + c.name + " listed twice";
            return false;
        }
    }
    program->constants.push_back(c);
    return true;
}

// The entry indices a pass position names: "*", a name or names joined by commas. A dimension
// without entries has the one entry 0, which only "*" names.
bool Select(const std::string& word, const std::vector<std::string>& names, std::vector<bool>* chosen,
            std::string* error) {
    // The count is 1 for a dimension without entries, which keeps the product of the counts in
    // Pass from becoming zero.
    const std::size_t count = names.empty() ? 1 : names.size();
    chosen->assign(count, word == "*");
    if (word == "*") return true;
    std::istringstream in(word);
    for (std::string name; std::getline(in, name, ',');) {
        std::size_t i = 0;
        while (i < names.size() && names[i] != name) ++i;
        // An unknown name is an error rather than an empty choice. This also catches an empty
        // name, as in "a,,b".
        if (i == names.size()) {
            *error = "no entry named " + name;
            return false;
        }
        (*chosen)[i] = true;
    }
    return true;
}

// Gives the first match, or -1. Pass also stores -1 for "none", so it has to look at the name to
// tell the two apart.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// State carried from line to line. The name lists run parallel to the vectors they describe: the
// position of a name is the index of its entry, program or sampler table, so both must be pushed
// together and in the same order.
struct LibraryParser {
    ShaderLibrarySource* lib;
    std::string folder;
    std::array<std::vector<std::string>, 7> names;  // entry names per dimension, techniques last
    // Positions in these lists become the program and table numbers stored in the pass entries.
    std::vector<std::string> vertexNames, pixelNames, samplerNames;
    std::vector<gfx::ShaderProgram> vertexPrograms, pixelPrograms;
    std::vector<ShaderPassSource> passes;
    // Set by the first pass line, when the table gets its size. From then on no entry may be
    // added, since that would change the counts by which the table is indexed.
    bool passesSized = false;

    // Reads a "key number" pair at a given word and checks the bounds first, so callers may ask
    // past the end of the line.
    bool Field(const std::vector<std::string>& w, std::size_t at, const char* key, long long* value,
               std::string* error) const {
        if (at + 1 >= w.size() || w[at] != key || !Number(w[at + 1], value)) {
            *error = std::string("expected ") + key + " and a number";
            return false;
        }
        return true;
    }

    // Handles one line, which must have at least one word. The word count is part of nearly all
    // the conditions, so a known keyword with the wrong number of words falls through to the last
    // branch. In the returns of the form "*error = text, false" the comma operator sets the
    // message and then yields false.
    bool Line(const std::vector<std::string>& w, std::string* error) {
        const std::string& k = w[0];
        // Zeroed so that optional words left out read as 0, such as the shadow words of an
        // environment. The long long type takes a full 32-bit mask such as 0xFFFFFFFF, which the
        // casts below then narrow.
        long long v[12] = {};
        if (k == "profiles" && w.size() == 3) {
            if (!Number(w[1], &v[0]) || !Number(w[2], &v[1])) return *error = "bad profile", false;
            lib->vsProfile = static_cast<std::uint32_t>(v[0]);
            lib->psProfile = static_cast<std::uint32_t>(v[1]);
        } else if (k == "passes" && w.size() == 2) {
            // Up to 128: the effect library has a pass for each command type.
            if (!Number(w[1], &v[0]) || v[0] < 1 || v[0] > 128) return *error = "bad pass count", false;
            lib->passCount = static_cast<std::uint32_t>(v[0]);
        } else if (k == "description") {
            // Rejoins the words with single blanks, so the spacing of the source line is not kept.
            for (std::size_t i = 1; i < w.size(); ++i) lib->description += (i > 1 ? " " : "") + w[i];
        } else if (k == "environment" && (w.size() == 15 || w.size() == 19)) {
            // The short form has 15 words: the keyword, the name, flags and its number, lights and
            // four numbers, then three pairs. The long form adds "shadow" and three numbers, 19 in
            // all.
            vhgl::S_SHADER_ENVIRONMENT e{};
            if (!Field(w, 2, "flags", &v[0], error) || w[4] != "lights") return *error = "bad environment", false;
            for (int j = 0; j < 4; ++j) {
                if (!Number(w[5 + static_cast<std::size_t>(j)], &v[1 + j])) return *error = "bad light count", false;
            }
            if (!Field(w, 9, "main", &v[5], error) || !Field(w, 11, "fog", &v[6], error) ||
                !Field(w, 13, "mode", &v[7], error)) {
                return false;
            }
            if (w.size() == 19) {
                if (w[15] != "shadow" || !Number(w[16], &v[8]) || !Number(w[17], &v[9]) || !Number(w[18], &v[10])) {
                    return *error = "bad shadow words", false;
                }
            }
            e.flags = static_cast<std::uint32_t>(v[0]);
            for (int j = 0; j < 4; ++j) e.lights[j] = static_cast<std::uint32_t>(v[1 + j]);
            e.mainLightGroup = static_cast<std::uint32_t>(v[5]);
            e.fogKind = static_cast<std::uint32_t>(v[6]);
            e.fogMode = static_cast<std::uint32_t>(v[7]);
            e.shadowFlags = static_cast<std::uint32_t>(v[8]);
            e.shadowKind = static_cast<std::uint32_t>(v[9]);
            e.shadowMode = static_cast<std::uint32_t>(v[10]);
            lib->environments.push_back(e);
            names[0].push_back(w[1]);
        } else if (k == "feature" && w.size() == 3) {
            if (!Number(w[2], &v[0])) return *error = "bad feature bits", false;
            lib->features.push_back(static_cast<std::uint32_t>(v[0]));
            names[1].push_back(w[1]);
        } else if (k == "skinning" && w.size() == 10) {
            if (!Field(w, 2, "flags", &v[0], error) || !Field(w, 4, "weights", &v[1], error) ||
                !Field(w, 6, "bones", &v[2], error) || !Field(w, 8, "extra", &v[3], error)) {
                return false;
            }
            lib->skinnings.push_back({static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1]),
                                      static_cast<std::uint32_t>(v[2]), static_cast<std::uint32_t>(v[3])});
            names[2].push_back(w[1]);
        } else if (k == "material" && w.size() == 6) {
            if (!Field(w, 2, "relax", &v[0], error) || !Field(w, 4, "value", &v[1], error)) return false;
            lib->materials.push_back({static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1])});
            names[3].push_back(w[1]);
        } else if (k == "texture" && w.size() >= 9 && w.size() % 2 == 1 && w.size() <= 23) {
            // Seven words come before the blend numbers, so the odd sizes from 9 to 23 mean one to
            // eight pairs. Pairs not given stay zero.
            vhgl::S_SHADER_TEXTURE_LAYOUT t{};
            if (!Field(w, 2, "flags", &v[0], error) || !Field(w, 4, "stages", &v[1], error) || w[6] != "blend") {
                return *error = "bad texture layout", false;
            }
            t.flags = static_cast<std::uint32_t>(v[0]);
            t.stages = static_cast<std::uint32_t>(v[1]);
            for (std::size_t i = 7; i + 1 < w.size(); i += 2) {
                long long c = 0;
                long long a = 0;
                if (!Number(w[i], &c) || !Number(w[i + 1], &a)) return *error = "bad blend pair", false;
                // Words 7 and 8 go to pair 0 and words 9 and 10 to pair 1, so the index is (i - 7)
                // / 2.
                t.blend[(i - 7) / 2][0] = static_cast<std::int16_t>(c);
                t.blend[(i - 7) / 2][1] = static_cast<std::int16_t>(a);
            }
            lib->textures.push_back(t);
            names[4].push_back(w[1]);
        } else if (k == "code" && w.size() == 5) {
            vhgl::S_SHADER_CODE c{};
            for (int i = 0; i < 3; ++i) {
                if (!Number(w[2 + static_cast<std::size_t>(i)], &v[i])) return *error = "bad code", false;
                c.c[i] = static_cast<std::int8_t>(v[i]);
            }
            lib->codes.push_back(c);
            names[5].push_back(w[1]);
        } else if (k == "technique" && w.size() >= 3) {
            std::vector<std::uint8_t> block;
            for (std::size_t i = 2; i < w.size(); ++i) {
                if (!Number(w[i], &v[0])) return *error = "bad technique word", false;
                // Each word is stored as four bytes, lowest first, whatever the host's byte order:
                // 0x01020304 becomes 04 03 02 01.
                for (int b = 0; b < 4; ++b) block.push_back(static_cast<std::uint8_t>(v[0] >> (8 * b)));
            }
            // The first technique fixes the block size, and those after it must match, as the
            // library holds a single size for them all.
            if (!lib->techniqueBlocks.empty() && block.size() != lib->techniqueBlockSize) {
                return *error = "techniques differ in size", false;
            }
            lib->techniqueBlockSize = static_cast<std::uint32_t>(block.size());
            lib->techniqueBlocks.push_back(block);
            names[6].push_back(w[1]);
        } else if (k == "samplers" && w.size() == 4 && w[2] == "extra") {
            if (!Number(w[3], &v[0])) return *error = "bad extra register count", false;
            // Opens a table; the "sampler" lines that follow go to the table opened last.
            lib->samplerTables.push_back({static_cast<std::uint16_t>(v[0]), {}});
            samplerNames.push_back(w[1]);
        } else if (k == "sampler" && w.size() == 6) {
            if (lib->samplerTables.empty()) return *error = "a sampler outside a sampler table", false;
            ShaderSamplerSource s;
            for (int i = 0; i < 4; ++i) {
                if (!Number(w[1 + static_cast<std::size_t>(i)], &v[i])) return *error = "bad sampler", false;
            }
            s.codeA = static_cast<std::int16_t>(v[0]);
            s.codeB = static_cast<std::int16_t>(v[1]);
            s.stage = static_cast<std::int16_t>(v[2]);
            s.coordinateRegister = static_cast<std::int16_t>(v[3]);
            s.name = w[5];
            lib->samplerTables.back().samplers.push_back(s);
        } else if (k == "accessory" && w.size() >= 4 && w[2] == "flags") {
            ShaderAccessorySource a;
            a.name = w[1];
            if (!Number(w[3], &v[0])) return *error = "bad accessory flags", false;
            a.flags = static_cast<std::uint32_t>(v[0]);
            // Options come in threes: "option", a name and a number. A line that ends inside a
            // group is refused.
            for (std::size_t i = 4; i < w.size(); i += 3) {
                if (i + 2 >= w.size() || w[i] != "option" || !Number(w[i + 2], &v[1])) {
                    return *error = "bad accessory option", false;
                }
                a.options.emplace_back(w[i + 1], static_cast<std::int32_t>(v[1]));
            }
            lib->accessories.push_back(a);
        } else if ((k == "vertex" || k == "pixel") && w.size() >= 3) {
            std::string text;
            if (!ReadWholeFile(folder + "/" + w[2], &text)) return *error = "cannot read " + w[2], false;
            gfx::ShaderProgram program;
            // The words after the file name are the variant words, so one GLSL file can be listed
            // several times under different names with different words.
            const std::vector<std::string> words(w.begin() + 3, w.end());
            const gfx::ShaderStage stage = k == "vertex" ? gfx::ShaderStage::Vertex : gfx::ShaderStage::Pixel;
            if (!MakeLibraryProgram(text, stage, words, &program, error)) return false;
            (k == "vertex" ? vertexPrograms : pixelPrograms).push_back(program);
            (k == "vertex" ? vertexNames : pixelNames).push_back(w[1]);
        } else if (k == "pass" && w.size() >= 9) {
            return Pass(w, error);
        } else {
            *error = "unknown or malformed line";
            return false;
        }
        return true;
    }

    // Applies one line: words 1 to 7 choose entries of the seven dimensions, word 8 the pass
    // number or "*", and the rest are pairs of vs, ps or samplers with a name. Where lines
    // overlap, the later one wins, but just for the fields it names, so a broad "*" line can be
    // followed by narrower exceptions.
    bool Pass(const std::vector<std::string>& w, std::string* error) {
        if (!passesSized) {
            // -2 marks a program no line has set yet, which the parser's caller rejects at the
            // end; -1 means deliberately none. The sampler table starts at -1 and may stay so.
            passes.assign(ShaderPassEntryCount(*lib), ShaderPassSource{-2, -2, -1});
            passesSized = true;
        }
        std::array<std::vector<bool>, 7> chosen;
        for (std::size_t d = 0; d < 7; ++d) {
            if (!Select(w[1 + d], names[d], &chosen[d], error)) return false;
        }
        long long pass = -1;
        if (w[8] != "*" && (!Number(w[8], &pass) || pass < 0 || pass >= lib->passCount)) {
            return *error = "bad pass number", false;
        }
        // -3 means this line doesn't mention the field, so the entry keeps what an earlier line
        // gave it. It must differ from -1, which is a real value to store.
        int vs = -3;
        int ps = -3;
        int samplers = -3;
        for (std::size_t i = 9; i < w.size(); i += 2) {
            if (i + 1 >= w.size()) return *error = "a pass word without its value", false;
            const std::string& name = w[i + 1];
            if (w[i] == "vs") {
                vs = name == "none" ? -1 : IndexOf(vertexNames, name);
                if (vs == -1 && name != "none") return *error = "no vertex program " + name, false;
            } else if (w[i] == "ps") {
                ps = name == "none" ? -1 : IndexOf(pixelNames, name);
                if (ps == -1 && name != "none") return *error = "no pixel program " + name, false;
            } else if (w[i] == "samplers") {
                samplers = IndexOf(samplerNames, name);
                if (samplers < 0) return *error = "no sampler table " + name, false;
            } else {
                return *error = "unknown pass word " + w[i], false;
            }
        }
        std::array<std::uint32_t, 7> counts;
        for (std::size_t d = 0; d < 7; ++d) counts[d] = static_cast<std::uint32_t>(chosen[d].size());
        // Counts through every combination of the seven indices like an odometer, the last
        // dimension turning fastest.
        std::array<std::uint32_t, 7> e{};
        for (;;) {
            bool match = true;
            for (std::size_t d = 0; d < 7; ++d) match = match && chosen[d][e[d]];
            if (match) {
                std::size_t index = e[0];
                // The first dimension weighs most. With counts 2, 3, 1, 1, 1, 1, 4 and indices 1,
                // 2, 0, 0, 0, 0, 3 the index goes 1, 5, 5, 5, 5, 5, 23; with two passes that is
                // entries 46 and 47.
                for (std::size_t d = 1; d < 7; ++d) index = index * counts[d] + e[d];
                for (std::uint32_t p = 0; p < lib->passCount; ++p) {
                    if (pass >= 0 && p != pass) continue;
                    ShaderPassSource& entry = passes[index * lib->passCount + p];
                    if (vs != -3) entry.vertexProgram = static_cast<std::int16_t>(vs);
                    if (ps != -3) entry.pixelProgram = static_cast<std::int16_t>(ps);
                    if (samplers != -3) entry.samplerTable = samplers;
                }
            }
            std::size_t d = 7;
            // Advances the last index and carries leftwards: an index that reaches its count
            // returns to 0 and the one before it moves on. The loop breaks out with a valid d as
            // soon as one index needs no carry.
            while (d-- > 0) {
                if (++e[d] < counts[d]) break;
                e[d] = 0;
            }
            // When the first index wraps too, the loop runs out and the unsigned d has gone from 0
            // to its largest value, which means all combinations are done.
            if (d == static_cast<std::size_t>(-1)) break;
        }
        return true;
    }
};

}  // namespace

// Starts from an empty program and a fresh register cursor, so nothing carries over from an
// earlier variant. If a constant line is bad, *program is left partly filled.
bool MakeLibraryProgram(const std::string& text, gfx::ShaderStage stage, const std::vector<std::string>& words,
                        gfx::ShaderProgram* program, std::string* error) {
    *program = gfx::ShaderProgram{};
    program->stage = stage;
    program->modelMajor = 3;
    program->modelMinor = 0;
    RegisterCursor cursor;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The mark must stand at the very start of the line; an indented "//@" is an ordinary
        // comment. A bare "//@" with nothing after it fails, as it has no type and name.
        if (line.rfind("//@", 0) != 0) continue;
        if (!AddConstant(Words(line.substr(3)), words, &cursor, program, error)) return false;
    }
    // The defines go before the body so that its #if tests see them. The "//@" lines stay in the
    // text, where GLSL takes them as comments.
    for (const std::string& w : words) program->text += "#define " + w + " 1\n";
    program->text += text;
    return true;
}

// Parses line by line straight into *library, which is reset first and may be half filled after a
// failure. The programs are kept in the parser until all lines are read, then turned to bytes in
// the order they were declared, so the numbers in the pass entries stay right.
bool ParseShaderLibrarySource(const std::string& source, const std::string& folder, ShaderLibrarySource* library,
                              std::string* error) {
    *library = ShaderLibrarySource{};
    LibraryParser parser{library, folder, {}, {}, {}, {}, {}, {}, {}, false};
    std::istringstream in(source);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::size_t hash = line.find('#');
        // Cuts the comment anywhere in the line, so no name or description can hold a '#'.
        if (hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        if (parser.passesSized && w[0] != "pass") {
            *error = "line " + std::to_string(number) + ": the pass lines come last";
            return false;
        }
        if (!parser.Line(w, error)) {
            *error = "line " + std::to_string(number) + ": " + *error;
            return false;
        }
    }
    library->passes = parser.passes;
    // Catches combinations that no pass line covered, or for which just one of vs and ps was
    // given. Programs set to "none" are -1 and pass this test.
    for (std::size_t i = 0; i < library->passes.size(); ++i) {
        if (library->passes[i].vertexProgram == -2 || library->passes[i].pixelProgram == -2) {
            *error = "pass entry " + std::to_string(i) + " has no programs";
            return false;
        }
    }
    // The common mask: the common parameters any program reads.
    for (const auto* programs : {&parser.vertexPrograms, &parser.pixelPrograms}) {
        for (const gfx::ShaderProgram& p : *programs) {
            for (const gfx::ShaderConstant& c : p.constants) {
                const int common = vhgl::FindCommonParameter(c.name.c_str());
                // Parameter number n sets bit n, so number 5 adds 0x20. The names come from the
                // "//@" lines of every declared program, even one that no pass uses.
                if (common >= 0) library->commonMask |= std::uint64_t{1} << common;
            }
            std::string bytes;
            if (!WriteShaderProgram(p, &bytes)) {
                *error = "a program cannot be written";
                return false;
            }
            (programs == &parser.vertexPrograms ? library->vertexPrograms : library->pixelPrograms).push_back(bytes);
        }
    }
    return true;
}

namespace {

// Shared by the builders below: reads the source, parses it with the same folder for its GLSL
// files, checks the programs and writes the library. *bytes is not touched until the checks have
// passed.
bool BuildDemoLibrary(const std::string& demoFolder, const std::string& name, std::string* bytes, std::string* error) {
    const std::string folder = demoFolder + "/shaders";
    std::string source;
    if (!ReadWholeFile(folder + "/" + name, &source)) {
        *error = "cannot read " + folder + "/" + name;
        return false;
    }
    ShaderLibrarySource library;
    if (!ParseShaderLibrarySource(source, folder, &library, error)) return false;
    // Every program must compile against the OpenGL device's prelude before it is shipped.
    for (const auto* programs : {&library.vertexPrograms, &library.pixelPrograms}) {
        for (std::size_t i = 0; i < programs->size(); ++i) {
            const std::string& code = (*programs)[i];
            gfx::ShaderProgram program;
            std::string reason;
            // Decodes the bytes just written instead of using the parsed program, so the check
            // covers the stored form as well as the GLSL. The number in the message counts the
            // vertex or pixel lines of the source from 0.
            if (!gfx::ReadShaderProgram(code.data(), code.size(), &program) || !CheckShaderProgram(program, &reason)) {
                *error = std::string(programs == &library.vertexPrograms ? "vertex" : "pixel") + " program " +
                         std::to_string(i) + ": " + reason;
                return false;
            }
        }
    }
    return WriteShaderLibrary(library, bytes, error);
}

}  // namespace

// The file name is taken relative to the shaders folder under demoFolder, and so are the GLSL
// files the source names.
bool BuildDemoShaderLibrary(const std::string& demoFolder, const std::string& file, std::string* bytes,
                            std::string* error) {
    return BuildDemoLibrary(demoFolder, file, bytes, error);
}

bool BuildDemoMaterialLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "material.txt", bytes, error);
}

bool BuildDemoAccessoryLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "accessory.txt", bytes, error);
}

bool BuildDemoAccessoryKindsLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "accessory_kinds.txt", bytes, error);
}

bool BuildDemoGrassLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "grass.txt", bytes, error);
}

bool BuildDemoCloudLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "cloud.txt", bytes, error);
}

bool BuildDemoEffectLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "effect.txt", bytes, error);
}

bool BuildDemoShadowMapLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "shadow_map.txt", bytes, error);
}

bool BuildDemoStaticLightLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "static_light.txt", bytes, error);
}

bool BuildDemoHeightFogLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "height_fog.txt", bytes, error);
}

bool BuildDemoMotionBlurLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "motion_blur.txt", bytes, error);
}

bool BuildDemoWaterLibrary(const std::string& demoFolder, std::string* bytes, std::string* error) {
    return BuildDemoLibrary(demoFolder, "water.txt", bytes, error);
}

}  // namespace databuild
