/*
 * Gives records with nothing extra to transfer a step that succeeds.
 */
#include "data/data_object.h"

bool CDataObject::SerializeExtra(CArchive& /*archive*/) { return true; }
