// The catalog's description of a column that a read-only file provider
// knows as a result field: the ADO type code the kind was reported with.
//
// Text kinds report variable-length wide text, memos long wide text,
// 16-bit numbers SmallInt, numbers with decimals (Float) Double, dates and
// times Date, logicals Boolean, binary data long binary.
#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/FieldKind.h"

namespace db {

ColumnInfo columnInfoOf(const FieldDef &field);

} // namespace db
