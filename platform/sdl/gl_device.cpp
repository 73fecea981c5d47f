/*
 * Carries the device's surfaces and textures over to OpenGL: clears, copies, presents and pixel
 * reads work on images made the first time something asks for them, through framebuffers kept by
 * their set of attachments. Methods ending in Locked expect the caller to hold mutex_.
 * CurrentLocked comes before the GL work, for it makes the context current and deletes the names
 * ForgetLocked put aside. The device's row 0 is row 0 of its images, so only the window needs its
 * rows turned. A depth clear may wait in heldDepth_ until SettleDepthClearLocked issues it or a
 * later clear covers it.
 */
#include "platform/sdl/gl_device.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/headless/gfx_headless.h"
#include "platform/sdl/gl_formats.h"
#include "platform/sdl/video_driver.h"
#include "platform/window.h"

namespace platform::gfx::sdl {
namespace {

int SwapIntervalOf(std::uint32_t presentInterval) {
    // A swap waits for one blank at most here, so intervals two to four wait one as well.
    return presentInterval == kPresentIntervalImmediate ? 0 : 1;
}

// One byte of a packed colour as 0..1: shift 16 of 0xFF804020 picks 0x80, which gives 128 / 255,
// about 0.502.
float Channel(std::uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFFu) / 255.0f; }

// An empty or inverted rectangle counts as no pixels, and the product is taken in 64 bits.
std::uint64_t AreaPixels(const Rect& area) {
    const auto w = static_cast<std::uint64_t>(area.right > area.left ? area.right - area.left : 0);
    const auto h = static_cast<std::uint64_t>(area.bottom > area.top ? area.bottom - area.top : 0);
    return w * h;
}

// For these formats ReadColorLocked answers alpha 255, whatever the image's own alpha channel
// holds.
bool HasNoAlpha(Format format) {
    return format == Format::X8R8G8B8 || format == Format::X8B8G8R8 || format == Format::X1R5G5B5;
}

// Types 0 and 1 both give 0, which ImageLocked takes as a plain texture; from 2 on the type's
// value is the number of samples.
GLsizei SamplesOf(MultisampleType type) {
    const auto n = static_cast<GLsizei>(type);
    return n >= 2 ? n : 0;
}

// Works on the framebuffer bound to GL_FRAMEBUFFER, so the caller binds the one it is building
// first.
void Attach(GLenum point, const GlAttachment& a) {
    if (a.renderbuffer) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, a.name);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, point, a.face, a.name, a.level);
    }
}

// Sizes and swizzle of a new texture; every level is made at once, without texels yet.
void SetUpTexture(GLenum target, const GlFormat& f, std::uint32_t levels) {
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // OpenGL expects a chain down to 1 x 1 unless told where it ends: three levels give a last
    // level of 2, and a shorter chain is complete with that for mipmapped sampling.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!f.depth) glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
}

// A texture with every level (of every face: levels run face by face, perFace each) made.
// srgb: eight-bit colour is kept as sRGB that samplers decode only when asked.
bool MakeTexture(GLenum target, Format format, const std::vector<hl::Level>& levels, std::uint32_t perFace,
                 bool srgb, GlImage* image) {
    GlFormat f = GlFormatOf(format);
    // Only formats kept as GL_RGBA8 have the sRGB twin used here; for the others the request is
    // quietly dropped and the texture is made as usual.
    srgb = srgb && f.internal == GL_RGBA8;
    if (srgb) f.internal = GL_SRGB8_ALPHA8;
    // Checked before a name is generated, so a failure leaves nothing to delete.
    if (f.internal == 0 || levels.empty() || perFace == 0) return false;
    image->target = target;
    image->format = format;
    image->width = levels[0].width;
    image->height = levels[0].height;
    glGenTextures(1, &image->name);
    glBindTexture(target, image->name);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto w = static_cast<GLsizei>(levels[i].width);
        const auto h = static_cast<GLsizei>(levels[i].height);
        const auto internal = static_cast<GLint>(f.internal);
        if (target == GL_TEXTURE_3D) {
            glTexImage3D(target, static_cast<GLint>(i), internal, w, h, static_cast<GLsizei>(levels[i].depth), 0,
                         f.format, f.type, nullptr);
        } else if (target == GL_TEXTURE_CUBE_MAP) {
            // The levels of a cube lie face after face: with three levels per face, index 7 is
            // face 7 / 3 = 2 and its level 7 % 3 = 1.
            glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i / perFace),
                         static_cast<GLint>(i % perFace), internal, w, h, 0, f.format, f.type, nullptr);
        } else {
            glTexImage2D(target, static_cast<GLint>(i), internal, w, h, 0, f.format, f.type, nullptr);
        }
    }
    // For a cube the chain is as long as one face's levels, not the whole vector: six faces of
    // three levels make 18 entries but a last level of 2.
    SetUpTexture(target, f, target == GL_TEXTURE_CUBE_MAP ? perFace : static_cast<std::uint32_t>(levels.size()));
    if (srgb) glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
    return true;
}

// The position of a level in its texture, from the addresses alone: level must point into this
// texture's levels_, or the result means nothing.
template <typename T>
std::uint32_t LevelIndex(const T* texture, const hl::Level* level) {
    return static_cast<std::uint32_t>(level - texture->levels_.data());
}

}  // namespace

