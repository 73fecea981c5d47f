// Moving arrays of fields through an archive, element by element from index 0, each element
// with the primitive of its width.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/archive.h"

template <std::size_t N>
void TransferFields(CArchive& archive, std::array<std::uint8_t, N>& values) {
    for (std::uint8_t& value : values) archive.Transfer8(value);
}

template <std::size_t N>
void TransferFields(CArchive& archive, std::array<std::int8_t, N>& values) {
    for (std::int8_t& value : values) archive.Transfer8(value);
}

template <std::size_t N>
void TransferFields(CArchive& archive, std::array<char, N>& values) {
    for (char& value : values) archive.Transfer8(value);
}

template <std::size_t N>
void TransferFields(CArchive& archive, std::array<std::uint16_t, N>& values) {
    for (std::uint16_t& value : values) archive.Transfer16(value);
}

template <std::size_t N>
void TransferFields(CArchive& archive, std::array<std::int16_t, N>& values) {
    for (std::int16_t& value : values) archive.Transfer16(value);
}

template <std::size_t N>
void TransferFields(CArchive& archive, std::array<std::int32_t, N>& values) {
    for (std::int32_t& value : values) archive.Transfer32(value);
}

template <std::size_t N>
void TransferFields(CArchive& archive, std::array<std::uint32_t, N>& values) {
    for (std::uint32_t& value : values) archive.Transfer32(value);
}

// True in the writing modes (0 and 2).
[[nodiscard]] inline bool IsArchiveWriting(const CArchive& archive) {
    return archive.Mode() == ArchiveMode::Write || archive.Mode() == ArchiveMode::WriteSwapped;
}
