// The effect source form's expressions: a prefix notation that is assembled into the word
// streams that the effect engine evaluates.
//
//   mul(var(32), rand(5.0, 1.0))       an operation and its operands in parentheses, separated by
//   mul(var 32, rand 5.0 1.0)          commas; without parentheses an operation takes exactly its
//                                      fixed operands, separated by blanks
//   add(var 0, 1.5)                    a bare number where a scalar expression stands is a literal
//   sum(1, 2, 3)                       counts come from the operands given, skip lengths and
//   select(var 0, 1, 5, 2, 6, 7)       totals from the words written
//   copy(data[1 0 0 1])                inline data in brackets is placed after the expression
//   op48                               any opcode number, with no operands (for refused streams)
//
// The names are those of Names(type); the operands of each follow the engine's operand table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/effect/effect_expression.h"

namespace databuild {

// The expression's words, then the inline data it refers to. False with the reason in *error.
[[nodiscard]] bool AssembleExpression(vhgl::ExprType type, std::string_view text, std::vector<std::uint32_t>* words,
                                      std::string* error);

// A parameter record: the three header words (the second the value kind) and the expression.
[[nodiscard]] bool AssembleParameterRecord(vhgl::ExprType type, std::uint32_t valueKind, std::string_view text,
                                           std::vector<std::uint32_t>* words, std::string* error);

// The notation's name of each opcode of a table, by opcode.
[[nodiscard]] std::span<const char* const> ExpressionNames(vhgl::ExprType type);

// The type named "scalar", "vector", "matrix", "pair", "statement" or "object".
[[nodiscard]] bool ExpressionTypeNamed(std::string_view name, vhgl::ExprType* type);

}  // namespace databuild
