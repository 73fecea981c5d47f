#include "data/text_field.h"

#include "app/archive.h"
#include "text/big5_text.h"

void TransferTextField(CArchive& archive, char* field, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) archive.Transfer8(field[i]);
    if (archive.IsReading()) TerminateBig5Field(field, size);
}
