// Inside the windowed back end: the graphics device drawn with OpenGL.
//
// The headless device underneath keeps every state, binding and resource and checks every call;
// this one puts the pixels into OpenGL instead of memory. Every surface and texture the device
// draws into or reads is an OpenGL image made when it is first used, on the drawing thread (the
// thread that clears, draws and presents): a resource made on a loader thread stays in its host
// copy until then, and one released anywhere gives its OpenGL names back at the next drawing call.
//
// Targets are kept in the device's row order (row 0 first), so what the device draws lies upside
// down in OpenGL's terms; Present turns the back buffer over once when it shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/gfx/shader_program_gl.h"
#include "platform/headless/gfx_headless_internal.h"
#include "platform/sdl/gl.h"
#include "platform/sdl/gl_fixed.h"
#include "platform/sdl/gl_limits.h"
#include "platform/sdl/gl_passes.h"
#include "platform/sdl/gl_states.h"

struct SDL_Window;

namespace platform::gfx::sdl {

// The OpenGL side of one standalone surface or texture.
struct GlImage {
    GLenum target = GL_TEXTURE_2D;  // GL_RENDERBUFFER for a surface with samples
    GLuint name = 0;
    GLuint resolved = 0;  // a surface with samples: the texture it resolves into
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Format format = Format::Unknown;
    GLsizei samples = 0;
    GLint baseLevel = 0;                  // the most detailed level sampled
    std::vector<std::uint32_t> revisions;  // per level: the host copy's revision that is up
    // Drawn from since its texels last went up: draws the rasterizer has not finished may still
    // read this store.
    bool drawn = false;
};

// Where a surface lies in its image.
struct GlAttachment {
    GLuint name = 0;
    bool renderbuffer = false;
    GLint level = 0;
    GLenum face = GL_TEXTURE_2D;  // a cube face for cube levels
    bool operator==(const GlAttachment&) const = default;
};

struct GlFramebufferKey {
    std::array<GlAttachment, kMaxRenderTargets> colour{};
    GlAttachment depth;
    bool depthHasStencil = false;
    bool operator==(const GlFramebufferKey&) const = default;
};

class GlDevice final : public hl::DeviceImpl {
public:
    GlDevice(std::uint32_t adapter, DeviceType type, std::uint32_t behaviour, const hl::Config& config,
             const PresentParameters& params, SDL_Window* window, void* context, const GlLimits& limits);
    ~GlDevice() override;

    // A reset takes the configuration's caps again, within the driver's limits.
    Result Reset(PresentParameters* params) override;
    // A full-screen device's window takes the back buffer's size.
    void FitWindow();
    // The cursor image reaches the window the device draws into, shown there until ShowCursor
    // hides it (or a reset drops it); the window outlives the device.
    Result SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, Surface* image) override;
    bool ShowCursor(bool show) override;
    void SetCursorWindow(Window* window) { cursorWindow_ = window; }
    // Made on the drawing thread, a program that does not compile gives null; made on another,
    // it is compiled at its first draw (which does nothing when it does not compile).
    VertexShader* CreateVertexShader(const void* program, std::size_t size) override;
    PixelShader* CreatePixelShader(const void* program, std::size_t size) override;

