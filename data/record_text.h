// Texts of the records: their rows of the game text table and the names composed from them, cut
// only between characters.
#pragma once

#include <cstddef>
#include <initializer_list>

// Game text `base + id` for an id below `count`; the empty text otherwise.
[[nodiscard]] const char* RecordGameText(int base, unsigned id, unsigned count);

// Joins the parts into dst (size bytes, at least 1) and terminates it. A part that does not fit
// is cut at a character boundary and the parts after it are left out. Returns dst.
const char* JoinRecordText(char* dst, std::size_t size, std::initializer_list<const char*> parts);

// Appends a text after the `*length` bytes already in the buffer (of `size` bytes), keeping the
// buffer terminated and `reserve` bytes free for what must follow (a closing markup); a
// double-byte character that does not fit whole is left out. A null text appends nothing.
void AppendBig5Text(char* buffer, std::size_t size, std::size_t* length, const char* text, std::size_t reserve = 0);

// Colour markup of the map names of places and of forces and armies.
inline constexpr const char kPlaceNameMarkup[] = "\033CL\033EM";
inline constexpr const char kForceNameMarkup[] = "\033CJ\033EK";
inline constexpr const char kMarkupEnd[] = "\033R";
