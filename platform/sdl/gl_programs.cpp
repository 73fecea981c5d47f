// The OpenGL device's programs: container shaders compiled with the prelude and epilogue of
// platform/gfx/shader_program_gl.h, one link per pair (a fixed side where a shader is missing),
// the register files as uniform buffers of which only written ranges go up, and the system block.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/gl_device.h"

namespace platform::gfx::sdl {
namespace {

std::uint32_t Rs(const hl::DeviceState& s, RenderState state) {
    return s.renderStates[static_cast<std::uint32_t>(state)];
}

// Translates a recorded call kind to the register file it writes. For a call that writes no
// constants it returns false and leaves *file as it was.
bool FileOf(hl::CallKind kind, GlFile* file) {
    switch (kind) {
        case hl::CallKind::SetVertexShaderConstantF: *file = GlFile::VertexFloat; return true;
        case hl::CallKind::SetVertexShaderConstantI: *file = GlFile::VertexInt; return true;
        case hl::CallKind::SetVertexShaderConstantB: *file = GlFile::VertexBool; return true;
        case hl::CallKind::SetPixelShaderConstantF: *file = GlFile::PixelFloat; return true;
        case hl::CallKind::SetPixelShaderConstantI: *file = GlFile::PixelInt; return true;
        case hl::CallKind::SetPixelShaderConstantB: *file = GlFile::PixelBool; return true;
        default: return false;
    }
}

// Returns 0 for a uniform that is not one of these samplers, which is how SetUpLinkedLocked skips
// ordinary uniforms. Shadow samplers share the target of their plain form and differ only in the
// flag.
GLenum TargetOfSampler(GLenum type, bool* shadow) {
    *shadow = false;
    switch (type) {
        case GL_SAMPLER_2D: return GL_TEXTURE_2D;
        case GL_SAMPLER_3D: return GL_TEXTURE_3D;
        case GL_SAMPLER_CUBE: return GL_TEXTURE_CUBE_MAP;
        case GL_SAMPLER_2D_SHADOW: *shadow = true; return GL_TEXTURE_2D;
        case GL_SAMPLER_CUBE_SHADOW: *shadow = true; return GL_TEXTURE_CUBE_MAP;
        default: return 0;
    }
}

// The register a sampler of the program takes: its constant's, else the N of a name "sN".
bool SamplerRegister(const ShaderProgram* a, const ShaderProgram* b, const std::string& name, std::uint32_t* unit) {
    // The first program is searched first, so its constant wins when both declare the name. A
    // constant that is found settles the answer: if its register is out of range, the name is not
    // tried as "sN".
    for (const ShaderProgram* program : {a, b}) {
        if (program == nullptr) continue;
        for (const ShaderConstant& c : program->constants) {
            if (c.registerSet == RegisterSet::Sampler && c.name == name) {
                *unit = c.registerIndex;
                return *unit < kMaxSamplers;
            }
        }
    }
    // Accepts "s" with one or two digits: "s7" gives 7, while "s", "s123" and "sky" are refused.
    if (name.size() < 2 || name.size() > 3 || name[0] != 's') return false;
    std::uint32_t n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        n = n * 10 + static_cast<std::uint32_t>(name[i] - '0');
    }
    // A leading zero is refused, so "s7" is a register but "s07" is not, and each register has one
    // spelling.
    if (n >= kMaxSamplers || (name.size() == 3 && name[1] == '0')) return false;
    *unit = n;
    return true;
}

float StateFloat(const hl::DeviceState& s, RenderState state) { return BitsFloat(Rs(s, state)); }

}  // namespace

// Compiles a new shader at once, so that creation fails if the driver refuses it. On a thread
// where this device's context is not current, nothing can be compiled, so the shader is returned
// unchecked and compiled when a draw needs it. It takes over the caller's reference: on failure
// the shader is released and null is returned.
template <typename Impl, typename Shader>
Shader* GlDevice::CompiledOrNull(Shader* shader) {
    if (shader == nullptr || SDL_GL_GetCurrentContext() != context_) return shader;
    auto* impl = static_cast<Impl*>(shader);
    bool compiled = false;
    {
        std::lock_guard lock(mutex_);
        // Only the variant with flat off is tried here; LinkedProgramLocked asks for others when a
        // draw needs them.
        compiled = CurrentLocked() && ShaderStageLocked(impl, impl->program_, false) != 0;
    }
    if (compiled) return shader;
    shader->Release();
    return nullptr;
}