// Needs the context current on the calling thread, as the settings below go straight to it; SDL
// leaves a context current when it creates it. The base class fills caps_ first, and they are then
// narrowed to what the driver can do.
GlDevice::GlDevice(std::uint32_t adapter, DeviceType type, std::uint32_t behaviour, const hl::Config& config,
                   const PresentParameters& params, SDL_Window* window, void* context, const GlLimits& limits)
    : DeviceImpl(adapter, type, behaviour, config, params), window_(window), context_(context), limits_(limits) {
    caps_ = CapsWithin(caps_, limits_);
    // kNoName marks a unit whose binding is not known; code that binds behind this record's back
    // sets it again.
    boundTextures_.fill(kNoName);
    boundTargets_.fill(GL_TEXTURE_2D);
    // With OpenGL's default of 4, rows would be padded: three texels of two bytes take 6 bytes but
    // would be stepped over as 8.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Flat shading takes the first vertex's colour, as the device does.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Point sprites run their texture coordinates from the top of the point down, in the
    // targets' row order.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    FitWindow();
}

void GlDevice::FitWindow() {
    // A full-screen back buffer is the whole screen: the window's drawable takes its size. In a
    // window the player's size stays and Present scales the back buffer into it.
    if (params_.windowed || params_.backBufferWidth == 0 || params_.backBufferHeight == 0) return;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // A window that already has the size is left alone, so no needless resize is asked for.
    if (static_cast<std::uint32_t>(width) == params_.backBufferWidth &&
        static_cast<std::uint32_t>(height) == params_.backBufferHeight) {
        return;
    }
    SDL_SetWindowSize(window_, static_cast<int>(params_.backBufferWidth), static_cast<int>(params_.backBufferHeight));
}

// The context belongs to the device and ends with it; the window is left to whoever made it.
GlDevice::~GlDevice() {
    // The context takes every name it made with it.
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_DeleteContext(context_);
}

// The base class checks and keeps the image; the window hears of it only when that succeeded, so a
// refused image leaves the shown cursor as it was.
Result GlDevice::SetCursorProperties(std::uint32_t hotX, std::uint32_t hotY, Surface* image) {
    const Result result = DeviceImpl::SetCursorProperties(hotX, hotY, image);
    if (Succeeded(result)) ShowCursorImage();
    return result;
}

bool GlDevice::ShowCursor(bool show) {
    const bool before = DeviceImpl::ShowCursor(show);
    cursorHidden_ = !show;
    ShowCursorImage();
    return before;
}

// Brings the window's cursor in line with the state the base class keeps. Without a set image, or
// while the cursor is hidden, the window gets a null image. Does nothing until a cursor window has
// been given.
void GlDevice::ShowCursorImage() {
    if (cursorWindow_ == nullptr) return;
    const headless::CursorState cursor = headless::GetCursor(this);
    if (!cursor.set || cursorHidden_) {
        cursorWindow_->SetCursorImage(nullptr);
        return;
    }
    // A new image each time, so one the window still shares is not changed under it.
    auto image = std::make_shared<CursorImage>();
    image->width = cursor.width;
    image->height = cursor.height;
    image->hotX = cursor.hotX;
    image->hotY = cursor.hotY;
    image->pixels = cursor.pixels;
    cursorWindow_->SetCursorImage(std::move(image));
}

Result GlDevice::Reset(PresentParameters* params) {
    const Result result = DeviceImpl::Reset(params);
    std::lock_guard lock(mutex_);
    // Narrowed again whether or not the reset succeeded, so the driver's limits hold over whatever
    // the base class left in caps_.
    caps_ = CapsWithin(caps_, limits_);
    if (Succeeded(result)) FitWindow();
    // A reset drops the device cursor: the window shows its own until an image is set again.
    if (cursorWindow_ != nullptr) cursorWindow_->SetCursorImage(nullptr);
    // The reset cleared every register.
    for (std::uint32_t f = 0; f < kGlFileCount; ++f) {
        // Each range covers its whole register file, so none of the values from before the reset
        // is taken as still current.
        dirtyFiles_[f] = RegisterRange{0, GlFileRegisters(static_cast<GlFile>(f))};
    }
    return result;
}

// The gate to the context: it makes it current on this thread, then deletes the names that waited
// for that. False means no GL call may follow. Switching is skipped when the context is current
// already, so calling this at the start of each operation is cheap.
bool GlDevice::CurrentLocked() {
    if (SDL_GL_GetCurrentContext() != context_ && SDL_GL_MakeCurrent(window_, context_) != 0) return false;
    if (!deadFramebuffers_.empty()) {
        // Deleting the bound framebuffer makes OpenGL fall back to the window's. Were the old name
        // still recorded, a new framebuffer given the same number would be taken for bound and
        // draws would land in the window.
        if (std::find(deadFramebuffers_.begin(), deadFramebuffers_.end(), boundDraw_) != deadFramebuffers_.end()) {
            boundDraw_ = kNoFramebuffer;
        }
        glDeleteFramebuffers(static_cast<GLsizei>(deadFramebuffers_.size()), deadFramebuffers_.data());
        deadFramebuffers_.clear();
    }
    if (!deadTextures_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(deadTextures_.size()), deadTextures_.data());
        deadTextures_.clear();
    }
    if (!deadBuffers_.empty()) {
        glDeleteBuffers(static_cast<GLsizei>(deadBuffers_.size()), deadBuffers_.data());
        deadBuffers_.clear();
    }
    if (!deadPrograms_.empty()) {
        // A name given back may come again for another program: forget which one is in use.
        states_.UseProgram(0);
        for (const GLuint program : deadPrograms_) glDeleteProgram(program);
        deadPrograms_.clear();
    }
    // Programs go before shaders: OpenGL only marks a shader for deletion while a program still
    // has it attached.
    for (const GLuint shader : deadShaders_) glDeleteShader(shader);
    deadShaders_.clear();
    if (!deadRenderbuffers_.empty()) {
        glDeleteRenderbuffers(static_cast<GLsizei>(deadRenderbuffers_.size()), deadRenderbuffers_.data());
        deadRenderbuffers_.clear();
    }
    return true;
}

