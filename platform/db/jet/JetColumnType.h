// What a declared column type of the metadata store means.
//
// Tables keep the type words they were created with (Counter, bit, short,
// byte, integer, real, text, varchar(n), datetime, ...), so the layer reads
// each column's field kind and catalog description from the declaration:
// counter = AutoInc, bit = Boolean, short = SmallInt, byte = Word,
// integer = Integer, real = Float (single), float/double = Float (double),
// text/memo = Memo, varchar(n)/text(n) = String of n characters, char(n) =
// FixedChar, datetime = DateTime, date = Date, time = Time, and the binary
// and decimal types. An unknown or missing declaration gives Unknown.
#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/FieldKind.h"

#include <QByteArray>

namespace db::jet {

struct ColumnType {
    FieldKind kind = FieldKind::Unknown;
    int adoType = AdoType::Variant;
    int size = 0;     // characters of a text, bytes of a binary
    int precision = 0;
    int scale = 0;
};

ColumnType columnType(const QByteArray &declaration);

} // namespace db::jet
