// Mount paths, mounts and the current folder.
//
// A mount path names a mount and a path below its root. With drive naming the text up to and
// including the first colon names the mount ("C:", "DATA:"), compared ignoring case; without a
// colon the current mount serves. With slash naming mounts are named like absolute paths ("/C",
// "/data/base"), a path beginning with '/' is absolute and any other is taken from the current
// mount's folder; the mount is the first one (newest first) whose name is a prefix of the result
// up to a separator.
//
// Below the mount, '/' and '\\' both separate; ".." takes back the last segment (there must be
// one), "." is dropped, an empty segment or a control character is refused, a trailing
// separator stays. Every result is written with '/'. Paths are walked character by character:
// a Big5 character may end in the byte 0x5C, which is then no separator.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/io/file_system.h"
#include "engine/io/fs_device.h"
#include "engine/io/fs_records.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace vhgl {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsNameChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A path being built: segments each written as "/segment".
class CPathBuilder {
public:
    CPathBuilder() { text_[0] = '\0'; }

    // Starts from a path already in this form ("" or "/a/b"); false when it does not fit.
    [[nodiscard]] bool Start(const char* base) {
        const std::size_t n = std::strlen(base);
        if (n >= kFsPathSize) return false;
        std::memcpy(text_, base, n + 1);
        length_ = n;
        return true;
    }

    // Joins the segments of [p, end). Returns 0 or a code.
    [[nodiscard]] int Join(const char* p, const char* end, bool utf8) {
        bool trailing = false;
        while (p < end) {
            const char* segment = p;
            while (p < end && !IsSeparator(*p)) {
                if (IsControl(*p)) return kFsErrPath;
                p = FsNextChar(p, end, utf8);
            }
            const std::size_t n = static_cast<std::size_t>(p - segment);
            trailing = p < end;  // a separator follows
            if (trailing) ++p;
            if (n == 0) return kFsErrPath;
            if (n == 1 && segment[0] == '.') continue;
            if (n == 2 && segment[0] == '.' && segment[1] == '.') {
                // Only '/' is ever written here, and no character of either code page ends in
                // '/', so the last separator is found from the back.
                char* last = std::strrchr(text_, '/');
                if (last == nullptr) return kFsErrPath;
                *last = '\0';
                length_ = static_cast<std::size_t>(last - text_);
                continue;
            }
            if (!Append("/", 1) || !Append(segment, n)) return kFsErrName;
        }
        if (trailing && !Append("/", 1)) return kFsErrName;
        return kFsOk;
    }

    [[nodiscard]] const char* Text() const { return text_; }
    [[nodiscard]] std::size_t Length() const { return length_; }

private:
    [[nodiscard]] bool Append(const char* s, std::size_t n) {
        if (length_ + n >= kFsPathSize) return false;
        std::memcpy(text_ + length_, s, n);
        length_ += n;
        text_[length_] = '\0';
        return true;
    }

    char text_[kFsPathSize];
    std::size_t length_ = 0;
};

bool EqualNames(const char* a, std::size_t aLength, const char* b, bool ignoreCase) {
    const std::size_t bLength = std::strlen(b);
    if (aLength != bLength) return false;
    for (std::size_t i = 0; i < aLength; ++i) {
        if (ignoreCase ? LowerAscii(a[i]) != LowerAscii(b[i]) : a[i] != b[i]) return false;
    }
    return true;
}

// "/seg/seg" with segments of letters, digits and '_'.
bool IsSlashMountName(const char* name) {
    if (name[0] != '/') return false;
    const char* p = name;
    while (*p == '/') {
        ++p;
        const char* segment = p;
        while (IsNameChar(*p)) ++p;
        if (p == segment) return false;
    }
    return *p == '\0';
}

// Letters, digits and '_', a colon only as the last character.
bool IsDriveMountName(const char* name) {
    for (const char* p = name; *p != '\0'; ++p) {
        if (IsNameChar(*p)) continue;
        if (*p == ':' && p[1] == '\0') continue;
        return false;
    }
    return true;
}