    // Test reads of any surface the device draws into (x, y from the top left).
    [[nodiscard]] bool ReadColor(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* argb);
    [[nodiscard]] bool ReadDepth(Surface* surface, std::uint32_t x, std::uint32_t y, float* depth);
    [[nodiscard]] bool ReadStencil(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* stencil);
    // The back buffer shown by the last present, as the device drew it.
    [[nodiscard]] bool ReadBackBuffer(std::uint32_t x, std::uint32_t y, std::uint32_t* argb);
    // The window as the last present left it (x, y from the top left of its drawable).
    [[nodiscard]] bool ReadWindow(std::uint32_t x, std::uint32_t y, std::uint32_t* argb);
    // The benches' count of each presented frame's passes (gl_passes.h).
    [[nodiscard]] bool CountPasses(bool on);
    [[nodiscard]] std::vector<PassCounts> LastFramePasses();
    [[nodiscard]] bool KeepsScreenDraws() const override;

protected:
    void ClearAreaLocked(const Rect& area, std::uint32_t flags, std::uint32_t color, float depth,
                         std::uint32_t stencil) override;
    void PresentLocked(const Rect* source, const Rect* dest) override;
    void ForgetLocked(hl::ObjectBase* object) override;
    void DrawLocked(const hl::DrawCall& call) override;
    // A test has the screen's draws dropped (SetScreenDrawsDropped) and the draw goes to the back
    // buffer or a target of its size.
    [[nodiscard]] bool ScreenDrawsDroppedLocked() const;
    // A test has the screen's draws dropped and the game marked what follows as this frame's
    // own passes (SetFrameOnlyDraws): its clears, draws and copies go unrasterised too.
    [[nodiscard]] bool FrameOnlyDrawsDroppedLocked() const;
    void ConstantsWrittenLocked(headless::CallKind kind, std::uint32_t first, std::uint32_t registers) override;
    bool StretchLocked(hl::SurfaceImpl* source, const Rect& from, hl::SurfaceImpl* dest, const Rect& to,
                       TextureFilter filter) override;
    bool ReadTargetLocked(hl::SurfaceImpl* target, hl::SurfaceImpl* dest) override;

private:
    // Makes the context current on the calling thread and gives back what was released; false
    // when it cannot be made current.
    [[nodiscard]] bool CurrentLocked();
    [[nodiscard]] GlImage* ImageLocked(hl::ObjectBase* object);
    // A texture's image with every level made, without texels yet; false for other objects.
    [[nodiscard]] bool MakeTextureImageLocked(hl::ObjectBase* object, GlImage* image);
    // Before new texels go up into a texture drawn from since its last upload: the image takes a
    // store of its own, with every level to go up again from its host copy, so that the upload
    // never waits for the draws still reading the old one (which goes when they are done). Left
    // as it is when a level that is up has no host copy to go up from, and for targets.
    void RenewDrawnImageLocked(hl::ObjectBase* texture, GlImage* image, std::span<hl::Level> levels);
    // A texture of that usage keeps eight-bit colour as sRGB that samplers decode when asked.
    [[nodiscard]] bool SrgbCapable(std::uint32_t usage) const;
    [[nodiscard]] bool SurfaceAttachmentLocked(hl::SurfaceImpl* surface, GlAttachment* attachment);
    // A surface with samples resolved into its texture; the surface's own attachment otherwise.
    [[nodiscard]] bool ReadableAttachmentLocked(hl::SurfaceImpl* surface, GlAttachment* attachment);
    [[nodiscard]] GLuint FramebufferLocked(const GlFramebufferKey& key);
    // Binds the framebuffer of the bound targets and depth surface for drawing.
    [[nodiscard]] bool BindTargetsLocked();
    [[nodiscard]] hl::SurfaceImpl* OwnSurface(Surface* surface) const;
    [[nodiscard]] bool BindReadLocked(hl::SurfaceImpl* surface, std::uint32_t x, std::uint32_t y);
    // The bound targets as a pass of the count describes them.
    [[nodiscard]] PassCounts BoundTargetsLocked();
    [[nodiscard]] PassCounts SurfaceTargetLocked(hl::SurfaceImpl* surface);

    struct FixedProgram {
        FixedVertexKey vertex;
        FixedPixelKey pixel;
        GLuint program = 0;  // 0: it did not link
        GLint transform = -1;
        GLint world = -1;
        GLint worldView = -1;
        GLint screen = -1;
        GLint pointScale = -1;
        GLint alphaRef = -1;
        GLint factor = -1;
    };
    struct GlBuffer {
        GLuint name = 0;
        std::uint32_t revision = 0;  // the host copy's revision that is up
    };
    // An indexed triangle strip drawn as the list of its triangles: the strips of the ground and
    // the roads join their pieces with repeated indices, and the rasterizer would set up each
    // of those empty triangles. Each range of an index buffer drawn as a strip since the buffer
    // was last written keeps its list.
    struct StripList {
        std::uint32_t start = 0;
        std::uint32_t count = 0;  // the strip's indices
        GLuint name = 0;
        GLsizei indices = 0;      // the list's
    };
    struct StripLists {
        std::uint32_t revision = 0;  // the index buffer's revision the lists were made from
        std::vector<StripList> ranges;
    };
    struct AppliedSampler {
        bool known = false;
        bool compare = false;
        std::array<std::uint32_t, kSamplerStateIdCount> values{};
    };

