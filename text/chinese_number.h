// A number written in Chinese numerals, as the battle's result messages name a place: the digits
// and the units ten, hundred, thousand and ten thousand in Big5, zeros between digits written
// once, a leading one before ten dropped. Values run 0-99999999 (larger ones are written as
// 99999999); a negative one has a leading minus sign. The text is cut to fit the buffer.
#pragma once

#include <cstddef>

void FormatChineseNumber(char* out, std::size_t size, long long value);
