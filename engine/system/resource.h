// The reference-counted bases of the library. Library objects live in allocator
// memory: a creation function allocates, constructs in place and returns the object with one
// reference; the holder that takes the count to 0 calls OnLastRelease (Release does it), which
// destroys the object and gives its memory back. Destructors free nothing, and a delete
// expression on a resource frees nothing either.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

// The plain reference-counted base: its count is changed without a lock.
class CResource {
public:
    CResource() = default;
    CResource(const CResource&) = delete;
    CResource& operator=(const CResource&) = delete;

    // Slot 0: runs the destructor chain only.
    virtual ~CResource();
    // Slot 1: false for a plain resource.
    [[nodiscard]] virtual bool IsThreadSafe() const;
    // Slot 2: destroys the object and gives its memory back to the allocator it came from.
    virtual void OnLastRelease() = 0;

    // Adds one and returns the new count. For a thread-safe resource (IsThreadSafe) this is the
    // locked CSafeResource::AddRef, so the count is guarded whatever the static type.
    std::int32_t AddRef();
    // Takes one and returns the new count; at 0 calls OnLastRelease (after the lock, for a
    // thread-safe resource). The object must not be touched after a result of 0.
    std::int32_t Release();
    [[nodiscard]] std::int32_t GetRefCount() const { return refCount_; }

    // A delete expression runs the destructor and frees nothing (the memory is an allocator's).
    static void operator delete(void*) noexcept {}

protected:
    // Sets the count directly (creation functions; 1 for a new object).
    void SetRefCount(std::int32_t count) { refCount_ = count; }

    std::int32_t refCount_ = 0;

    friend class CSafeResource;
};

// The thread-safe base: every count change takes the global resource lock (the system object's
// first critical section).
class CSafeResource : public CResource {
public:
    CSafeResource() = default;
    ~CSafeResource() override;

    // True.
    [[nodiscard]] bool IsThreadSafe() const override;

    // Enters the global resource lock, adds one, leaves; returns the new count.
    std::int32_t AddRef();
    // Enters the lock, takes one, leaves; at 0 calls OnLastRelease after leaving. Returns the new
    // count.
    std::int32_t Release();

    // The same steps for any resource known to be thread-safe (CResource forwards here).
    static std::int32_t LockedAddRef(CResource& resource);
    static std::int32_t LockedRelease(CResource& resource);
};

}  // namespace vhgl
