// The big-glyph cache: 63 textures of 128 x 128 that hold pictures of the large font (archive
// entry 1052, one picture per glyph key), for the few screens that draw short labels with it.
// Labels ask for their glyphs each frame; a background job on the "BackRead" worker loads the
// pictures that are wanted and not yet loaded, and a label is drawn once all of its glyphs are.
//
// Slot groups: group 1 slots 1-22 (one character each), group 2 slots 23-42 (one character
// each), group 3 two labels of up to ten glyphs in slots 43-52 and 53-62.
//
// Threads: the main thread writes the wanted keys and reads the loaded ones; the job snapshots a
// slot's wanted key before it loads it and publishes the loaded key (release) only after the
// texture is written, and the main thread reads it with acquire.
#pragma once

#include <cstdint>

class CPrimFont;

namespace vhgl {
struct S_DX9_GD_TEX_CTX;
}

inline constexpr int kBigFontEntry = 1052;
inline constexpr int kBigGlyphSlots = 63;
inline constexpr int kBigGlyphSize = 128;
// Keys: glyph index 0-13981 for Big5 characters, 13982 + b for a single byte b.
inline constexpr int kSingleByteKeyBase = 13982;
// What the job's work buffers hold: the compressed item and the image it expands to.
inline constexpr std::uint32_t kBigGlyphItemLimit = 18432;
inline constexpr std::uint32_t kBigGlyphImageLimit = 32768;

// Builds the cache once: a 128 x 128 texture and a one-entry texture context per slot, and the
// index of entry 1052. True when the cache exists; false without a graphics device or when the
// textures or the index cannot be had (nothing is kept then).
[[nodiscard]] bool InitTextRenderer();
// Waits until the load job has left the job table, then releases the textures, contexts and
// the index.
void ReleaseTextRenderer();
[[nodiscard]] bool IsTextRendererReady();

// The key of the next glyph at *cursor (advanced past it) and its picture width in *width:
// line feeds and markup are passed, Big5 codes without a glyph are passed over, other bytes that
// are not printable give the key of '*'. -1 (width 128) at the end or for a null cursor.
[[nodiscard]] int NextGlyphKey(const char** cursor, int* width);

// A big label in group 1 (n below 22), 2 (n below 20) or 3 (n below 2): the text is kept, its
// glyphs are wanted in the label's slots, and when all of them are loaded it is drawn
// (DrawBigText); otherwise 0, and the label is asked for again in a later frame.
int RequestBigChar(int n, CPrimFont* primitive, const char* text, float maxWidth);
int RequestBigChar2(int n, CPrimFont* primitive, const char* text, float maxWidth);
int RequestBigString(int n, CPrimFont* primitive, const char* text, float maxWidth);

// Slot s wants a key that is not loaded (any slot for s of 63 or more).
[[nodiscard]] bool BigGlyphSlotNeedsLoad(int s);
[[nodiscard]] bool IsBigCharGroupReady(int n);
[[nodiscard]] bool IsBigChar2GroupReady(int n);

// Once a frame (start set) and when a frame is left: removes the finished load job, or
// registers it when start is set and a slot wants a picture it does not hold.
void PollGlyphLoadJob(bool start);

// The load job (the job table's key for it).
void GlyphLoadJob();

// The texture of slot s and its picture width (null for a slot out of range or no cache).
[[nodiscard]] const vhgl::S_DX9_GD_TEX_CTX* BigGlyphSlotTexture(int s, float* width);
// Slot s's wanted and loaded keys (-1 none; -2 for a slot out of range).
[[nodiscard]] int BigGlyphWantedKey(int s);
[[nodiscard]] int BigGlyphLoadedKey(int s);