// Drops what was made for an object that goes away. The object serves as a key only and is not
// read through, and no GL call is made, so this works whether or not the context is current; names
// go to the dead lists for CurrentLocked. Every cache entry keyed by the address has to go, since
// a later object may get the same one.
void GlDevice::ForgetLocked(hl::ObjectBase* object) {
    // A buffer or declaration made later at the same place must set the inputs up again.
    appliedStreams_ = AppliedStreams{};
    if (const auto shader = shaders_.find(object); shader != shaders_.end()) {
        for (const auto& [key, stage] : shader->second.stage) {
            if (stage != 0) deadShaders_.push_back(stage);
        }
        shaders_.erase(shader);
        // Programs linked from this shader go too, whichever of the two stages it was; otherwise a
        // new shader at the same address would be drawn with the old program.
        for (auto it = linked_.begin(); it != linked_.end();) {
            if (it->vertex == object || it->pixel == object) {
                if (it->fixed.program != 0) deadPrograms_.push_back(it->fixed.program);
                it = linked_.erase(it);
            } else {
                ++it;
            }
        }
        return;
    }
    if (const auto buffer = buffers_.find(object); buffer != buffers_.end()) {
        deadBuffers_.push_back(buffer->second.name);
        buffers_.erase(buffer);
        // The strips drawn from an index buffer as their triangles go with it.
        if (const auto lists = stripLists_.find(object); lists != stripLists_.end()) {
            for (const StripList& range : lists->second.ranges) deadBuffers_.push_back(range.name);
            stripLists_.erase(lists);
        }
        return;
    }
    const auto found = images_.find(object);
    if (found == images_.end()) return;
    const GlImage& image = found->second;
    // Nothing can see the depth of an image that goes.
    if (heldDepth_.valid && heldDepth_.depth.name == image.name &&
        heldDepth_.depth.renderbuffer == (image.target == GL_RENDERBUFFER)) {
        heldDepth_.valid = false;
    }
    // Zero is left out because empty attachments carry it, and so do images without a resolved
    // texture; two zeros would otherwise count as a match. A framebuffer is matched through either
    // of the image's names, as resolving uses both.
    const auto uses = [&image](const GlAttachment& a) {
        return a.name != 0 && (a.name == image.name || a.name == image.resolved);
    };
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        const GlFramebufferKey& key = it->first;
        if (uses(key.depth) || std::any_of(key.colour.begin(), key.colour.end(), uses)) {
            deadFramebuffers_.push_back(it->second);
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
    // The number may be given to a new texture after the deletion, and a unit still recorded with
    // it would then seem to have the new one bound.
    for (GLuint& bound : boundTextures_) {
        if (bound == image.name) bound = kNoName;
    }
    if (image.target == GL_RENDERBUFFER) {
        deadRenderbuffers_.push_back(image.name);
    } else {
        deadTextures_.push_back(image.name);
    }
    if (image.resolved != 0) deadTextures_.push_back(image.resolved);
    images_.erase(found);
}

bool GlDevice::SrgbCapable(std::uint32_t usage) const {
    // Colour targets too: writes never encode (the programs encode themselves), reads and copies
    // skip the decode, so their bytes stay as drawn; a sampler decodes only when asked.
    return limits_.srgbDecode && (usage & kUsageDepthStencil) == 0;
}

// The image behind an object, made on first use and kept until ForgetLocked. Only storage is made
// here; a plain surface's pixels go up separately through UploadLocked. Null when the format has
// no OpenGL counterpart or the kind of object holds no image, and nothing is remembered then, so
// the next call tries again.
GlImage* GlDevice::ImageLocked(hl::ObjectBase* object) {
    if (const auto found = images_.find(object); found != images_.end()) return &found->second;
    // New textures are bound on the unit of uploads, which no sampler reads.
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    boundTextures_[kUploadUnit] = kNoName;
    GlImage image;
    switch (object->kind_) {
        case hl::ObjectKind::Surface: {
            auto* s = static_cast<hl::SurfaceImpl*>(object);
            const GlFormat f = GlFormatOf(s->format_);
            if (f.internal == 0) return nullptr;
            image.format = s->format_;
            image.width = s->level_->width;
            image.height = s->level_->height;
            image.samples = SamplesOf(s->multisample_);
            const auto w = static_cast<GLsizei>(image.width);
            const auto h = static_cast<GLsizei>(image.height);
            // Multisampled surfaces live in a renderbuffer, which cannot be sampled. A colour one
            // gets a texture of the same size beside it for ReadableAttachmentLocked to resolve
            // into; a depth one gets none, and resolved stays 0 as the sign of that.
            if (image.samples > 0) {
                image.target = GL_RENDERBUFFER;
                glGenRenderbuffers(1, &image.name);
                glBindRenderbuffer(GL_RENDERBUFFER, image.name);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, image.samples, f.internal, w, h);
                if (!f.depth) {
                    glGenTextures(1, &image.resolved);
                    glBindTexture(GL_TEXTURE_2D, image.resolved);
                    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), w, h, 0, f.format, f.type, nullptr);
                    SetUpTexture(GL_TEXTURE_2D, f, 1);
                }
            } else {
                glGenTextures(1, &image.name);
                glBindTexture(GL_TEXTURE_2D, image.name);
                glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), w, h, 0, f.format, f.type, nullptr);
                SetUpTexture(GL_TEXTURE_2D, f, 1);
            }
            break;
        }
        default:
            if (!MakeTextureImageLocked(object, &image)) return nullptr;
            break;
    }
    return &images_.emplace(object, image).first->second;
}

