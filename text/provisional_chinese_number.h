// Stand-in until the text subsystem's number formats are built: a number written in Chinese
// numerals (0-99999999; a negative one with a leading minus sign), cut to fit the buffer.
#pragma once

#include <cstddef>

void FormatChineseNumber(char* out, std::size_t size, long long value);