VertexShader* GlDevice::CreateVertexShader(const void* program, std::size_t size) {
    return CompiledOrNull<hl::VertexShaderImpl>(DeviceImpl::CreateVertexShader(program, size));
}

PixelShader* GlDevice::CreatePixelShader(const void* program, std::size_t size) {
    return CompiledOrNull<hl::PixelShaderImpl>(DeviceImpl::CreatePixelShader(program, size));
}

// Widens the file's dirty range to take in this write. The range is half-open and there is one per
// file: writing registers 4 to 5 and then 10 to 11 gives 4 up to 12, gap included.
// UploadRegistersLocked later trims the ends that did not change.
void GlDevice::ConstantsWrittenLocked(hl::CallKind kind, std::uint32_t first, std::uint32_t registers) {
    GlFile file{};
    if (registers == 0 || !FileOf(kind, &file)) return;
    RegisterRange& range = dirtyFiles_[static_cast<std::size_t>(file)];
    range.first = std::min(range.first, first);
    range.end = std::max(range.end, first + registers);
}

// Gives the GL shader for one variant of a program, compiling it on first use and keeping it in
// shaders_. Returns 0 when the source cannot be composed or compiled. The names stay owned by the
// cache, so callers must not delete them.
GLuint GlDevice::ShaderStageLocked(const hl::ObjectBase* shader, const ShaderProgram& program, bool flat,
                                   bool clipped, const GlPixelSwitches& pixel, std::uint32_t constantSwitches,
                                   bool points) {
    GlShader& compiled = shaders_[shader];
    // A pixel side has no clip distances, a vertex side no pixel switches.
    const bool vertex = program.stage == ShaderStage::Vertex;
    // Settings that do not apply to a pixel shader are forced to one value, so that they cannot
    // split a single variant over several keys.
    if (!vertex) clipped = true;
    if (!vertex) points = true;
    const std::uint32_t switches = vertex ? (points ? 0u : 1u) : pixel.Index();
    // Packs the variant into one number: flat is bit 0, missing clip distances bit 1, then the
    // stage's switches in steps of 4, then the constant switches above all of those. A vertex
    // shader with flat on, clipped and points off and no constant switches gets 1 + 2 + 4 = 7. The
    // switch index must stay below kCount, or two variants would share a key.
    const std::uint32_t key = (flat ? 1u : 0u) + (clipped ? 0u : 2u) + 4u * switches +
                              4u * GlPixelSwitches::kCount * constantSwitches;
    GLuint& name = compiled.stage[key];
    // The failed mark belongs to the whole shader. After one variant fails no new one is tried, so
    // a broken shader is not compiled again on each draw, but variants compiled earlier are still
    // returned.
    if (name != 0 || compiled.failed) return name;
    std::string source;
    std::string error;
    if (ComposeGlProgram(program, flat, &source, &error, clipped, pixel, constantSwitches, points)) {
        name = CompileShader(program.stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, source);
    }
    if (name == 0) compiled.failed = true;
    return name;
}

