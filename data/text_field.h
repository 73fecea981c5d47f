// Moving a fixed-width text field through an archive: every byte of the field travels, and a
// field read from a file is terminated (a text that fills its field without a NUL is cut back
// to a whole character).
#pragma once

#include <cstddef>

class CArchive;

void TransferTextField(CArchive& archive, char* field, std::size_t size);
