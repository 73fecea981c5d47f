// Texts of the data (list cells, labels of the content packs) that carry a number or a name in
// printf style. Only the conversions the caller expects are filled in, in order: a "%d" takes
// the next number, a "%s" the next text, "%%" gives one '%'. Every other conversion, one that
// does not match the next argument, and one beyond the arguments is printed as it stands, so a
// text of the data can never read more than it is given.
#pragma once

#include <cstddef>
#include <initializer_list>

struct DataFormatArg {
    DataFormatArg(int number) : isText(false), number(number) {}
    DataFormatArg(const char* text) : isText(true), text(text != nullptr ? text : "") {}

    bool isText;
    int number = 0;
    const char* text = "";
};

// Formats into out (capacity size, at least 1), cut at a character boundary. Returns the length.
std::size_t FormatDataText(char* out, std::size_t size, const char* format, std::initializer_list<DataFormatArg> args);