bool GlDevice::MakeTextureImageLocked(hl::ObjectBase* object, GlImage* image) {
    switch (object->kind_) {
        case hl::ObjectKind::Texture: {
            auto* t = static_cast<hl::TextureImpl*>(object);
            // Only cubes split their levels by face; the 1 passed here and for volumes just meets
            // MakeTexture's check for zero.
            return MakeTexture(GL_TEXTURE_2D, t->format_, t->levels_, 1, SrgbCapable(t->usage_), image);
        }
        case hl::ObjectKind::CubeTexture: {
            auto* t = static_cast<hl::CubeTextureImpl*>(object);
            return MakeTexture(GL_TEXTURE_CUBE_MAP, t->format_, t->levels_, t->levelCount_, SrgbCapable(t->usage_),
                               image);
        }
        case hl::ObjectKind::VolumeTexture: {
            auto* t = static_cast<hl::VolumeTextureImpl*>(object);
            return MakeTexture(GL_TEXTURE_3D, t->format_, t->levels_, 1, SrgbCapable(t->usage_), image);
        }
        default:
            return false;
    }
}

// Gives a texture that draws have used a fresh store before changed levels are written, so that
// the write need not wait for those draws. It acts only if some unlocked level changed and every
// level already up can be sent again. Image revisions not matching the level count mean there is
// no complete record to compare with, and the image stays.
void GlDevice::RenewDrawnImageLocked(hl::ObjectBase* texture, GlImage* image, std::span<hl::Level> levels) {
    if (!image->drawn || texture->kind_ == hl::ObjectKind::Surface || image->revisions.size() != levels.size()) return;
    // A software rasterizer makes a write into a store that queued draws read wait until they are
    // all done. Targets are not renewed: framebuffers hold their names.
    std::uint32_t usage = 0;
    if (texture->kind_ == hl::ObjectKind::Texture) usage = static_cast<hl::TextureImpl*>(texture)->usage_;
    if (texture->kind_ == hl::ObjectKind::CubeTexture) usage = static_cast<hl::CubeTextureImpl*>(texture)->usage_;
    if (texture->kind_ == hl::ObjectKind::VolumeTexture) usage = static_cast<hl::VolumeTextureImpl*>(texture)->usage_;
    if ((usage & (kUsageRenderTarget | kUsageDepthStencil)) != 0) return;
    bool changed = false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const hl::Level& level = levels[i];
        if (level.revision != image->revisions[i] && !level.locked) changed = true;
        // A level that is up must be able to go up again into the new store.
        const bool up = image->revisions[i] != 0;
        // Revision 0 stands for a level not sent yet, which loses nothing. One that is up but
        // locked, or has neither bytes nor a fill to send, would come out blank in the new store,
        // so the whole renewal is called off.
        if (up && (level.locked || (level.bytes.empty() && !level.filled))) return;
    }
    if (!changed) return;
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    boundTextures_[kUploadUnit] = kNoName;
    GlImage renewed;
    // On failure the old image has not been touched and stays in use.
    if (!MakeTextureImageLocked(texture, &renewed)) return;
    for (GLuint& bound : boundTextures_) {
        if (bound == image->name) bound = kNoName;
    }
    // OpenGL keeps the old store alive for the draws already queued on it, even after its name is
    // deleted.
    deadTextures_.push_back(image->name);
    *image = renewed;
    // Every level now counts as not sent, the unchanged ones included, as the new store holds none
    // of them.
    image->revisions.assign(levels.size(), 0);
}

