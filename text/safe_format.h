// A format text that comes from the data, filled in safely: each "%d" takes the next number, in
// order, while numbers last; every other byte, any other "%" sequence included, is copied as it
// stands. The result is cut where a whole character ends and always ends with a NUL.
#pragma once

#include <cstddef>
#include <span>

void FormatTextNumbers(char* out, std::size_t size, const char* format, std::span<const int> numbers);