// Builds a mask in which bit i tells whether the i-th switch constant of the pixel shader holds
// anything but zero. Where each constant lives is worked out once per shader; the register values
// are read again on each call, because they change between draws. The mask is part of the variant
// key, so a constant going from zero to non-zero picks another program.
std::uint32_t GlDevice::ConstantSwitchesLocked() {
    if (pixelShader_ == nullptr) return 0;
    GlShader& compiled = shaders_[pixelShader_];
    const ShaderProgram& program = pixelShader_->program_;
    if (!compiled.switchesKnown) {
        compiled.switchesKnown = true;
        const std::vector<std::string> names = GlConstantSwitchNames(program);
        for (std::size_t i = 0; i < names.size() && i < kGlMaxConstantSwitches; ++i) {
            ConstantSwitch on;
            // A name with no matching float constant stays always on, since there is no register
            // that could show it to be zero.
            on.always = true;
            for (const ShaderConstant& c : program.constants) {
                if (c.name != names[i] || c.registerSet != RegisterSet::Float4 || c.type != ConstantType::Float) continue;
                on.always = false;
                on.first = c.registerIndex;
                on.registers = c.registerCount;
                // A scalar or vector in one register holds its columns; anything larger, whole registers.
                const bool single = c.registerCount == 1 && c.elements <= 1 &&
                                    (c.constantClass == ConstantClass::Scalar || c.constantClass == ConstantClass::Vector);
                // A two-column vector in one register is judged by x and y alone, so leftover
                // values in z and w do not turn its switch on. Matrices and arrays are judged by
                // all four components of each register.
                on.components = single ? std::clamp<std::uint32_t>(c.columns, 1, 4) : 4;
                break;
            }
            compiled.switches.push_back(on);
        }
    }
    std::uint32_t mask = 0;
    const std::vector<float>& registers = state_.psFloat;
    for (std::size_t i = 0; i < compiled.switches.size(); ++i) {
        const ConstantSwitch& on = compiled.switches[i];
        bool set = on.always;
        for (std::uint32_t r = on.first; !set && r < on.first + on.registers; ++r) {
            for (std::uint32_t c = 0; !set && c < on.components; ++c) {
                // Component 1 of register 5 is float 5 * 4 + 1 = 21 of the file. Negative zero
                // compares equal to 0.0f and so counts as not set.
                const std::size_t at = static_cast<std::size_t>(r) * 4 + c;
                // Registers past what the device holds read 0; not a number counts as set.
                set = at < registers.size() && !(registers[at] == 0.0f);
            }
        }
        if (set) mask |= 1u << i;
    }
    return mask;
}

// Finds or builds the GL program for the current shaders and the state that shapes their source.
// It searches linked_ first and adds an entry only when none fits. Failed links are stored as
// well, with program 0, so that they are not tried again on later draws. Returns null for those;
// otherwise the pointer is to the entry in linked_.
const GlDevice::LinkedProgram* GlDevice::LinkedProgramLocked(PrimitiveType type) {
    FixedVertexKey fixedVertex;
    FixedPixelKey fixedPixel;
    FixedKeysLocked(&fixedVertex, &fixedPixel, type);
    // Without a pixel shader the default switches are used, so they cannot tell apart entries that
    // already differ by their fixed pixel key.
    const GlPixelSwitches switches = pixelShader_ != nullptr ? PixelSwitchesLocked(type) : GlPixelSwitches{};
    const std::uint32_t constantSwitches = ConstantSwitchesLocked();
    const bool flat = fixedVertex.flat;
    // Without a user clip plane on (as UploadSystemLocked switches them), a program's vertex side
    // leaves out the clip distances.
    const std::uint32_t planes = Rs(state_, RenderState::ClipPlaneEnable);
    bool clipped = vertexShader_ == nullptr;
    // Planes the driver has no clip distance for are ignored. With only plane 2 enabled, a driver
    // with 8 distances gives clipped, while one with 2 never looks at that bit.
    for (std::uint32_t i = 0; i < kMaxClipPlanes && i < limits_.clipDistances; ++i) {
        if ((planes & (1u << i)) != 0) clipped = true;
    }
    // The fixed path's side has its own key.
    const bool points = vertexShader_ == nullptr || type == PrimitiveType::PointList;
    for (LinkedProgram& p : linked_) {
        if (p.vertex != vertexShader_ || p.pixel != pixelShader_ || p.flat != flat || p.clipped != clipped ||
            p.points != points) {
            continue;
        }
        if (!(p.pixelSwitches == switches) || p.constantSwitches != constantSwitches) continue;
        // A fixed key is compared only when that side really is fixed. With a shader bound,
        // changes to the fixed state do not force another link.
        if (vertexShader_ == nullptr && !(p.fixed.vertex == fixedVertex)) continue;
        if (pixelShader_ == nullptr && !(p.fixed.pixel == fixedPixel)) continue;
        // An entry that fits but has program 0 is an earlier failure, and is answered with null
        // without trying again.
        return p.fixed.program != 0 ? &p : nullptr;
    }
    LinkedProgram linked;
    linked.vertex = vertexShader_;
    linked.pixel = pixelShader_;
    linked.flat = flat;
    linked.clipped = clipped;
    linked.points = points;
    linked.pixelSwitches = switches;
    linked.constantSwitches = constantSwitches;
    linked.fixed.vertex = fixedVertex;
    linked.fixed.pixel = fixedPixel;
    // A shader's stage comes from the cache in shaders_, while a fixed side is generated and
    // compiled for this link alone. The vertex stage gets empty pixel switches because they have
    // no meaning for it.
    GLuint vs = vertexShader_ != nullptr ? ShaderStageLocked(vertexShader_, vertexShader_->program_, flat, clipped,
                                                             {}, 0, points)
                                         : CompileShader(GL_VERTEX_SHADER, FixedVertexSource(fixedVertex));
    GLuint fs = pixelShader_ != nullptr ? ShaderStageLocked(pixelShader_, pixelShader_->program_, flat, true, switches,
                                                                          constantSwitches)
                                        : CompileShader(GL_FRAGMENT_SHADER, FixedPixelSource(fixedPixel));
    if (vs != 0 && fs != 0) linked.fixed.program = LinkShaders(vs, fs);
    // Only the fixed sides are deleted, as nothing else holds their names. GL keeps a shader alive
    // while it is attached to a program. The cached stages must stay, because other links use
    // them.
    if (vertexShader_ == nullptr && vs != 0) glDeleteShader(vs);
    if (pixelShader_ == nullptr && fs != 0) glDeleteShader(fs);
    // Has to come before the push_back, which stores a copy: locations and units filled in
    // afterwards would be missing from the stored entry.
    if (linked.fixed.program != 0) SetUpLinkedLocked(&linked);
    linked_.push_back(linked);
    return linked.fixed.program != 0 ? &linked_.back() : nullptr;
}