// Finds how a surface is attached to a framebuffer. A surface that is its own owner has an image
// to itself; one that is a level of a texture shares the texture's image, and its place there
// gives the mip level and, for a cube, the face. Levels of other owners, volumes among them,
// answer false.
bool GlDevice::SurfaceAttachmentLocked(hl::SurfaceImpl* surface, GlAttachment* attachment) {
    hl::ObjectBase* top = surface->owner_;
    const GlImage* image = ImageLocked(top);
    if (image == nullptr) return false;
    *attachment = GlAttachment{};
    attachment->name = image->name;
    if (top == surface) {
        attachment->renderbuffer = image->target == GL_RENDERBUFFER;
        return true;
    }
    if (top->kind_ == hl::ObjectKind::Texture) {
        attachment->level = static_cast<GLint>(LevelIndex(static_cast<hl::TextureImpl*>(top), surface->level_));
        return true;
    }
    if (top->kind_ == hl::ObjectKind::CubeTexture) {
        const auto* cube = static_cast<hl::CubeTextureImpl*>(top);
        const std::uint32_t index = LevelIndex(cube, surface->level_);
        attachment->level = static_cast<GLint>(index % cube->levelCount_);
        attachment->face = static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + index / cube->levelCount_);
        return true;
    }
    return false;
}

// Like SurfaceAttachmentLocked, but a multisampled colour surface is first resolved into its
// single-sample texture, and that is what comes back. The resolve is done anew at each call, so
// the result shows the draws so far. It changes both framebuffer bindings, so callers bind their
// own after it.
bool GlDevice::ReadableAttachmentLocked(hl::SurfaceImpl* surface, GlAttachment* attachment) {
    if (!SurfaceAttachmentLocked(surface, attachment)) return false;
    if (!attachment->renderbuffer) return true;
    const GlImage* image = ImageLocked(surface->owner_);
    if (image->resolved == 0) return true;  // depth with samples: read as it is
    GlFramebufferKey from;
    from.colour[0] = *attachment;
    GlFramebufferKey to;
    to.colour[0].name = image->resolved;
    const GLuint fromName = FramebufferLocked(from);
    const GLuint toName = FramebufferLocked(to);
    if (fromName == 0 || toName == 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fromName);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toName);
    // The resolve's framebuffer is bound now; forgetting the record makes BindTargetsLocked bind
    // the device's targets again before the next draw.
    boundDraw_ = kNoFramebuffer;
    // The scissor test cuts blits as well, so left on it would resolve only the last scissor area.
    states_.Switch(GlSwitch::ScissorTest, false);
    const auto w = static_cast<GLint>(image->width);
    const auto h = static_cast<GLint>(image->height);
    if (passes_.Enabled()) {
        PassCounts resolved = SurfaceTargetLocked(surface);
        // The copy is counted for the texture it writes, which has one sample per pixel, not for
        // the surface it reads.
        resolved.samples = 0;
        passes_.Copy(toName, resolved, std::uint64_t{image->width} * image->height);
    }
    // Resolving samples allows no scaling: both rectangles must have the same size.
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    *attachment = to.colour[0];
    return true;
}

// Returns the framebuffer for a set of attachments, making it at first use; 0 when the driver
// finds the set incomplete. Making one changes both the read and the draw binding, so a caller
// that needs two names gets both before it binds either, as the resolve and StretchLocked do. A
// failed set is not remembered and is tried again at the next call.
GLuint GlDevice::FramebufferLocked(const GlFramebufferKey& key) {
    for (const auto& [k, name] : framebuffers_) {
        if (k == key) return name;
    }
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    boundDraw_ = kNoFramebuffer;
    std::array<GLenum, kMaxRenderTargets> buffers{};
    bool anyColour = false;
    for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        // An empty slot keeps its place as GL_NONE, so that shader output i still reaches target
        // i: with only slot 1 filled the list starts with GL_NONE, GL_COLOR_ATTACHMENT1.
        buffers[i] = GL_NONE;
        if (key.colour[i].name == 0) continue;
        Attach(GL_COLOR_ATTACHMENT0 + i, key.colour[i]);
        buffers[i] = GL_COLOR_ATTACHMENT0 + i;
        anyColour = true;
    }
    if (key.depth.name != 0) Attach(key.depthHasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, key.depth);
    glDrawBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    // In OpenGL 3.3 a read buffer that names an attachment without an image makes the framebuffer
    // incomplete, so a set with depth alone must read from none.
    glReadBuffer(anyColour ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &name);
        return 0;
    }
    framebuffers_.emplace_back(key, name);
    return name;
}

// Makes the device's current targets the draw framebuffer. Empty slots stay at name 0 in the key,
// so the same targets in the same slots find the same framebuffer again. On false the binding may
// be anything, and nothing should be drawn.
bool GlDevice::BindTargetsLocked() {
    GlFramebufferKey key;
    for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        if (renderTargets_[i] != nullptr && !SurfaceAttachmentLocked(renderTargets_[i], &key.colour[i])) return false;
    }
    if (depthSurface_ != nullptr) {
        if (!SurfaceAttachmentLocked(depthSurface_, &key.depth)) return false;
        key.depthHasStencil = HasStencil(depthSurface_->format_);
    }
    const GLuint name = FramebufferLocked(key);
    if (name == 0) return false;
    if (boundDraw_ != name) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, name);
        boundDraw_ = name;
    }
    return true;
}

