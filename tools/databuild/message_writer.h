// Writes the message set of the game (archive entry 1050): a pack of pages, each a u32 message
// count, the u32 starts of its messages from the page's start, and the message programs.
//
// The source form: one message per line, "<id> <program>"; empty lines and lines from '#' are
// skipped. Outside braces a program is text (UTF-8 in the source, code page 950 in the set),
// with "\n" for a line break, "\e" for the escape byte of the markup, "\\", "\{" and "\}".
// Inside braces, a code:
//   {if COND}  {end}  {else}  {begin}  {close}    block tokens
//   {EXPR} or {put EXPR}                          insertion of an expression's text or value
//   {call ID}  {jump ID}  {hook}                  code letters C, J and F
//   {set ARG EXPR}  {result EXPR}                 code letters M and R
//   {select N: EXPR}  {select EXPR}               code letter S, with or without a count
//   {byte HH ...}                                 raw bytes, in hexadecimal
// EXPR is operands joined by + - * / %; COND is comparisons (EXPR [== != < > <= >= EXPR])
// joined by && and ||. An operand is a decimal number, an argument KIND SLOT [. SELECTOR] (kinds
// i s o f g a u c t r p b: integer, string, officer, force, corps, army, unit, city, item,
// short-range id, place, bond; the selector one character, or #HH), or a function
// fn.F(EXPR, ...) with F one character or #HH. Every program ends with END.
//
// {end} is the same END: after an {if} whose condition held, it ends the message (or returns to
// the calling one). "{if C}A{end}B" gives A or B, never A followed by B.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace databuild {

// Compiles one program (an END is appended). False, with the reason, when it does not parse.
[[nodiscard]] bool CompileMessageProgram(const std::string& source, std::string* program, std::string* error);

// Compiles a source file into programs by message id.
[[nodiscard]] bool CompileMessageSource(const std::string& source, std::map<std::uint32_t, std::string>* programs,
                                        std::string* error);

// The set image: page id / 10000 holds message id mod 10000; pages and messages not named hold
// nothing (a missing message is an empty program).
[[nodiscard]] bool MessageSetImage(const std::map<std::uint32_t, std::string>& programs, std::string* image);

}  // namespace databuild
