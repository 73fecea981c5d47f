// The headless device's resources: textures, surfaces, buffers, declarations and shaders, their
// creation checks and their lock rules.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/headless/gfx_headless_internal.h"

namespace platform::gfx::hl {
namespace {

// Creates the device's textures, surfaces, buffers, declarations and shaders, and lends out their
// bytes through pairs of lock and unlock. A create call checks its arguments, builds the object
// under the device mutex, registers it and returns a raw pointer, or null on refusal. Texture
// levels get their layout from InitLevel but no bytes until MakePixels runs, as it does in a lock.
// Surfaces of 2-D and cube textures point into the texture's own levels, so both routes share one
// locked flag and one revision, which each unlock raises.
constexpr std::uint32_t kTextureUsages = kUsageRenderTarget | kUsageDepthStencil | kUsageDynamic | kUsageAutoGenMipmap;
constexpr std::uint32_t kBufferUsages =
    kUsageWriteOnly | kUsageSoftwareProcessing | kUsageDoNotClip | kUsagePoints | kUsageDynamic;
// Written over a buffer locked with discard, so that the former contents are gone and a caller
// that still relies on them reads this pattern.
constexpr std::uint8_t kDiscardedByte = 0xCD;

// Clearing the lowest set bit of a power of two leaves zero: 8 & 7 is 0, while 12 & 11 is 8. Zero
// would pass that test, hence the separate check.
bool IsPow2(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Counts the levels down to a size of 1, halving with the fraction dropped: 256 gives 9, and so
// does 300.
std::uint32_t FullChain(std::uint32_t largest) {
    std::uint32_t levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

// Stops at 1, so the shorter side stays valid while the longer one goes on shrinking: 8 by 2, 4 by
// 1, 2 by 1, 1 by 1.
std::uint32_t Half(std::uint32_t v) { return std::max<std::uint32_t>(1, v >> 1); }

// The offset of a rectangle's first texel (block) in a level; false when the rectangle is not
// inside or not on block edges.
bool RectOffset(const Level& level, Format format, const Rect* rect, std::size_t* offset) {
    // No rectangle means the whole level, which starts at its first byte.
    if (rect == nullptr) {
        *offset = 0;
        return true;
    }
    // Negative edges must be refused before the casts below, which would turn them into huge
    // unsigned values. Empty and inverted rectangles fail here too.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom) return false;
    const auto left = static_cast<std::uint32_t>(rect->left);
    const auto top = static_cast<std::uint32_t>(rect->top);
    const auto right = static_cast<std::uint32_t>(rect->right);
    const auto bottom = static_cast<std::uint32_t>(rect->bottom);
    if (right > level.width || bottom > level.height) return false;
    // Compressed formats are addressed in blocks of 4 by 4 texels and the pitch spans one row of
    // blocks, so a top of 8 means block row 2.
    if (IsBlockCompressed(format)) {
        if (left % 4 != 0 || top % 4 != 0) return false;
        // The far edges may leave the block grid only where the level itself ends: in a level 10
        // wide, 8 to 10 is accepted and 4 to 6 is not.
        if ((right % 4 != 0 && right != level.width) || (bottom % 4 != 0 && bottom != level.height)) return false;
        *offset = static_cast<std::size_t>(top / 4) * level.pitch + FormatRowBytes(format, left);
        return true;
    }
    *offset = static_cast<std::size_t>(top) * level.pitch + FormatRowBytes(format, left);
    return true;
}

// The checks every lock flag set shares: no-overwrite is for buffers, discard for dynamic
// resources, and neither goes with read-only.
bool LockFlagsValid(std::uint32_t flags, bool dynamic, bool buffer) {
    const bool discard = (flags & kLockDiscard) != 0;
    const bool noOverwrite = (flags & kLockNoOverwrite) != 0;
    // No-overwrite needs a dynamic resource just as discard does.
    if ((discard || noOverwrite) && !dynamic) return false;
    if (noOverwrite && !buffer) return false;
    // The two flags also exclude each other, even on a dynamic buffer.
    if (discard && noOverwrite) return false;
    if ((flags & kLockReadOnly) != 0 && (discard || noOverwrite)) return false;
    return true;
}

// Shared by vertex and index buffers; the caller holds the device mutex, and bytes and locked are
// the buffer's own members. After the null check the output pointer is cleared, so every later
// failure leaves it null.
Result LockBuffer(ObjectBase* buffer, std::vector<std::uint8_t>& bytes, bool& locked, std::uint32_t usage,
                  std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
    if (data == nullptr) return Result::InvalidCall;
    *data = nullptr;
    if (locked) return Result::InvalidCall;
    if (!LockFlagsValid(flags, (usage & kUsageDynamic) != 0, true)) return Result::InvalidCall;
    const auto total = static_cast<std::uint32_t>(bytes.size());
    // The offset must lie inside the buffer even when the size is 0, so the remainder taken below
    // is at least one byte.
    if (offset >= total) return Result::InvalidCall;
    // A size of 0 asks for everything from the offset on: offset 16 in a buffer of 64 bytes locks
    // 48.
    if (size == 0) size = total - offset;
    // The sum is taken in 64 bits because it could wrap in 32: offset 16 with size 0xFFFFFFF8
    // would come to 8 and pass.
    if (static_cast<std::uint64_t>(offset) + size > total) return Result::InvalidCall;
    // Loss is looked at after the arguments, so a malformed call gets InvalidCall even while the
    // buffer is lost.
    if (buffer->lost_) return Result::DeviceLost;
    if (Failing(Failure::Lock)) return Result::Failed;
    // Discard overwrites the whole buffer, not just the range asked for.
    if ((flags & kLockDiscard) != 0) std::fill(bytes.begin(), bytes.end(), kDiscardedByte);
    locked = true;
    *data = bytes.data() + offset;
    return Result::Ok;
}

// Render targets and depth textures cannot be locked in any pool; in the default pool the rest
// need the dynamic usage. Texture locks and the lockable flag of level surfaces both use this
// answer, so the two routes agree.
bool TextureLevelLockable(Pool pool, std::uint32_t usage) {
    if ((usage & (kUsageRenderTarget | kUsageDepthStencil)) != 0) return false;
    return pool != Pool::Default || (usage & kUsageDynamic) != 0;
}

// One surface over each level of a 2-D or cube texture, in the order of its level array.
template <typename TextureType>
void AddLevelSurfaces(DeviceImpl* device, Pool pool, TextureType* texture, Format format, std::uint32_t usage) {
    // Each surface keeps a pointer to its Level, so the level array must have its final size
    // before this runs and must not be reallocated while the surfaces exist.
    for (Level& level : texture->levels_) {
        auto surface = std::make_unique<SurfaceImpl>(device, pool);
        // The lock code reads the loss flag through the owner, so a level surface counts as lost
        // when its texture does.
        surface->owner_ = texture;
        surface->container_ = texture;
        surface->level_ = &level;
        surface->format_ = format;
        surface->usage_ = usage;
        surface->lockable_ = TextureLevelLockable(pool, usage);
        texture->surfaces_.push_back(std::move(surface));
    }
}

void FillDesc(const Level& level, Format format, std::uint32_t usage, Pool pool, ResourceType type,
              SurfaceDesc* desc) {
    desc->format = format;
    desc->type = type;
    desc->usage = usage;
    desc->pool = pool;
    // Texture levels have one sample; SurfaceImpl::GetDesc overwrites these two fields with the
    // surface's own values afterwards.
    desc->multisample = MultisampleType::None;
    desc->multisampleQuality = 0;
    desc->width = level.width;
    desc->height = level.height;
}

}  // namespace

// Sets the layout and drops any contents, but allocates no pixels; the empty byte array is what
// tells MakePixels to do so.
void InitLevel(Level* level, Format format, std::uint32_t width, std::uint32_t height, std::uint32_t depth,
               std::uint32_t pitchAlignment) {
    level->width = width;
    level->height = height;
    level->depth = depth;
    std::uint32_t pitch = FormatRowBytes(format, width);
    // Rounds up to the next multiple, which works only when the alignment is a power of two: 10
    // bytes at alignment 4 become (10 + 3) & ~3 = 12. Compressed rows are left unrounded.
    if (!IsBlockCompressed(format) && pitchAlignment > 1) pitch = (pitch + pitchAlignment - 1) & ~(pitchAlignment - 1);
    level->pitch = pitch;
    // FormatRowCount, not the height, sets the number of rows, because a compressed level has one
    // row per line of blocks.
    level->slicePitch = pitch * FormatRowCount(format, height);
    level->bytes.clear();
    // Clearing alone would keep the capacity; this asks for the memory to be given back.
    level->bytes.shrink_to_fit();
    level->filled = false;
    level->locked = false;
}

// Brings the bytes up to date before they are read or written: missing storage is allocated as
// zeros, and a pending fill recorded in the level is carried out. Returns false only when the
// allocation fails, and a pending fill then stays pending.
bool MakePixels(Level* level) {
    if (level->bytes.empty()) {
        try {
            level->bytes.assign(level->Size(), 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // Without a pending fill the bytes already hold the true contents and must not be touched.
    if (!level->filled) return true;
    level->filled = false;
    // Only plain formats are cleared: a row of texels per pitch, height rows a slice.
    const std::size_t span = std::size_t{level->fillSize} * level->width;
    // The fill covers every slice of a volume level; other levels have a depth of 1 and take one
    // pass.
    for (std::uint32_t z = 0; z < level->depth; ++z) {
        std::uint8_t* slice = level->bytes.data() + static_cast<std::size_t>(z) * level->slicePitch;
        // Only the first row is built texel by texel; the loop below copies it to the others. The
        // padding between the end of the row and the pitch is not written.
        for (std::size_t at = 0; at < span; at += level->fillSize) std::memcpy(slice + at, level->fill.data(), level->fillSize);
        for (std::uint32_t y = 1; y < level->height; ++y) {
            std::memcpy(slice + static_cast<std::size_t>(y) * level->pitch, slice, span);
        }
    }
    return true;
}

// The lock path of surfaces, 2-D textures and cube faces; the caller holds the device mutex.
// Checks run from arguments to loss to forced failure, and storage is made last, so a refused lock
// neither allocates nor marks the level.
Result LockLevelLocked(DeviceImpl* device, ObjectBase* resource, Level* level, Format format, bool dynamic,
                       bool lockable, const Rect* rect, std::uint32_t flags, LockedRect* locked) {
    (void)device;
    if (locked == nullptr) return Result::InvalidCall;
    // Cleared before the checks, so that a failed lock leaves no stale pointer with the caller.
    locked->bits = nullptr;
    locked->pitch = 0;
    if (!lockable || level->locked) return Result::InvalidCall;
    if (!LockFlagsValid(flags, dynamic, false)) return Result::InvalidCall;
    std::size_t offset = 0;
    if (!RectOffset(*level, format, rect, &offset)) return Result::InvalidCall;
    // Loss is read from the owner because a level surface belongs to its texture.
    if (resource->owner_->lost_) return Result::DeviceLost;
    if (Failing(Failure::Lock)) return Result::Failed;
    if (!MakePixels(level)) return Result::OutOfVideoMemory;
    level->locked = true;
    locked->bits = level->bytes.data() + offset;
    locked->pitch = static_cast<std::int32_t>(level->pitch);
    return Result::Ok;
}

// ---------------------------------------------------------------------------------------------
// Surfaces

Device* SurfaceImpl::GetDevice() const {
    // The mutex belongs to the device, so the DeviceImpl must still be in memory when a resource
    // is asked, even once it no longer counts as alive and the answer is null.
    std::lock_guard lock(device_->mutex_);
    return device_->DeviceAliveLocked() ? device_ : nullptr;
}

Result SurfaceImpl::GetDesc(SurfaceDesc* desc) const {
    if (desc == nullptr) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    // The pool comes from the owner, so a level surface reports that of its texture.
    FillDesc(*level_, format_, usage_, owner_->pool_, ResourceType::Surface, desc);
    desc->multisample = multisample_;
    desc->multisampleQuality = quality_;
    return Result::Ok;
}

Result SurfaceImpl::LockRect(LockedRect* locked, const Rect* rect, std::uint32_t flags) {
    std::lock_guard lock(device_->mutex_);
    return LockLevelLocked(device_, this, level_, format_, (usage_ & kUsageDynamic) != 0, lockable_, rect, flags,
                           locked);
}

Result SurfaceImpl::UnlockRect() {
    std::lock_guard lock(device_->mutex_);
    if (!level_->locked) return Result::InvalidCall;
    level_->locked = false;
    // The lock flags are not remembered, so the revision rises after a read-only lock too. Whoever
    // compares revisions may see a change where no byte differs.
    ++level_->revision;
    return Result::Ok;
}

// ---------------------------------------------------------------------------------------------
// Textures

Device* TextureImpl::GetDevice() const {
    std::lock_guard lock(device_->mutex_);
    return device_->DeviceAliveLocked() ? device_ : nullptr;
}

Result TextureImpl::GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) const {
    if (desc == nullptr || level >= levels_.size()) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    // Describes the level as a Texture, while the surface over the same level calls itself a
    // Surface.
    FillDesc(levels_[level], format_, usage_, pool_, ResourceType::Texture, desc);
    return Result::Ok;
}

Surface* TextureImpl::GetSurfaceLevel(std::uint32_t level) {
    if (level >= surfaces_.size()) return nullptr;
    std::lock_guard lock(device_->mutex_);
    // The reference is counted on the texture, which owns the surface through surfaces_; holding
    // the texture is what keeps the returned pointer valid.
    ++refs_;
    return surfaces_[level].get();
}

Result TextureImpl::LockRect(std::uint32_t level, LockedRect* locked, const Rect* rect, std::uint32_t flags) {
    if (level >= levels_.size()) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    // This is the same Level the surface points at, so a level locked through its surface is
    // refused here, and the other way round.
    return LockLevelLocked(device_, this, &levels_[level], format_, (usage_ & kUsageDynamic) != 0,
                           TextureLevelLockable(pool_, usage_), rect, flags, locked);
}

Result TextureImpl::UnlockRect(std::uint32_t level) {
    if (level >= levels_.size()) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    if (!levels_[level].locked) return Result::InvalidCall;
    levels_[level].locked = false;
    ++levels_[level].revision;
    return Result::Ok;
}

Device* CubeTextureImpl::GetDevice() const {
    std::lock_guard lock(device_->mutex_);
    return device_->DeviceAliveLocked() ? device_ : nullptr;
}

Result CubeTextureImpl::GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) const {
    if (desc == nullptr || level >= levelCount_) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    FillDesc(levels_[level], format_, usage_, pool_, ResourceType::CubeTexture, desc);
    return Result::Ok;
}

Surface* CubeTextureImpl::GetCubeMapSurface(CubeFace face, std::uint32_t level) {
    const auto f = static_cast<std::uint32_t>(face);
    // The face was cast to unsigned, so this one comparison also refuses negative enum values.
    if (f > 5 || level >= levelCount_) return nullptr;
    std::lock_guard lock(device_->mutex_);
    ++refs_;
    // Levels of one face lie together: with 4 levels a face, face 2 level 1 is entry 2 * 4 + 1 =
    // 9. CreateCubeTexture fills the array in this order.
    return surfaces_[f * levelCount_ + level].get();
}

Result CubeTextureImpl::LockRect(CubeFace face, std::uint32_t level, LockedRect* locked, const Rect* rect,
                                 std::uint32_t flags) {
    const auto f = static_cast<std::uint32_t>(face);
    if (f > 5 || level >= levelCount_) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    return LockLevelLocked(device_, this, &levels_[f * levelCount_ + level], format_, (usage_ & kUsageDynamic) != 0,
                           TextureLevelLockable(pool_, usage_), rect, flags, locked);
}

Result CubeTextureImpl::UnlockRect(CubeFace face, std::uint32_t level) {
    const auto f = static_cast<std::uint32_t>(face);
    if (f > 5 || level >= levelCount_) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    Level& l = levels_[f * levelCount_ + level];
    if (!l.locked) return Result::InvalidCall;
    l.locked = false;
    ++l.revision;
    return Result::Ok;
}

Device* VolumeTextureImpl::GetDevice() const {
    std::lock_guard lock(device_->mutex_);
    return device_->DeviceAliveLocked() ? device_ : nullptr;
}

Result VolumeTextureImpl::GetLevelDesc(std::uint32_t level, VolumeDesc* desc) const {
    if (desc == nullptr || level >= levels_.size()) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    desc->format = format_;
    desc->usage = usage_;
    desc->pool = pool_;
    desc->width = levels_[level].width;
    desc->height = levels_[level].height;
    desc->depth = levels_[level].depth;
    return Result::Ok;
}

// Follows the same order of checks as LockLevelLocked, but for a box with depth. It stands apart
// because the result carries a slice pitch and volumes have no level surfaces.
Result VolumeTextureImpl::LockBox(std::uint32_t level, LockedBox* locked, const Box* box, std::uint32_t flags) {
    if (locked == nullptr || level >= levels_.size()) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    locked->bits = nullptr;
    locked->rowPitch = locked->slicePitch = 0;
    Level& l = levels_[level];
    if (!TextureLevelLockable(pool_, usage_) || l.locked) return Result::InvalidCall;
    if (!LockFlagsValid(flags, (usage_ & kUsageDynamic) != 0, false)) return Result::InvalidCall;
    std::size_t offset = 0;
    if (box != nullptr) {
        if (box->left >= box->right || box->top >= box->bottom || box->front >= box->back) return Result::InvalidCall;
        // The box is held to the level's size before its edges are cast to signed for the Rect.
        if (box->right > l.width || box->bottom > l.height || box->back > l.depth) return Result::InvalidCall;
        const Rect rect{static_cast<std::int32_t>(box->left), static_cast<std::int32_t>(box->top),
                        static_cast<std::int32_t>(box->right), static_cast<std::int32_t>(box->bottom)};
        // RectOffset adds the rule that compressed boxes lie on block edges in width and height;
        // depth has no such rule.
        if (!RectOffset(l, format_, &rect, &offset)) return Result::InvalidCall;
        // Skips the slices in front of the box: a front of 2 with a slice pitch of 1024 adds 2048
        // bytes.
        offset += static_cast<std::size_t>(box->front) * l.slicePitch;
    }
    if (lost_) return Result::DeviceLost;
    if (Failing(Failure::Lock)) return Result::Failed;
    if (!MakePixels(&l)) return Result::OutOfVideoMemory;
    l.locked = true;
    locked->bits = l.bytes.data() + offset;
    locked->rowPitch = static_cast<std::int32_t>(l.pitch);
    locked->slicePitch = static_cast<std::int32_t>(l.slicePitch);
    return Result::Ok;
}

Result VolumeTextureImpl::UnlockBox(std::uint32_t level) {
    if (level >= levels_.size()) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    if (!levels_[level].locked) return Result::InvalidCall;
    levels_[level].locked = false;
    ++levels_[level].revision;
    return Result::Ok;
}

// ---------------------------------------------------------------------------------------------
// Buffers, declarations, shaders

Device* VertexBufferImpl::GetDevice() const {
    std::lock_guard lock(device_->mutex_);
    return device_->DeviceAliveLocked() ? device_ : nullptr;
}

Result VertexBufferImpl::GetDesc(VertexBufferDesc* desc) const {
    if (desc == nullptr) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    desc->usage = usage_;
    desc->pool = pool_;
    desc->size = static_cast<std::uint32_t>(bytes_.size());
    desc->fvf = fvf_;
    return Result::Ok;
}

Result VertexBufferImpl::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
    std::lock_guard lock(device_->mutex_);
    // The range, flag and loss rules are those of LockBuffer; only the members passed in belong to
    // this class.
    return LockBuffer(this, bytes_, locked_, usage_, offset, size, data, flags);
}

Result VertexBufferImpl::Unlock() {
    std::lock_guard lock(device_->mutex_);
    if (!locked_) return Result::InvalidCall;
    // There is one locked flag for the whole buffer, so a second lock is refused even for a range
    // that does not overlap, until this clears it.
    locked_ = false;
    ++revision_;
    return Result::Ok;
}

Device* IndexBufferImpl::GetDevice() const {
    std::lock_guard lock(device_->mutex_);
    return device_->DeviceAliveLocked() ? device_ : nullptr;
}

Result IndexBufferImpl::GetDesc(IndexBufferDesc* desc) const {
    if (desc == nullptr) return Result::InvalidCall;
    std::lock_guard lock(device_->mutex_);
    desc->format = format_;
    desc->usage = usage_;
    desc->pool = pool_;
    desc->size = static_cast<std::uint32_t>(bytes_.size());
    return Result::Ok;
}

Result IndexBufferImpl::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
    std::lock_guard lock(device_->mutex_);
    return LockBuffer(this, bytes_, locked_, usage_, offset, size, data, flags);
}

Result IndexBufferImpl::Unlock() {
    std::lock_guard lock(device_->mutex_);
    if (!locked_) return Result::InvalidCall;
    locked_ = false;
    ++revision_;
    return Result::Ok;
}

std::uint32_t DeclarationImpl::GetElements(VertexElement* elements, std::uint32_t capacity) const {
    // A null array asks for the size: the full element count is returned whatever the capacity.
    // With an array, at most capacity elements are copied, so 3 elements and room for 2 return 2.
    const auto count = std::min<std::uint32_t>(capacity, static_cast<std::uint32_t>(elements_.size()));
    if (elements != nullptr) std::copy_n(elements_.begin(), count, elements);
    return elements != nullptr ? count : static_cast<std::uint32_t>(elements_.size());
}

Device* VertexShaderImpl::GetDevice() const {
    std::lock_guard lock(device_->mutex_);
    return device_->DeviceAliveLocked() ? device_ : nullptr;
}

Device* PixelShaderImpl::GetDevice() const {
    std::lock_guard lock(device_->mutex_);
    return device_->DeviceAliveLocked() ? device_ : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creation

bool DeviceImpl::CanCreateLocked(Pool pool) const {
    if (Failing(Failure::CreateResource)) return false;
    // A lost device refuses only the default pool; the other pools can still be filled while it is
    // lost.
    return !(pool == Pool::Default && IsLostLocked());
}

void DeviceImpl::CountTexture(const std::vector<Level>& levels) {
    ++stats_.textures;
    // Counts the full size of each level at creation, although its bytes are allocated only later.
    for (const Level& level : levels) stats_.textureBytes += level.Size();
}

bool DeviceImpl::CheckTextureSize(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                  std::uint32_t levels, std::uint32_t pow2Bit, std::uint32_t* levelCount) const {
    if (width == 0 || height == 0 || depth == 0) return false;
    if (width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) return false;
    // The volume limit applies from a depth of 2; a volume of depth 1 is held only to the plain
    // texture limits.
    if (depth > 1 && (width > caps_.maxVolumeExtent || height > caps_.maxVolumeExtent || depth > caps_.maxVolumeExtent)) {
        return false;
    }
    // A limit of 0 stands for no limit on the aspect ratio.
    if (caps_.maxTextureAspectRatio != 0) {
        const std::uint32_t big = std::max(width, height);
        const std::uint32_t small = std::min(width, height);
        // The division drops the fraction, so 1000 by 120 counts as 8 and passes a limit of 8.
        if (big / small > caps_.maxTextureAspectRatio) return false;
    }
    // The caller passes the capability bit of its texture kind, so 2-D, cube and volume textures
    // can each have their own power-of-two rule.
    if ((caps_.textureCaps & pow2Bit) != 0 && !(IsPow2(width) && IsPow2(height) && IsPow2(depth))) {
        const bool conditional = pow2Bit == kTexturePow2 && (caps_.textureCaps & kTextureNonPow2Conditional) != 0;
        // The conditional exception is open to 2-D textures alone and needs exactly one level.
        // Asking for 0 levels, the full chain, is refused as well.
        if (!conditional || levels != 1) return false;
    }
    // The longest side sets the chain, 64 by 16 by 4 giving 7 levels. A request for 0 levels takes
    // all of them, and one for more than the chain fails.
    const std::uint32_t chain = FullChain(std::max({width, height, depth}));
    if (levels > chain) return false;
    *levelCount = levels == 0 ? chain : levels;
    return true;
}

bool DeviceImpl::CheckTextureUsage(std::uint32_t usage, Format format, Pool pool, bool volume) const {
    if (format == Format::Unknown || !FormatSupported(format)) return false;
    // An unknown usage bit refuses the texture instead of being ignored.
    if ((usage & ~kTextureUsages) != 0) return false;
    const bool rt = (usage & kUsageRenderTarget) != 0;
    const bool ds = (usage & kUsageDepthStencil) != 0;
    if (rt && ds) return false;
    // Both target usages need the default pool and a fitting format, and neither can be a volume.
    if (rt && (pool != Pool::Default || !IsRenderTargetFormat(format) || volume)) return false;
    if (ds && (pool != Pool::Default || !IsDepthFormat(format) || volume)) return false;
    // Together with the line above, a depth format and the depth usage must come as a pair.
    if (IsDepthFormat(format) && !ds) return false;
    if ((usage & kUsageDynamic) != 0 && pool == Pool::Managed) return false;
    // Scratch textures take no usage at all, not even dynamic.
    if (pool == Pool::Scratch && usage != 0) return false;
    return true;
}

Texture* DeviceImpl::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                   std::uint32_t usage, Format format, Pool pool) {
    std::lock_guard lock(mutex_);
    std::uint32_t count = 0;
    if (!CanCreateLocked(pool) || !CheckTextureUsage(usage, format, pool, false) ||
        !CheckTextureSize(width, height, 1, levels, kTexturePow2, &count)) {
        return nullptr;
    }
    std::unique_ptr<TextureImpl> texture;
    try {
        // The unique_ptr frees a half-built texture when a later allocation throws, and
        // registration waits until nothing here can fail that way.
        texture = std::make_unique<TextureImpl>(this, pool);
        texture->format_ = format;
        texture->usage_ = usage;
        // Sized once, ahead of AddLevelSurfaces, which stores pointers into this array.
        texture->levels_.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            InitLevel(&texture->levels_[i], format, width, height, 1, pitchAlignment_);
            width = Half(width);
            height = Half(height);
        }
        AddLevelSurfaces(this, pool, texture.get(), format, usage);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Register(texture.get());
    CountTexture(texture->levels_);
    // Ownership leaves the unique_ptr here, so from now on the texture lives by its reference
    // count.
    return texture.release();
}

CubeTexture* DeviceImpl::CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage,
                                           Format format, Pool pool) {
    std::lock_guard lock(mutex_);
    std::uint32_t count = 0;
    if ((caps_.textureCaps & kTextureCubeMap) == 0) return nullptr;
    if (!CanCreateLocked(pool) || !CheckTextureUsage(usage, format, pool, false) ||
        !CheckTextureSize(edge, edge, 1, levels, kTextureCubeMapPow2, &count)) {
        return nullptr;
    }
    std::unique_ptr<CubeTextureImpl> texture;
    try {
        texture = std::make_unique<CubeTextureImpl>(this, pool);
        texture->format_ = format;
        texture->usage_ = usage;
        texture->levelCount_ = count;
        // Six faces share one array; with 4 levels a face it has 24 entries, and the count of
        // textures still rises by one.
        texture->levels_.resize(static_cast<std::size_t>(count) * 6);
        for (std::uint32_t face = 0; face < 6; ++face) {
            // Each face starts again at the full edge, since the inner loop shrinks its own copy.
            std::uint32_t size = edge;
            for (std::uint32_t i = 0; i < count; ++i) {
                InitLevel(&texture->levels_[face * count + i], format, size, size, 1, pitchAlignment_);
                size = Half(size);
            }
        }
        AddLevelSurfaces(this, pool, texture.get(), format, usage);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Register(texture.get());
    CountTexture(texture->levels_);
    return texture.release();
}

VolumeTexture* DeviceImpl::CreateVolumeTexture(std::uint32_t width, std::uint32_t height, std::uint32_t depth,
                                               std::uint32_t levels, std::uint32_t usage, Format format, Pool pool) {
    std::lock_guard lock(mutex_);
    std::uint32_t count = 0;
    if ((caps_.textureCaps & kTextureVolumeMap) == 0) return nullptr;
    if (!CanCreateLocked(pool) || !CheckTextureUsage(usage, format, pool, true) ||
        !CheckTextureSize(width, height, depth, levels, kTextureVolumeMapPow2, &count)) {
        return nullptr;
    }
    std::unique_ptr<VolumeTextureImpl> texture;
    try {
        texture = std::make_unique<VolumeTextureImpl>(this, pool);
        texture->format_ = format;
        texture->usage_ = usage;
        texture->levels_.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            InitLevel(&texture->levels_[i], format, width, height, depth, pitchAlignment_);
            width = Half(width);
            height = Half(height);
            // Depth shrinks along with the other sides: 16 by 8 by 4 goes to 8 by 4 by 2, then 4
            // by 2 by 1, and ends after 5 levels.
            depth = Half(depth);
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Register(texture.get());
    CountTexture(texture->levels_);
    return texture.release();
}

VertexBuffer* DeviceImpl::CreateVertexBuffer(std::uint32_t size, std::uint32_t usage, std::uint32_t fvf, Pool pool) {
    std::lock_guard lock(mutex_);
    if (!CanCreateLocked(pool) || size == 0 || (usage & ~kBufferUsages) != 0) return nullptr;
    if (pool == Pool::Scratch || ((usage & kUsageDynamic) != 0 && pool == Pool::Managed)) return nullptr;
    // Software processing is refused on a device created for hardware vertex processing.
    if ((usage & kUsageSoftwareProcessing) != 0 && (behaviour_ & kCreateHardwareVertexProcessing) != 0) return nullptr;
    std::unique_ptr<VertexBufferImpl> buffer;
    try {
        buffer = std::make_unique<VertexBufferImpl>(this, pool);
        buffer->usage_ = usage;
        buffer->fvf_ = fvf;
        // Unlike texture levels, a buffer gets its zeroed bytes at once; its lock has no step that
        // would allocate them.
        buffer->bytes_.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Register(buffer.get());
    return buffer.release();
}

IndexBuffer* DeviceImpl::CreateIndexBuffer(std::uint32_t size, std::uint32_t usage, IndexFormat format, Pool pool) {
    std::lock_guard lock(mutex_);
    // Every format but Index32 gets 2 here, which does no harm because the next line refuses
    // anything that is neither of the two.
    const std::uint32_t indexSize = format == IndexFormat::Index32 ? 4 : 2;
    if (format != IndexFormat::Index16 && format != IndexFormat::Index32) return nullptr;
    // The buffer must hold at least one index, which refuses a size of 0 as well.
    if (!CanCreateLocked(pool) || size < indexSize || (usage & ~kBufferUsages) != 0) return nullptr;
    if (pool == Pool::Scratch || ((usage & kUsageDynamic) != 0 && pool == Pool::Managed)) return nullptr;
    if ((usage & kUsageSoftwareProcessing) != 0 && (behaviour_ & kCreateHardwareVertexProcessing) != 0) return nullptr;
    std::unique_ptr<IndexBufferImpl> buffer;
    try {
        buffer = std::make_unique<IndexBufferImpl>(this, pool);
        buffer->format_ = format;
        buffer->usage_ = usage;
        buffer->bytes_.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Register(buffer.get());
    return buffer.release();
}

// The caller holds the mutex and has made all the checks; this only builds and registers. Null
// means that memory ran out.
SurfaceImpl* DeviceImpl::NewStandaloneSurfaceLocked(std::uint32_t width, std::uint32_t height, Format format,
                                                    std::uint32_t usage, Pool pool, MultisampleType multisample,
                                                    std::uint32_t quality, bool lockable) {
    std::unique_ptr<SurfaceImpl> surface;
    try {
        surface = std::make_unique<SurfaceImpl>(this, pool);
        surface->format_ = format;
        surface->usage_ = usage;
        surface->multisample_ = multisample;
        surface->quality_ = quality;
        surface->lockable_ = lockable;
        // The surface brings its own level instead of pointing into a texture, and like any level
        // it has no pixels yet.
        InitLevel(&surface->own_, format, width, height, 1, pitchAlignment_);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Register(surface.get());
    return surface.release();
}

namespace {

bool MultisampleAllowed(MultisampleType multisample, std::uint32_t quality, std::uint32_t maxMultisample) {
    const auto samples = static_cast<std::uint32_t>(multisample);
    if (multisample == MultisampleType::None) return quality == 0;
    if (quality != 0) return false;
    // The non-maskable type names no sample count, so it is accepted as soon as the device offers
    // at least 2.
    if (multisample == MultisampleType::NonMaskable) return maxMultisample >= 2;
    // The enum value serves as the sample count: 4 samples pass a maximum of 4, and 8 do not.
    return samples <= maxMultisample;
}

}  // namespace

Surface* DeviceImpl::CreateRenderTarget(std::uint32_t width, std::uint32_t height, Format format,
                                        MultisampleType multisample, std::uint32_t quality, bool lockable) {
    // Copied before the device mutex is taken, so the limit stays the same for the whole call.
    const std::uint32_t maxMultisample = ConfigSnapshot().maxMultisample;
    std::lock_guard lock(mutex_);
    if (!CanCreateLocked(Pool::Default) || !FormatSupported(format) || !IsRenderTargetFormat(format)) return nullptr;
    if (width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) return nullptr;
    if (!MultisampleAllowed(multisample, quality, maxMultisample)) return nullptr;
    // Only a target with a single sample can be lockable.
    if (lockable && multisample != MultisampleType::None) return nullptr;
    return NewStandaloneSurfaceLocked(width, height, format, kUsageRenderTarget, Pool::Default, multisample, quality,
                                      lockable);
}

Surface* DeviceImpl::CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height, Format format,
                                               MultisampleType multisample, std::uint32_t quality, bool discard) {
    (void)discard;
    const std::uint32_t maxMultisample = ConfigSnapshot().maxMultisample;
    std::lock_guard lock(mutex_);
    if (!CanCreateLocked(Pool::Default) || !FormatSupported(format) || !IsDepthFormat(format)) return nullptr;
    if (width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) return nullptr;
    if (!MultisampleAllowed(multisample, quality, maxMultisample)) return nullptr;
    // The last argument makes the surface not lockable, so LockRect on it fails with InvalidCall.
    // The discard request has no effect on the result.
    return NewStandaloneSurfaceLocked(width, height, format, kUsageDepthStencil, Pool::Default, multisample, quality,
                                      false);
}

Surface* DeviceImpl::CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height, Format format, Pool pool) {
    std::lock_guard lock(mutex_);
    // Managed is the one pool refused here; system memory and scratch surfaces can be made even
    // while the device is lost.
    if (!CanCreateLocked(pool) || pool == Pool::Managed) return nullptr;
    if (format == Format::Unknown || !FormatSupported(format) || IsDepthFormat(format)) return nullptr;
    if (width == 0 || height == 0 || width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) return nullptr;
    // Plain surfaces have no usage bits, a single sample and can be locked in whichever pool they
    // were made.
    return NewStandaloneSurfaceLocked(width, height, format, 0, pool, MultisampleType::None, 0, true);
}

VertexDeclaration* DeviceImpl::CreateVertexDeclaration(const VertexElement* elements, std::uint32_t count) {
    if (elements == nullptr || count == 0 || count > kMaxVertexElements) return nullptr;
    std::uint32_t mask = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const VertexElement& e = elements[i];
        if (e.stream >= kMaxStreams || e.offset % 4 != 0 || e.method != 0) return nullptr;
        // Unused and the values after it are refused, so the list carries no end marker; count
        // alone says where it stops.
        if (static_cast<std::uint32_t>(e.type) >= static_cast<std::uint32_t>(ElementType::Unused)) return nullptr;
        if (static_cast<std::uint32_t>(e.usage) > static_cast<std::uint32_t>(ElementUsage::Sample)) return nullptr;
        if (e.usageIndex >= 16) return nullptr;
        for (std::uint32_t j = 0; j < i; ++j) {
            // A usage and index pair may appear once in the declaration, even if the second
            // element reads from another stream.
            if (elements[j].usage == e.usage && elements[j].usageIndex == e.usageIndex) return nullptr;
        }
        // Collects the streams the elements read from: streams 0 and 2 give binary 101, or 5.
        mask |= 1u << e.stream;
    }
    std::lock_guard lock(mutex_);
    // A declaration has no pool, so only the forced failure is asked about and a lost device can
    // still create one.
    if (Failing(Failure::CreateResource)) return nullptr;
    std::unique_ptr<DeclarationImpl> declaration;
    try {
        declaration = std::make_unique<DeclarationImpl>(this);
        declaration->elements_.assign(elements, elements + count);
        declaration->streamMask_ = mask;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Register(declaration.get());
    return declaration.release();
}

VertexShader* DeviceImpl::CreateVertexShader(const void* program, std::size_t size) {
    ShaderProgram read;
    // Reading and the stage check touch only the arguments and a local, so they run before the
    // mutex is taken.
    if (!ReadShaderProgram(program, size, &read) || read.stage != ShaderStage::Vertex) return nullptr;
    std::lock_guard lock(mutex_);
    if (Failing(Failure::CreateResource)) return nullptr;
    // Only the low 16 bits take part, so the upper half of either word has no influence: 0x0300 is
    // refused where the device offers 0x0200.
    if ((ProgramVersionWord(read) & 0xFFFF) > (caps_.vertexShaderVersion & 0xFFFF)) return nullptr;
    auto shader = std::make_unique<VertexShaderImpl>(this);
    // The parsed program is moved, so read must not be used after this line; the version check
    // above needed it whole.
    shader->program_ = std::move(read);
    Register(shader.get());
    return shader.release();
}

PixelShader* DeviceImpl::CreatePixelShader(const void* program, std::size_t size) {
    ShaderProgram read;
    // A valid vertex program is refused here by its stage, just as CreateVertexShader refuses a
    // pixel program.
    if (!ReadShaderProgram(program, size, &read) || read.stage != ShaderStage::Pixel) return nullptr;
    std::lock_guard lock(mutex_);
    if (Failing(Failure::CreateResource)) return nullptr;
    if ((ProgramVersionWord(read) & 0xFFFF) > (caps_.pixelShaderVersion & 0xFFFF)) return nullptr;
    auto shader = std::make_unique<PixelShaderImpl>(this);
    shader->program_ = std::move(read);
    Register(shader.get());
    return shader.release();
}

}  // namespace platform::gfx::hl