// Ties the program's uniform blocks to their fixed binding points and looks up the plain uniforms.
// A block the program does not use has no index and is skipped; an unused uniform gets location
// -1, which glUniform calls ignore.
void GlDevice::FindUniformsLocked(FixedProgram* fixed) {
    const GLuint program = fixed->program;
    for (const GlBlock& block : kGlBlocks) {
        const GLuint index = glGetUniformBlockIndex(program, block.name);
        if (index != GL_INVALID_INDEX) glUniformBlockBinding(program, index, block.binding);
    }
    fixed->transform = glGetUniformLocation(program, kUniformTransform);
    fixed->world = glGetUniformLocation(program, kUniformWorld);
    fixed->worldView = glGetUniformLocation(program, kUniformWorldView);
    fixed->screen = glGetUniformLocation(program, kUniformScreen);
    fixed->pointScale = glGetUniformLocation(program, kUniformPointScale);
    fixed->alphaRef = glGetUniformLocation(program, kUniformAlphaRef);
    fixed->factor = glGetUniformLocation(program, kUniformFactor);
    // Makes the program current, which SetUpLinkedLocked relies on: its glUniform1i calls write to
    // whichever program is in use.
    states_.UseProgram(program);
}

// Gives every sampler of a new program the texture unit equal to its register, and notes which
// units are used, with what target and whether they compare depth. BindProgramTexturesLocked works
// from these notes at draw time. Sampler uniforms keep their values in the program, so this is
// needed once per link.
void GlDevice::SetUpLinkedLocked(LinkedProgram* linked) {
    const GLuint program = linked->fixed.program;
    FindUniformsLocked(&linked->fixed);
    const ShaderProgram* vertex = vertexShader_ != nullptr ? &vertexShader_->program_ : nullptr;
    const ShaderProgram* pixel = pixelShader_ != nullptr ? &pixelShader_->program_ : nullptr;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint elements = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &elements, &type, name);
        bool shadow = false;
        const GLenum target = TargetOfSampler(type, &shadow);
        if (target == 0) continue;
        std::uint32_t unit = 0;
        const std::string uniform(name, static_cast<std::size_t>(length));
        // This sampler is set to unit 0 but adds nothing to units, so it does not make
        // BindProgramTexturesLocked bind a texture for it.
        if (uniform == kUniformSampler0) {
            // A fixed pixel side samples stage 0 as the fixed path does.
            glUniform1i(glGetUniformLocation(program, name), 0);
            continue;
        }
        if (!SamplerRegister(vertex, pixel, uniform, &unit)) continue;
        glUniform1i(glGetUniformLocation(program, name), static_cast<GLint>(unit));
        // A depth-comparing sampler in register 3 sets bit 3, which is 8, in both masks.
        linked->units |= 1u << unit;
        if (shadow) linked->shadowUnits |= 1u << unit;
        linked->unitTargets[unit] = target;
    }
}

