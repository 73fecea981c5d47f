/*
 * Loads the media libraries with dlopen and fills one table of function pointers from them.
 * OpenMediaLibrary runs Open once, which opens each library in kLibraries and then looks up each
 * name in ZOREL_MEDIA_FUNCTIONS. The table's address is published in g_opened only when nothing
 * was missing, so callers must check that result before they use Media().
 */
#include "platform/media_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {

namespace {

#define ZOREL_MEDIA_TEXT(x) #x
// The extra step expands the argument before # turns it into text. With a major version of 58 the
// name ends in "58"; ZOREL_MEDIA_TEXT alone would give the macro's own name.
#define ZOREL_MEDIA_MAJOR(x) ZOREL_MEDIA_TEXT(x)

// The libraries by the version their headers were built against (the one the program was built for).
struct LibraryName {
    const char* key;
    const char* file;
};
constexpr LibraryName kLibraries[] = {
    {"avutil", "libavutil.so." ZOREL_MEDIA_MAJOR(LIBAVUTIL_VERSION_MAJOR)},
    {"swresample", "libswresample.so." ZOREL_MEDIA_MAJOR(LIBSWRESAMPLE_VERSION_MAJOR)},
    {"swscale", "libswscale.so." ZOREL_MEDIA_MAJOR(LIBSWSCALE_VERSION_MAJOR)},
    {"avcodec", "libavcodec.so." ZOREL_MEDIA_MAJOR(LIBAVCODEC_VERSION_MAJOR)},
    {"avformat", "libavformat.so." ZOREL_MEDIA_MAJOR(LIBAVFORMAT_VERSION_MAJOR)},
};

MediaLibrary g_media;
const MediaLibrary* g_opened = nullptr;

bool Open() {
    void* handles[std::size(kLibraries)] = {};
    for (std::size_t i = 0; i < std::size(kLibraries); ++i) {
        handles[i] = dlopen(kLibraries[i].file, RTLD_NOW | RTLD_LOCAL);
        if (handles[i] == nullptr) {
            const char* why = dlerror();
            std::fprintf(stderr, "media libraries: %s\n", why != nullptr ? why : kLibraries[i].file);
            return false;
        }
    }
    const auto handle = [&](const char* key) -> void* {
        for (std::size_t i = 0; i < std::size(kLibraries); ++i) {
            if (std::string(kLibraries[i].key) == key) return handles[i];
        }
        return nullptr;
    };
    // A missing function does not end the search, so one run reports all the missing names.
    bool whole = true;
#define ZOREL_MEDIA_FIND(library, name)                                                        \
    g_media.name = reinterpret_cast<decltype(&::name)>(dlsym(handle(#library), #name));        \
    if (g_media.name == nullptr) {                                                             \
        std::fprintf(stderr, "media libraries: no %s in lib%s\n", #name, #library);            \
        whole = false;                                                                         \
    }
    ZOREL_MEDIA_FUNCTIONS(ZOREL_MEDIA_FIND)
#undef ZOREL_MEDIA_FIND
    return whole;
}

}  // namespace

const MediaLibrary* OpenMediaLibrary() {
    static std::once_flag once;
    // A failed Open also completes the call_once, so later calls return null without trying again.
    std::call_once(once, [] {
        if (Open()) g_opened = &g_media;
    });
    return g_opened;
}

const MediaLibrary& Media() { return g_media; }

}  // namespace platform