    // The registers a constant switch of a program reads (see GlConstantSwitchNames).
    struct ConstantSwitch {
        std::uint32_t first = 0;
        std::uint32_t registers = 0;
        std::uint32_t components = 4;  // of each register
        bool always = false;           // no float constant of the program: always on
    };
    // The compiled stages of one container shader, smooth and flat.
    struct GlShader {
        // By flat, then unclipped (vertex sides), then a pixel side's switches or a vertex side
        // without the point size, then the constant switches: 0 not compiled yet.
        std::unordered_map<std::uint32_t, GLuint> stage;
        bool failed = false;
        bool switchesKnown = false;
        std::vector<ConstantSwitch> switches;
    };
    // One linked pair: a container shader or the fixed path on each side.
    struct LinkedProgram {
        const hl::ObjectBase* vertex = nullptr;  // null: the fixed path
        const hl::ObjectBase* pixel = nullptr;
        bool flat = false;
        bool clipped = true;  // a program vertex side that writes the clip distances
        bool points = true;   // ... and the point size
        GlPixelSwitches pixelSwitches;  // of a program pixel side
        std::uint32_t constantSwitches = 0;  // of a program pixel side
        FixedProgram fixed;  // the keys and uniforms of a fixed side; fixed.program is the pair's
        std::uint32_t units = 0;        // bit n: the program samples unit n
        std::uint32_t shadowUnits = 0;  // bit n: ... with depth comparison
        std::array<GLenum, kMaxSamplers> unitTargets{};
    };
    // The index buffer last drawn from: the revision of its bytes that is up, under that name.
    struct AppliedIndices {
        const hl::ObjectBase* buffer = nullptr;
        std::uint32_t revision = 0;
        GLuint name = 0;
    };
    // What the vertex inputs were last set up from (and the revisions of the buffers' bytes then
    // up, and the index buffer, which do not change the inputs).
    struct AppliedStreams {
        const hl::DeclarationImpl* declaration = nullptr;
        std::array<hl::StreamBinding, kMaxStreams> streams{};
        std::array<GLuint, kMaxStreams> names{};
        std::array<std::uint32_t, kMaxStreams> revisions{};
        AppliedIndices indices;
        bool operator==(const AppliedStreams& o) const {
            if (declaration != o.declaration || names != o.names) return false;
            for (std::size_t i = 0; i < streams.size(); ++i) {
                const hl::StreamBinding& a = streams[i];
                const hl::StreamBinding& b = o.streams[i];
                if (a.buffer != b.buffer || a.offset != b.offset || a.stride != b.stride || a.frequency != b.frequency) {
                    return false;
                }
            }
            return true;
        }
    };
    struct RegisterRange {
        std::uint32_t first = 0xFFFFFFFFu;
        std::uint32_t end = 0;
    };

    // ---- draws (gl_draw.cpp)
    void ApplyStatesLocked();
    void FixedKeysLocked(FixedVertexKey* vertex, FixedPixelKey* pixel, PrimitiveType type) const;
    [[nodiscard]] const FixedProgram* FixedProgramLocked(PrimitiveType type);
    // The pixel side's switches the states give a draw of the type (as UploadSystemLocked sets
    // the system block).
    [[nodiscard]] GlPixelSwitches PixelSwitchesLocked(PrimitiveType type) const;
    void SetFixedUniformsLocked(const FixedProgram& program);
    // Brings every level whose host copy changed up to OpenGL.
    void UploadLocked(hl::ObjectBase* texture, GlImage* image);
    void BindTexturesLocked();
    [[nodiscard]] GLuint WhiteTextureLocked();
    void ApplySamplerLocked(std::uint32_t stage, bool compare = false);
    // The texture of the unit brought up to date, when it is of the target's kind; 0 otherwise.
    [[nodiscard]] GLuint TextureNameLocked(std::uint32_t unit, GLenum target);
    void BindUnitLocked(std::uint32_t unit, GLuint name, GLenum target);
    GlBuffer* BufferLocked(hl::ObjectBase* object, const std::vector<std::uint8_t>& bytes, std::uint32_t revision,
                           GLenum target);
    [[nodiscard]] bool BindStreamsLocked(bool indexed);
    const StripList* StripListLocked(std::uint32_t start, std::uint32_t count);