// Brings the uniform buffers up to date with the registers written since the last call. Each
// register takes 16 bytes in its buffer. filesUp_ mirrors what each buffer holds, so values that
// were written again unchanged cost no upload. The two tables are indexed by GlFile and must keep
// its order; each file has an entry in exactly one of them.
void GlDevice::UploadRegistersLocked() {
    const std::vector<float>* floats[] = {&state_.vsFloat, nullptr, nullptr, &state_.psFloat, nullptr, nullptr};
    const std::vector<std::int32_t>* ints[] = {nullptr, &state_.vsInt, &state_.vsBool,
                                               nullptr, &state_.psInt, &state_.psBool};
    for (std::uint32_t f = 0; f < kGlFileCount; ++f) {
        const std::uint32_t registers = GlFileRegisters(static_cast<GlFile>(f));
        RegisterRange& range = dirtyFiles_[f];
        // On first use the buffer and its mirror both start as zeros and the whole file is marked
        // as written, so values set before the buffer existed still go up. The file's index also
        // serves as its binding point.
        if (fileBuffers_[f] == 0) {
            glGenBuffers(1, &fileBuffers_[f]);
            glBindBuffer(GL_UNIFORM_BUFFER, fileBuffers_[f]);
            filesUp_[f].assign(static_cast<std::size_t>(registers) * 16, 0);
            glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(registers) * 16, filesUp_[f].data(),
                         GL_DYNAMIC_DRAW);
            glBindBufferBase(GL_UNIFORM_BUFFER, f, fileBuffers_[f]);
            range = RegisterRange{0, registers};
        }
        // What the device holds of the file; registers past it stay 0.
        const bool isBool = f == static_cast<std::uint32_t>(GlFile::VertexBool) ||
                            f == static_cast<std::uint32_t>(GlFile::PixelBool);
        // Counts in registers: 1024 floats or ints are 256 registers, while bools are held one to
        // a register.
        const std::size_t held = floats[f] != nullptr ? floats[f]->size() / 4 : ints[f]->size() / (isBool ? 1 : 4);
        const std::uint32_t end = std::min<std::uint32_t>({range.end, registers, static_cast<std::uint32_t>(held)});
        // False when nothing was written, or when the writes lie past what the device holds or the
        // file has room for.
        if (range.first < end) {
            std::size_t bytes = static_cast<std::size_t>(end - range.first) * 16;
            const void* data = nullptr;
            if (floats[f] != nullptr) {
                data = floats[f]->data() + static_cast<std::size_t>(range.first) * 4;
            } else if (!isBool) {
                data = ints[f]->data() + static_cast<std::size_t>(range.first) * 4;
            } else {
                // One bool a register, in its first four bytes.
                staging_.assign(bytes, 0);
                for (std::uint32_t r = range.first; r < end; ++r) {
                    // A non-zero value becomes exactly 1, so different ways of writing true
                    // compare as equal bytes below.
                    const std::int32_t v = (*ints[f])[r] != 0 ? 1 : 0;
                    std::memcpy(staging_.data() + static_cast<std::size_t>(r - range.first) * 16, &v, 4);
                }
                data = staging_.data();
            }
            // Only the registers from the first to the last that differ from what is up.
            std::vector<std::uint8_t>& up = filesUp_[f];
            const auto* bytesIn = static_cast<const std::uint8_t*>(data);
            const auto same = [&](std::uint32_t r) {
                // Compares bits and not numbers: 0.0 and -0.0 count as different, and a NaN with
                // the same bits counts as the same.
                return std::memcmp(bytesIn + static_cast<std::size_t>(r - range.first) * 16,
                                   up.data() + static_cast<std::size_t>(r) * 16, 16) == 0;
            };
            // Trims equal registers off both ends. If 4 up to 12 was written but only 6 and 9
            // differ, first becomes 6 and last 10, and 64 bytes go up at offset 96. Registers 7
            // and 8 go along, which keeps it to one upload per file.
            std::uint32_t first = range.first;
            std::uint32_t last = end;
            while (first < last && same(first)) ++first;
            while (last > first && same(last - 1)) --last;
            if (first < last) {
                const std::uint8_t* from = bytesIn + static_cast<std::size_t>(first - range.first) * 16;
                bytes = static_cast<std::size_t>(last - first) * 16;
                // The mirror must take the same bytes as the buffer, or later comparisons would
                // skip registers that need to go up.
                std::memcpy(up.data() + static_cast<std::size_t>(first) * 16, from, bytes);
                glBindBuffer(GL_UNIFORM_BUFFER, fileBuffers_[f]);
                glBufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(first) * 16, static_cast<GLsizeiptr>(bytes),
                                from);
            }
        }
        // Forgets the written range whether or not anything went up, so that the next writes start
        // a new one.
        range = RegisterRange{};
    }
}

