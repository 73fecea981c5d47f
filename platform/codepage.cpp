#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace platform {
namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// The second byte of a code page 950 double-byte character: 0x40-0x7E or 0xA1-0xFE.
constexpr bool IsCp950TrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

// The length of the well-formed UTF-8 sequence at p (at most left bytes), 0 when malformed:
// stray continuation bytes, overlong forms, surrogates, values above U+10FFFF, cut-off sequences.
std::size_t WellFormedUtf8Length(const unsigned char* p, std::size_t left) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80;  // allowed range of the second byte
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;   // overlong
        if (b0 == 0xED) high = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;   // overlong
        if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (left < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return length;
}

// How many bytes one bad unit at p takes (always at least 1, never more than left):
// a lead byte with a proper trail byte is one bad double-byte character, else one bad byte.
std::size_t BadCp950Unit(const char* p, std::size_t left) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    if (left >= 2 && IsCp950LeadByte(b[0]) && IsCp950TrailByte(b[1])) return 2;
    return 1;
}

// A well-formed character that has no code is one bad unit; a malformed byte is one bad unit.
std::size_t BadUtf8Unit(const char* p, std::size_t left) {
    const std::size_t length = WellFormedUtf8Length(reinterpret_cast<const unsigned char*>(p), left);
    return length == 0 ? 1 : length;
}

using BadUnitFn = std::size_t (*)(const char*, std::size_t);

// One iconv descriptor of the calling thread, opened on first use and closed with the thread.
// (iconv descriptors keep state and must not be shared between threads.)
class ThreadDescriptor {
public:
    explicit ThreadDescriptor(bool toIsCp950) : toIsCp950_(toIsCp950) {}
    ~ThreadDescriptor() {
        if (cd_ != kNoDescriptor) iconv_close(cd_);
        cd_ = kNoDescriptor;  // a late use while the thread ends falls back to ASCII only
        tried_ = true;
    }
    ThreadDescriptor(const ThreadDescriptor&) = delete;
    ThreadDescriptor& operator=(const ThreadDescriptor&) = delete;

    iconv_t Get() {
        if (!tried_) {
            tried_ = true;
            const char* cp950 = Cp950CharsetName();
            if (cp950[0] != '\0') cd_ = toIsCp950_ ? iconv_open(cp950, "UTF-8") : iconv_open("UTF-8", cp950);
        }
        return cd_;
    }

private:
    bool toIsCp950_;
    bool tried_ = false;
    iconv_t cd_ = kNoDescriptor;
};

thread_local ThreadDescriptor t_cp950ToUtf8(false);
thread_local ThreadDescriptor t_utf8ToCp950(true);

// Converts the whole input, putting one '?' for each bad unit and going on after it.
// Without a descriptor only ASCII bytes pass (both encodings share them).
bool Convert(iconv_t cd, std::string_view in, std::string& out, BadUnitFn badUnit) {
    out.clear();
    out.reserve(in.size() + in.size() / 2);
    bool complete = true;
    const char* p = in.data();
    std::size_t left = in.size();

    if (cd == kNoDescriptor) {
        while (left > 0) {
            if (static_cast<unsigned char>(*p) < 0x80) {
                out.push_back(*p);
                ++p;
                --left;
                continue;
            }
            const std::size_t bad = badUnit(p, left);
            out.push_back(kCodePageReplacement);
            complete = false;
            p += bad;
            left -= bad;
        }
        return complete;
    }

    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char buffer[1024];
    while (left > 0) {
        // iconv reads at most `left` bytes from p; it never writes through its input pointer.
        char* in_ptr = const_cast<char*>(p);
        char* out_ptr = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t result = iconv(cd, &in_ptr, &left, &out_ptr, &out_left);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
        p = in_ptr;
        if (result != static_cast<std::size_t>(-1) || left == 0) continue;
        if (error == E2BIG && out_ptr != buffer) continue;
        // EILSEQ (a bad or unconvertible unit), EINVAL (a unit cut off by the end) or anything
        // unexpected: one '?' for the unit at p, then on after it.
        const std::size_t bad = badUnit(p, left);
        out.push_back(kCodePageReplacement);
        complete = false;
        p += bad;
        left -= bad;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) {
        out.append(buffer, static_cast<std::size_t>(out_ptr - buffer));
    }
    return complete;
}

}  // namespace

const char* NextCharCp950(const char* p, const char* end) {
    if (p >= end) return end;
    if (IsCp950LeadByte(static_cast<unsigned char>(*p))) {
        if (end - p < 2) return end;
        if (p[1] == '\0') return p + 1;
        return p + 2;
    }
    return p + 1;
}

const char* Cp950CharsetName() {
    static const char* const name = [] {
        for (const char* candidate : {"CP950", "BIG5"}) {
            iconv_t to = iconv_open("UTF-8", candidate);
            if (to == kNoDescriptor) continue;
            iconv_close(to);
            iconv_t from = iconv_open(candidate, "UTF-8");
            if (from == kNoDescriptor) continue;
            iconv_close(from);
            return candidate;
        }
        return "";
    }();
    return name;
}

bool Cp950ToUtf8(std::string_view big5, std::string& utf8) {
    return Convert(t_cp950ToUtf8.Get(), big5, utf8, BadCp950Unit);
}

std::string Cp950ToUtf8(std::string_view big5) {
    std::string utf8;
    (void)Cp950ToUtf8(big5, utf8);
    return utf8;
}

bool Utf8ToCp950(std::string_view utf8, std::string& big5) {
    return Convert(t_utf8ToCp950.Get(), utf8, big5, BadUtf8Unit);
}

std::string Utf8ToCp950(std::string_view utf8) {
    std::string big5;
    (void)Utf8ToCp950(utf8, big5);
    return big5;
}

}  // namespace platform