// Clears an area of the bound targets. A clear of depth without stencil is not issued but held,
// since a later one may cover it before the depth is used; colour asked for in the same call is
// still cleared at once. Depth together with stencil goes straight to the driver.
void GlDevice::ClearAreaLocked(const Rect& area, std::uint32_t flags, std::uint32_t color, float depth,
                               std::uint32_t stencil) {
    if (!CurrentLocked() || FrameOnlyDrawsDroppedLocked()) return;
    if ((flags & kClearDepth) != 0 && depthSurface_ != nullptr) {
        GlAttachment depthImage;
        if (!SurfaceAttachmentLocked(depthSurface_, &depthImage)) return;
        const HeldDepthClear& held = heldDepth_;
        if (held.valid && held.depth == depthImage) {
            // With 640 x 480 held, a new clear of the left 320 x 480 does not cover it, so the
            // held one is issued first and the order of the two is kept. A new one of 640 x 480 or
            // more simply replaces it.
            const bool covers = area.left <= held.area.left && area.top <= held.area.top &&
                                area.right >= held.area.right && area.bottom >= held.area.bottom;
            if (covers) {
                heldDepth_.valid = false;  // written over before anything saw it
            } else {
                SettleDepthClearLocked();
            }
        }
        if ((flags & kClearStencil) == 0) {
            // There is room for one held clear, so one waiting on a different depth image is
            // issued before its place is taken. For the same image the slot is empty by now and
            // this does nothing.
            SettleDepthClearLocked();  // another image's
            heldDepth_ = HeldDepthClear{true, depthImage, HasStencil(depthSurface_->format_), area, depth};
            flags &= ~kClearDepth;
            if (flags == 0) return;
        }
    }
    // Bound only here, as settling a held clear may have bound a framebuffer of its own.
    if (!BindTargetsLocked()) return;
    // A clear writes whatever the write masks say; the targets keep the device's row order, so
    // the area goes in as it stands.
    states_.WriteEverything();
    states_.Switch(GlSwitch::ScissorTest, true);
    // glClear takes no rectangle; the scissor box is what limits it to the area.
    states_.Scissor(area.left, area.top, area.right - area.left, area.bottom - area.top);
    GLbitfield mask = 0;
    if ((flags & kClearTarget) != 0) {
        // The packed colour has alpha on top, while OpenGL takes red, green, blue, alpha: hence
        // the shifts 16, 8, 0 and 24.
        glClearColor(Channel(color, 16), Channel(color, 8), Channel(color, 0), Channel(color, 24));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & kClearDepth) != 0) {
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & kClearStencil) != 0) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (passes_.Enabled()) passes_.Clear(boundDraw_, BoundTargetsLocked(), AreaPixels(area));
    glClear(mask);
}

// Issues the held depth clear, if there is one. It has to run before anything reads the depth or
// tests against it, with the context current. The draw binding may change, to the device's targets
// or to a framebuffer of the depth alone.
void GlDevice::SettleDepthClearLocked() {
    if (!heldDepth_.valid) return;
    const HeldDepthClear held = heldDepth_;
    heldDepth_.valid = false;
    // Through the bound targets when their depth is the held one (the draw that follows goes on
    // there), through a framebuffer of the depth alone otherwise.
    GlAttachment bound;
    PassCounts targets;
    if (depthSurface_ != nullptr && SurfaceAttachmentLocked(depthSurface_, &bound) && bound == held.depth &&
        BindTargetsLocked()) {
        if (passes_.Enabled()) targets = BoundTargetsLocked();
    } else {
        targets.depth = true;
        // The held clear keeps no surface, so the right and bottom edges of its area stand in for
        // the size in the counts.
        targets.width = static_cast<std::uint32_t>(held.area.right);
        targets.height = static_cast<std::uint32_t>(held.area.bottom);
        GlFramebufferKey key;
        key.depth = held.depth;
        key.depthHasStencil = held.hasStencil;
        const GLuint name = FramebufferLocked(key);
        if (name == 0) return;
        if (boundDraw_ != name) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, name);
            boundDraw_ = name;
        }
    }
    // glClear obeys the depth write mask, and the last draw may have left it closed.
    states_.WriteEverything();
    states_.Switch(GlSwitch::ScissorTest, true);
    states_.Scissor(held.area.left, held.area.top, held.area.right - held.area.left, held.area.bottom - held.area.top);
    glClearDepth(held.value);
    if (passes_.Enabled()) passes_.Clear(boundDraw_, targets, AreaPixels(held.area));
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Copies the first back buffer, resolved if it has samples, into the window and swaps. Null
// rectangles mean the whole back buffer and the whole window. Each early return comes before the
// swap, so the window then keeps what it showed.
void GlDevice::PresentLocked(const Rect* source, const Rect* dest) {
    if (backBuffers_.empty() || !CurrentLocked()) return;
    GlAttachment shown;
    if (!ReadableAttachmentLocked(backBuffers_[0], &shown)) return;
    GlFramebufferKey key;
    key.colour[0] = shown;
    const GLuint from = FramebufferLocked(key);
    if (from == 0) return;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    const Rect s = source != nullptr ? *source
                                     : Rect{0, 0, static_cast<std::int32_t>(params_.backBufferWidth),
                                            static_cast<std::int32_t>(params_.backBufferHeight)};
    // The rectangle counts rows from the top, the window's framebuffer from the bottom. The blit
    // below therefore subtracts from the height: in a window 600 high, a dest from 0 to 600 is
    // written from y 600 down to 0.
    const Rect d = dest != nullptr ? *dest : Rect{0, 0, width, height};
    // Equal sizes are copied texel for texel; only a scaled picture is filtered.
    const bool sameSize = s.right - s.left == d.right - d.left && s.bottom - s.top == d.bottom - d.top;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // 0 is the window's own framebuffer, a known binding, unlike kNoFramebuffer.
    boundDraw_ = 0;
    states_.Switch(GlSwitch::ScissorTest, false);
    if (passes_.Enabled()) {
        PassCounts window;
        window.width = static_cast<std::uint32_t>(width);
        window.height = static_cast<std::uint32_t>(height);
        window.colourTargets = 1;
        passes_.Copy(0, window, AreaPixels(d));
    }
    // The one turn of the picture: the device's row 0 goes to the top of the window. A frame whose
    // screen a test left unshaded (SetScreenDrawsDropped) holds no picture: the window keeps the last.
    if (!platform::sdl::ScreenDrawsDropped())
        glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, height - d.top, d.right, height - d.bottom,
                          GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    const int interval = SwapIntervalOf(params_.presentInterval);
    if (interval != swapInterval_) {
        // A driver that cannot wait keeps its own interval.
        SDL_GL_SetSwapInterval(interval);
        // Remembered even if the driver refused it, so it is asked once per change and not at
        // every frame.
        swapInterval_ = interval;
    }
    passes_.EndFrame();
    SDL_GL_SwapWindow(window_);
}

