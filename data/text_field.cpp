/*
 * Moves all bytes of the field in one run and mends the text's end only after a read.
 */
#include "data/text_field.h"

#include <cstdint>

#include "app/archive.h"
#include "text/big5_text.h"

void TransferTextField(CArchive& archive, char* field, std::size_t size) {
    // The run length is 32-bit; the cast would cut a larger size short.
    if (size > UINT32_MAX) {
        archive.Fail();
        return;
    }
    archive.TransferRun8(field, static_cast<std::uint32_t>(size));
    if (archive.IsReading()) TerminateBig5Field(field, size);
}