// A native path built from pieces in the name code page: a drive prefix ("C:") stands for the
// root of the tree, every separator becomes '/'.
void AppendNativePiece(const char* text, bool utf8, std::string* out) {
    const char* p = text;
    const char* end = text + std::strlen(text);
    if (end - p >= 2 && IsAsciiLetter(p[0]) && p[1] == ':') {
        p += 2;
        if (p == end || !IsSeparator(*p)) out->push_back('/');
    }
    while (p < end) {
        const char* next = FsNextChar(p, end, utf8);
        if (next - p == 1 && IsSeparator(*p)) {
            out->push_back('/');
        } else {
            out->append(p, static_cast<std::size_t>(next - p));
        }
        p = next;
    }
}

int FinishNative(const std::string& named, bool utf8, char* native) {
    std::string text = named.empty() ? std::string("/") : named;
    std::string converted;
    if (utf8) {
        converted = text;
    } else if (!platform::Cp950ToUtf8(text, converted)) {
        return kFsErrName;
    }
    if (converted.size() >= kFsNativePathSize) return kFsErrName;
    std::memcpy(native, converted.c_str(), converted.size() + 1);
    return kFsOk;
}

}  // namespace

const char* FsNextChar(const char* p, const char* end, bool utf8) {
    if (p >= end) return end;
    if (utf8) return p + 1;  // no byte of a UTF-8 sequence is a separator or a control character
    return platform::NextCharCp950(p, end);
}

bool FsCopySlashed(const char* text, bool utf8, char* out, std::size_t capacity) {
    const char* p = text;
    const char* end = text + std::strlen(text);
    std::size_t n = 0;
    while (p < end) {
        const char* next = FsNextChar(p, end, utf8);
        const std::size_t width = static_cast<std::size_t>(next - p);
        if (n + width >= capacity) return false;
        if (width == 1 && *p == '\\') {
            out[n] = '/';
        } else {
            std::memcpy(out + n, p, width);
        }
        n += width;
        p = next;
    }
    out[n] = '\0';
    return true;
}

int FsMapSystemError(int error) {
    switch (error) {
        case 0: return kFsOk;
        case ENOENT: return kFsErrNotFound;
        case EEXIST: return kFsErrExists;
        case EINVAL: return kFsErrArgument;
        default: return kFsErrSystem;
    }
}

S_FILE_TIME FsFileTime(const platform::LocalTime& time) {
    S_FILE_TIME out;
    out.year = time.year;
    out.month = time.month;
    out.day = time.day;
    out.hour = time.hour;
    out.minute = time.minute;
    out.second = time.second;
    return out;
}

// --- mounts ---------------------------------------------------------------------------------------

CFsMount* CFileSystem::FindMountLocked(const char* name, std::size_t length, bool ignoreCase) const {
    for (CFsMount* m = usedMounts_; m != nullptr; m = m->next) {
        if (EqualNames(name, length, m->name, ignoreCase)) return m;
    }
    return nullptr;
}

int CFileSystem::Mount(const char* root, const char* name, int) {
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    return MountLocked(root, name);
}