// Gathers the render state that shaders read for themselves, such as clip planes, point size,
// alpha test and fog, into one uniform block. The block is built anew each time and sent only if
// it differs from the last one. It also switches the GL clip distances and program point size to
// match.
void GlDevice::UploadSystemLocked(PrimitiveType type) {
    const hl::DeviceState& s = state_;
    const bool vertexProgram = vertexShader_ != nullptr;
    GlSystemBlock block;
    // Holds the reciprocal of the size: a width of 1280 gives 0.00078125. A viewport without width
    // or height gives 1 and avoids a division by zero.
    block.viewport[0] = s.viewport.width > 0 ? 1.0f / static_cast<float>(s.viewport.width) : 1.0f;
    block.viewport[1] = s.viewport.height > 0 ? 1.0f / static_cast<float>(s.viewport.height) : 1.0f;
    // With a vertex program the planes are in clip space, else in world space; screen positions
    // of the fixed path are not clipped by them.
    const std::uint32_t planes = Rs(s, RenderState::ClipPlaneEnable);
    for (std::uint32_t i = 0; i < kMaxClipPlanes; ++i) {
        // The same test as in LinkedProgramLocked, and the two must agree: a distance switched on
        // here needs a vertex side that writes it.
        const bool on = (planes & (1u << i)) != 0 && i < limits_.clipDistances;
        states_.Switch(static_cast<GlSwitch>(static_cast<std::uint32_t>(GlSwitch::ClipDistance0) + i), on);
        // A plane that is off is sent as zeros, so changing its equation meanwhile does not cause
        // an upload.
        for (int c = 0; c < 4; ++c) block.clipPlanes[i][c] = on ? s.clipPlanes[i][static_cast<std::size_t>(c)] : 0.0f;
    }
    block.point[0] = StateFloat(s, RenderState::PointSize);
    block.point[1] = StateFloat(s, RenderState::PointSizeMin);
    // Capped at the largest point the driver draws.
    block.point[2] = std::min(StateFloat(s, RenderState::PointSizeMax), limits_.maxPointSize);
    // Every vertex side writes its point size.
    states_.Switch(GlSwitch::ProgramPointSize, true);
    if (Rs(s, RenderState::AlphaTestEnable) != 0) {
        block.pixel[0] = static_cast<std::int32_t>(Rs(s, RenderState::AlphaFunc));
        // Only the low eight bits of the reference count: 0x180 is taken as 0x80, which is 128.
        block.pixel[1] = static_cast<std::int32_t>(Rs(s, RenderState::AlphaRef) & 0xFF);
    }
    block.pixel[2] = Rs(s, RenderState::SrgbWriteEnable) != 0 ? 1 : 0;
    // Sprites are marked only while points are drawn, so the state can stay on between draws of
    // other primitives without touching them.
    block.pixel[3] = Rs(s, RenderState::PointSpriteEnable) != 0 && type == PrimitiveType::PointList ? 1 : 0;
    // Fog: the fixed pixel path's alone.
    if (Rs(s, RenderState::FogEnable) != 0 && pixelShader_ == nullptr) {
        block.fogMode[0] = 1;
        // Vertex fog from the fixed vertex path (a vertex program writes its own).
        block.fogMode[1] = vertexProgram ? 0 : static_cast<std::int32_t>(Rs(s, RenderState::FogVertexMode));
        block.fogMode[2] = Rs(s, RenderState::RangeFogEnable) != 0 ? 1 : 0;
        // Table fog of transformed vertices under a perspective projection (its last column
        // (0, 0, 1, 0)) runs by the eye's depth, the clip w; else by the depth buffer's value.
        bool transformed = !vertexProgram && declaration_ != nullptr;
        // Here transformed means that the device's projection is applied to the vertices. One
        // element whose position comes already transformed makes it false, as do a vertex program
        // and a missing declaration.
        for (std::size_t i = 0; transformed && i < declaration_->elements_.size(); ++i) {
            if (declaration_->elements_[i].usage == ElementUsage::PositionTransformed) transformed = false;
        }
        const Matrix4& p = s.projection;
        block.fogMode[3] = transformed && p.m[0][3] == 0.0f && p.m[1][3] == 0.0f && p.m[2][3] == 1.0f &&
                                   p.m[3][3] == 0.0f
                               ? 1
                               : 0;
        block.fog[0] = StateFloat(s, RenderState::FogStart);
        block.fog[1] = StateFloat(s, RenderState::FogEnd);
        block.fog[2] = StateFloat(s, RenderState::FogDensity);
        // The mode is a whole number sent as a float because it shares a vector with the fog
        // distances and density.
        block.fog[3] = static_cast<float>(Rs(s, RenderState::FogTableMode));
        const std::uint32_t c = Rs(s, RenderState::FogColor);
        // The colour is packed as 0xAARRGGBB. 0xFF804000 gives red 128 / 255, about 0.502, green
        // 64 / 255, about 0.251, blue 0 and alpha 1.
        block.fogColor[0] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
        block.fogColor[1] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
        block.fogColor[2] = static_cast<float>(c & 0xFF) / 255.0f;
        block.fogColor[3] = static_cast<float>((c >> 24) & 0xFF) / 255.0f;
    }
    // The first call creates the buffer already filled and ties it to its binding point. That tie
    // lasts, so later calls only replace the contents.
    if (systemBuffer_ == 0) {
        glGenBuffers(1, &systemBuffer_);
        glBindBuffer(GL_UNIFORM_BUFFER, systemBuffer_);
        glBufferData(GL_UNIFORM_BUFFER, sizeof block, &block, GL_DYNAMIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, kGlSystemBinding, systemBuffer_);
        system_ = block;
        return;
    }
    // system_ holds the bytes last sent. Most of this state stays the same from draw to draw, and
    // then the upload is skipped.
    if (std::memcmp(&block, &system_, sizeof block) == 0) return;
    system_ = block;
    glBindBuffer(GL_UNIFORM_BUFFER, systemBuffer_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
}

// Binds the texture and sampler state for each unit the program samples, and leaves the other
// units alone. The units, targets and shadow flags are those noted by SetUpLinkedLocked.
void GlDevice::BindProgramTexturesLocked(const LinkedProgram& program) {
    for (std::uint32_t unit = 0; unit < kMaxSamplers; ++unit) {
        if ((program.units & (1u << unit)) == 0) continue;
        // The target comes from the sampler's type in the program and not from the texture set on
        // the device, because GL reads a sampler only from the target that matches its type.
        BindUnitLocked(unit, TextureNameLocked(unit, program.unitTargets[unit]), program.unitTargets[unit]);
        ApplySamplerLocked(unit, (program.shadowUnits & (1u << unit)) != 0);
    }
}

}  // namespace platform::gfx::sdl