// Copies a rectangle between two surfaces, scaling where the sizes differ. A source with samples
// is resolved first. False means that the copy could not be made.
bool GlDevice::StretchLocked(hl::SurfaceImpl* source, const Rect& from, hl::SurfaceImpl* dest, const Rect& to,
                             TextureFilter filter) {
    if (!CurrentLocked()) return false;
    // Left undone, as the draws around it: neither its pixels nor the headless copy are wanted.
    if (FrameOnlyDrawsDroppedLocked()) return true;
    // A plain surface's pixels live in its level; they go up before the copy.
    if ((source->usage_ & kUsageRenderTarget) == 0) {
        GlImage* image = ImageLocked(source);
        if (image == nullptr) return false;
        UploadLocked(source, image);
    }
    GlFramebufferKey read;
    GlFramebufferKey draw;
    if (!ReadableAttachmentLocked(source, &read.colour[0]) || !SurfaceAttachmentLocked(dest, &draw.colour[0])) {
        return false;
    }
    // Both names are fetched before either is bound, since making a framebuffer moves both
    // bindings.
    const GLuint readName = FramebufferLocked(read);
    const GLuint drawName = FramebufferLocked(draw);
    if (readName == 0 || drawName == 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readName);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawName);
    boundDraw_ = drawName;
    if (passes_.Enabled()) passes_.Copy(drawName, SurfaceTargetLocked(dest), AreaPixels(to));
    states_.Switch(GlSwitch::ScissorTest, false);
    states_.WriteEverything();
    // Both keep the device's row order, so the rectangles go in as they stand.
    glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right, to.bottom,
                      GL_COLOR_BUFFER_BIT, filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    return true;
}

// Brings a drawn target's pixels back into the memory of dest's level. Depth formats are refused,
// and so are those decoded on upload, whose image does not hold the format's own bytes. Rows need
// no turning, as image and level share the same order.
bool GlDevice::ReadTargetLocked(hl::SurfaceImpl* target, hl::SurfaceImpl* dest) {
    const GlFormat f = GlFormatOf(target->format_);
    if (f.internal == 0 || f.decodeOnUpload || f.depth || !BindReadLocked(target, 0, 0)) return false;
    hl::Level& to = *dest->level_;
    if (!hl::MakePixels(&to)) return false;
    // OpenGL wants the row length in texels, while the level keeps its pitch in bytes: a pitch of
    // 2560 at 32 bits per texel is 2560 / 4 = 640.
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(to.pitch / (FormatBitsPerTexel(target->format_) / 8)));
    glReadPixels(0, 0, static_cast<GLsizei>(to.width), static_cast<GLsizei>(to.height), f.format, f.type,
                 to.bytes.data());
    // The setting stays with the context, so it goes back to 0, which means rows as wide as each
    // read.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // The new revision marks the level as changed for whatever compares it with an image's.
    ++to.revision;
    return true;
}

// Null for a null surface, for one of another implementation and for one of another device, whose
// names would mean nothing in this context.
hl::SurfaceImpl* GlDevice::OwnSurface(Surface* surface) const {
    auto* s = dynamic_cast<hl::SurfaceImpl*>(surface);
    return s != nullptr && s->device_ == this ? s : nullptr;
}

// Binds the surface for glReadPixels once the position is known to lie inside it. Colour is
// resolved if need be; depth is attached as it is, in a framebuffer without colour.
bool GlDevice::BindReadLocked(hl::SurfaceImpl* surface, std::uint32_t x, std::uint32_t y) {
    if (surface == nullptr || x >= surface->level_->width || y >= surface->level_->height || !CurrentLocked()) {
        return false;
    }
    GlFramebufferKey key;
    if (IsDepthFormat(surface->format_)) {
        if (!SurfaceAttachmentLocked(surface, &key.depth)) return false;
        key.depthHasStencil = HasStencil(surface->format_);
    } else if (!ReadableAttachmentLocked(surface, &key.colour[0])) {
        return false;
    }
    const GLuint name = FramebufferLocked(key);
    if (name == 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, name);
    return true;
}