    // ---- programs (gl_programs.cpp)
    // A shader just made, compiled when this is the drawing thread: released and null when it
    // does not compile.
    template <typename Impl, typename Shader>
    [[nodiscard]] Shader* CompiledOrNull(Shader* shader);
    // Compiles the shader's stage for the shade mode (and a pixel side for its switches, a vertex
    // side for points or not) once; 0 when it does not compile.
    [[nodiscard]] GLuint ShaderStageLocked(const hl::ObjectBase* shader, const ShaderProgram& program, bool flat,
                                           bool clipped = true, const GlPixelSwitches& pixel = {},
                                           std::uint32_t constantSwitches = 0, bool points = true);
    // The constant switches of the bound pixel side that the pixel registers turn on.
    [[nodiscard]] std::uint32_t ConstantSwitchesLocked();
    [[nodiscard]] const LinkedProgram* LinkedProgramLocked(PrimitiveType type);
    void SetUpLinkedLocked(LinkedProgram* linked);
    // The register files and the system block brought up to date for a program draw.
    void UploadRegistersLocked();
    void UploadSystemLocked(PrimitiveType type);
    // Locations and block bindings of a program just linked.
    void FindUniformsLocked(FixedProgram* program);
    void BindProgramTexturesLocked(const LinkedProgram& program);

    [[nodiscard]] bool ReadColorLocked(hl::SurfaceImpl* surface, std::uint32_t x, std::uint32_t y,
                                       std::uint32_t* argb);

    static constexpr GLuint kNoFramebuffer = 0xFFFFFFFFu;
    static constexpr GLuint kNoName = 0xFFFFFFFFu;
    // The texture unit uploads bind to, past the samplers.
    static constexpr std::uint32_t kUploadUnit = kMaxSamplers;

    SDL_Window* window_;
    Window* cursorWindow_ = nullptr;
    bool cursorHidden_ = false;
    void ShowCursorImage();
    void* context_;
    GlLimits limits_;
    GLuint boundDraw_ = kNoFramebuffer;  // the framebuffer bound for drawing, as far as known
    // A clear of a depth image's depth without its stencil waits until something could see that
    // depth (a draw, a read of it): a clear that writes the whole area's depth first makes it
    // needless. On a software rasterizer such a clear goes over every pixel to keep the stencil.
    struct HeldDepthClear {
        bool valid = false;
        GlAttachment depth;
        bool hasStencil = false;
        Rect area{};
        float value = 0.0f;
    };
    HeldDepthClear heldDepth_;
    // Puts the held depth clear into the image, through the bound targets when they hold it.
    void SettleDepthClearLocked();
    // The next draw meets the held clear's depth: the bound depth surface or a texture it samples.
    [[nodiscard]] bool HeldDepthSeenByDrawLocked();
    int swapInterval_ = -1;
    GlPassCounter passes_;
    std::unordered_map<const hl::ObjectBase*, GlImage> images_;
    std::vector<std::pair<GlFramebufferKey, GLuint>> framebuffers_;
    GlStates states_;
    std::vector<FixedProgram> fixedPrograms_;
    std::unordered_map<const hl::ObjectBase*, GlBuffer> buffers_;
    std::unordered_map<const hl::ObjectBase*, StripLists> stripLists_;
    GLuint vertexArray_ = 0;
    std::uint32_t enabledAttribs_ = 0;
    bool defaultsSet_ = false;
    AppliedStreams appliedStreams_;
    GLuint whiteTexture_ = 0;
    std::array<GLuint, kMaxSamplers + 1> boundTextures_{};
    std::array<GLenum, kMaxSamplers + 1> boundTargets_{};
    std::array<GLuint, kMaxSamplers> samplers_{};
    std::array<AppliedSampler, kMaxSamplers> appliedSamplers_{};
    std::unordered_map<const hl::ObjectBase*, GlShader> shaders_;
    std::vector<LinkedProgram> linked_;
    std::array<GLuint, kGlFileCount> fileBuffers_{};
    std::array<RegisterRange, kGlFileCount> dirtyFiles_{};
    // What each file's buffer holds, as it went up: registers written again with the values they
    // hold there go up no more (much of a frame sets the same matrices again draw after draw).
    std::array<std::vector<std::uint8_t>, kGlFileCount> filesUp_;
    GLuint systemBuffer_ = 0;
    GlSystemBlock system_;
    std::vector<std::uint8_t> staging_;
    std::vector<GLuint> deadBuffers_;
    std::vector<GLuint> deadShaders_;
    std::vector<GLuint> deadPrograms_;
    std::vector<GLuint> deadTextures_;
    std::vector<GLuint> deadRenderbuffers_;
    std::vector<GLuint> deadFramebuffers_;
};

}  // namespace platform::gfx::sdl