int CFileSystem::MountLocked(const char* root, const char* name) {
    if (root == nullptr || name == nullptr) return kFsErrArgument;
    const char* colon = std::strchr(root, ':');
    if (colon == nullptr || colon == root) return kFsErrPath;
    const std::size_t nameLength = std::strlen(name);
    if (nameLength < 2) return kFsErrArgument;
    if (slashNaming_) {
        if (!IsSlashMountName(name)) return kFsErrArgument;
        if (FindMountLocked(name, nameLength, false) != nullptr) return kFsErrMountExists;
    } else {
        if (!IsDriveMountName(name)) return kFsErrArgument;
        if (FindMountLocked(name, nameLength, true) != nullptr) return kFsErrMountExists;
    }
    if (colon - root != 1 || !IsAsciiLetter(root[0])) return kFsErrPath;
    // Every drive letter stands for the root of the one tree, which is on the local disk.
    int kind = -1;
    switch (platform::GetDriveKind("/")) {
        case platform::DriveKind::Removable:
        case platform::DriveKind::Fixed:
        case platform::DriveKind::RamDisk: kind = kFsDeviceHdd; break;
        case platform::DriveKind::Remote: kind = kFsDeviceNw; break;
        case platform::DriveKind::CdRom: kind = kFsDeviceDisc; break;
        default: return kFsErrPath;
    }
    if (devices_[kind] == nullptr) return kFsErrNoDevice;
    if (freeMounts_ == nullptr) return kFsErrNoMountRecord;
    const std::size_t rootLength = std::strlen(root);
    if (nameLength >= kFsMountNameSize || rootLength >= kFsMountRootSize) return kFsErrName;

    CFsMount* m = freeMounts_;
    freeMounts_ = m->next;
    if (freeMounts_ != nullptr) freeMounts_->prev = nullptr;
    std::memcpy(m->name, name, nameLength + 1);
    std::memcpy(m->root, root, rootLength + 1);
    m->current[0] = '\0';
    m->device = devices_[kind];
    m->requests = nullptr;
    m->prev = nullptr;
    m->next = usedMounts_;
    if (usedMounts_ != nullptr) usedMounts_->prev = m;
    usedMounts_ = m;
    if (!slashNaming_ && currentMount_ == nullptr) currentMount_ = m;
    return kFsOk;
}

// --- resolution -----------------------------------------------------------------------------------

int CFileSystem::ResolveLocked(const char* path, CFsMount** mount, char* relative) const {
    *mount = nullptr;
    relative[0] = '\0';
    if (path == nullptr) return kFsErrArgument;
    const char* end = path + std::strlen(path);
    if (end - path >= 2 && path[0] == '\\' && path[1] == '\\') return kFsErrPath;
    CPathBuilder built;

    if (!slashNaming_) {
        const char* colon = nullptr;
        for (const char* p = path; p < end; p = FsNextChar(p, end, utf8Names_)) {
            if (*p == ':') {
                colon = p;
                break;
            }
        }
        CFsMount* m = nullptr;
        const char* rest = path;
        if (colon != nullptr) {
            m = FindMountLocked(path, static_cast<std::size_t>(colon + 1 - path), true);
            rest = colon + 1;
        } else {
            m = currentMount_;
        }
        if (m == nullptr) return kFsErrPath;
        if (rest < end && IsSeparator(*rest)) {
            ++rest;  // from the root
        } else if (!built.Start(m->current)) {
            return kFsErrName;
        }
        const int code = built.Join(rest, end, utf8Names_);
        if (code != kFsOk) return code;
        *mount = m;
        std::memcpy(relative, built.Text(), built.Length() + 1);
        return kFsOk;
    }

    // Slash naming: build the whole path from the root of all mounts.
    const char* rest = path;
    if (rest < end && *rest == '/') {
        ++rest;
    } else {
        if (currentMount_ == nullptr) return kFsErrPath;
        char base[kFsPathSize];
        const std::size_t nameLength = std::strlen(currentMount_->name);
        const std::size_t currentLength = std::strlen(currentMount_->current);
        if (nameLength + currentLength >= kFsPathSize) return kFsErrName;
        std::memcpy(base, currentMount_->name, nameLength);
        std::memcpy(base + nameLength, currentMount_->current, currentLength + 1);
        if (!built.Start(base)) return kFsErrName;
    }
    const int code = built.Join(rest, end, utf8Names_);
    if (code != kFsOk) return code;
    const char* text = built.Text();
    if (built.Length() == 0 || std::strcmp(text, "/") == 0) return kFsOk;  // the root of all mounts
    for (CFsMount* m = usedMounts_; m != nullptr; m = m->next) {
        const std::size_t n = std::strlen(m->name);
        if (std::strncmp(text, m->name, n) == 0 && (text[n] == '\0' || text[n] == '/')) {
            *mount = m;
            std::memcpy(relative, text + n, built.Length() - n + 1);
            return kFsOk;
        }
    }
    return kFsErrPath;
}