bool GlDevice::ReadColor(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    std::lock_guard lock(mutex_);
    return ReadColorLocked(OwnSurface(surface), x, y, argb);
}

// Expects mutex_ held, so that ReadColor and ReadBackBuffer can share it under their own locks.
// The bytes arrive as red, green, blue, alpha and are packed with alpha on top: 0x80, 0x40, 0x20
// from a format without alpha gives 0xFF804020. The position needs no turning.
bool GlDevice::ReadColorLocked(hl::SurfaceImpl* s, std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    if (argb == nullptr || s == nullptr || IsDepthFormat(s->format_) || !BindReadLocked(s, x, y)) return false;
    GLubyte rgba[4] = {};
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const std::uint32_t alpha = HasNoAlpha(s->format_) ? 0xFFu : rgba[3];
    *argb = (alpha << 24) | (static_cast<std::uint32_t>(rgba[0]) << 16) | (static_cast<std::uint32_t>(rgba[1]) << 8) |
            rgba[2];
    return true;
}

bool GlDevice::ReadDepth(Surface* surface, std::uint32_t x, std::uint32_t y, float* depth) {
    std::lock_guard lock(mutex_);
    hl::SurfaceImpl* s = OwnSurface(surface);
    if (depth == nullptr || s == nullptr || !IsDepthFormat(s->format_) || !CurrentLocked()) return false;
    // A held clear is part of the depth the caller expects to read. It is settled before the read
    // binding is set, because making its framebuffer would move that binding.
    SettleDepthClearLocked();
    if (!BindReadLocked(s, x, y)) return false;
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    return true;
}

// A held clear need not be settled here: it touches depth alone, and a clear with stencil is never
// held.
bool GlDevice::ReadStencil(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* stencil) {
    std::lock_guard lock(mutex_);
    hl::SurfaceImpl* s = OwnSurface(surface);
    if (stencil == nullptr || s == nullptr || !HasStencil(s->format_) || !BindReadLocked(s, x, y)) return false;
    GLubyte value = 0;
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(y), 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    *stencil = value;
    return true;
}

// Describes one surface as the target of a pass, for the counters. Null gives the empty
// description. The sample count comes from the image, which is made here if the surface had none
// yet.
PassCounts GlDevice::SurfaceTargetLocked(hl::SurfaceImpl* surface) {
    PassCounts targets;
    if (surface == nullptr) return targets;
    targets.width = surface->level_->width;
    targets.height = surface->level_->height;
    targets.colourTargets = IsDepthFormat(surface->format_) ? 0 : 1;
    targets.depth = !targets.colourTargets;
    if (const GlImage* image = ImageLocked(surface->owner_); image != nullptr) {
        targets.samples = static_cast<std::uint32_t>(image->samples);
    }
    targets.backBuffer = !backBuffers_.empty() && surface == backBuffers_[0];
    return targets;
}

PassCounts GlDevice::BoundTargetsLocked() {
    PassCounts targets;
    for (hl::SurfaceImpl* target : renderTargets_) {
        if (target == nullptr) continue;
        // The first colour target gives the size and samples and sets the count to 1; each further
        // one only adds to it. Two colour targets with a depth surface come out as 2 with depth
        // set.
        if (targets.colourTargets == 0) targets = SurfaceTargetLocked(target);
        else ++targets.colourTargets;
    }
    if (depthSurface_ != nullptr) {
        // With no colour target the depth surface supplies the size, and the colour count stays 0.
        if (targets.colourTargets == 0) targets = SurfaceTargetLocked(depthSurface_);
        targets.depth = true;
    }
    return targets;
}

bool GlDevice::CountPasses(bool on) {
    std::lock_guard lock(mutex_);
    if (!CurrentLocked()) return false;
    passes_.Enable(on, limits_.pipelineStatistics);
    return true;
}

// Returned by value under the mutex, so the caller's list does not change when another frame ends.
std::vector<PassCounts> GlDevice::LastFramePasses() {
    std::lock_guard lock(mutex_);
    return passes_.LastFrame();
}

bool GlDevice::ReadBackBuffer(std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    std::lock_guard lock(mutex_);
    return !backBuffers_.empty() && ReadColorLocked(backBuffers_[0], x, y, argb);
}

bool GlDevice::ReadWindow(std::uint32_t x, std::uint32_t y, std::uint32_t* argb) {
    std::lock_guard lock(mutex_);
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // A window without a drawable area refuses every position here, before any GL call.
    if (argb == nullptr || x >= static_cast<std::uint32_t>(width) || y >= static_cast<std::uint32_t>(height) ||
        !CurrentLocked()) {
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // After a swap the shown picture is in the front buffer, and the back buffer's content is
    // undefined.
    glReadBuffer(GL_FRONT);
    GLubyte rgba[4] = {};
    // The window's rows count from the bottom: at a height of 600, y 0 reads row 599.
    glReadPixels(static_cast<GLint>(x), height - 1 - static_cast<GLint>(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The read buffer is state of the window's framebuffer and would stay on the front; it goes
    // back to the default.
    glReadBuffer(GL_BACK);
    *argb = 0xFF000000u | (static_cast<std::uint32_t>(rgba[0]) << 16) | (static_cast<std::uint32_t>(rgba[1]) << 8) |
            rgba[2];
    return true;
}

}  // namespace platform::gfx::sdl