int CFileSystem::NativePathOfMount(const CFsMount* mount, const char* relative, char* native) const {
    std::string named;
    AppendNativePiece(mount->root, utf8Names_, &named);
    while (!named.empty() && named.back() == '/') named.pop_back();
    named += relative;
    return FinishNative(named, utf8Names_, native);
}

int CFileSystem::NativeRoute(const char* path, CFsMount** mount, char* relative, char* native) const {
    const char* end = path + std::strlen(path);
    if (path == end) return kFsErrPath;
    // The network-share form is never a path of this game.
    if (end - path >= 2 && path[0] == '\\' && path[1] == '\\') return kFsErrPath;
    for (const char* p = path; p < end; p = FsNextChar(p, end, utf8Names_)) {
        if (IsControl(*p)) return kFsErrPath;
    }
    if (static_cast<std::size_t>(end - path) >= kFsPathSize) return kFsErrName;
    std::string named;
    AppendNativePiece(path, utf8Names_, &named);
    const int finished = FinishNative(named, utf8Names_, native);
    if (finished != kFsOk) return finished;
    if (native[0] != '/') {
        const std::string full = platform::JoinPath(platform::CurrentFolder(), native);
        if (full.size() >= kFsNativePathSize) return kFsErrName;
        std::memcpy(native, full.c_str(), full.size() + 1);
    }
    int kind = -1;
    switch (platform::GetDriveKind("/")) {
        case platform::DriveKind::Removable:
        case platform::DriveKind::Fixed:
        case platform::DriveKind::RamDisk: kind = kFsDeviceHdd; break;
        default: return kFsErrPath;
    }
    if (devices_[kind] == nullptr) return kFsErrPath;
    *mount = devices_[kind]->GetUnnamedMount();
    std::memcpy(relative, path, static_cast<std::size_t>(end - path) + 1);
    return kFsOk;
}

int CFileSystem::ResolvePath(const char* path, S_FS_RESOLVED_PATH* out) {
    if (path == nullptr || out == nullptr) return kFsErrArgument;
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    *out = S_FS_RESOLVED_PATH{};
    CFsMount* mount = nullptr;
    char relative[kFsPathSize];
    const int code = ResolveLocked(path, &mount, relative);
    if (code != kFsOk) return code;
    std::memcpy(out->path, relative, std::strlen(relative) + 1);
    if (mount == nullptr) return kFsOk;
    std::memcpy(out->mount, mount->name, std::strlen(mount->name) + 1);
    return NativePathOfMount(mount, relative, out->native);
}

int CFileSystem::ChangeDirectory(const char* path) {
    platform::CriticalSectionGuard hold(*lock_);
    if (!started_) return kFsErrNotStarted;
    return ChangeDirectoryLocked(path);
}

int CFileSystem::ChangeDirectoryLocked(const char* path) {
    CFsMount* mount = nullptr;
    char relative[kFsPathSize];
    const int code = ResolveLocked(path, &mount, relative);
    if (code != kFsOk) return code;
    if (mount == nullptr) return kFsErrPath;
    std::size_t n = std::strlen(relative);
    if (n > 0 && relative[n - 1] == '/') relative[--n] = '\0';
    std::memcpy(mount->current, relative, n + 1);
    currentMount_ = mount;
    return kFsOk;
}

int CFileSystem::MountCurrentFolderLocked() {
    const std::string folder = platform::CurrentFolder();
    if (folder.empty()) return kFsErrSystem;
    std::string named;
    if (utf8Names_) {
        named = folder;
    } else if (!platform::Utf8ToCp950(folder, named)) {
        return kFsErrName;
    }
    const char* name = slashNaming_ ? "/C" : "C:";
    const int mounted = MountLocked("C:", name);
    if (mounted != kFsOk) return mounted;
    const std::string path = std::string(name) + (named.front() == '/' ? "" : "/") + named;
    return ChangeDirectoryLocked(path.c_str());
}

}  // namespace vhgl
