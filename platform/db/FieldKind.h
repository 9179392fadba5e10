// Kinds of data-set fields and the descriptions that providers hand to data sets.
#pragma once

#include <QString>

namespace db {

enum class FieldKind {
    Unknown,
    String,     // variable-length text
    FixedChar,  // fixed-length character column (free-table C)
    WideString,
    SmallInt,   // 16-bit
    Integer,    // 32-bit
    Word,       // unsigned 16-bit (Jet byte columns surface here too)
    LargeInt,   // 64-bit
    AutoInc,    // counter column
    Boolean,
    Float,
    Currency,
    BCD,        // exact decimal (free-table N with decimals)
    Date,
    Time,
    DateTime,
    Memo,
    Blob,
    Graphic,    // pictures (free-table G)
    Bytes,
    Guid,
};

// The kinds that hold text: what the program calls a string field.
inline bool isTextKind(FieldKind kind)
{
    return kind == FieldKind::String || kind == FieldKind::FixedChar || kind == FieldKind::WideString;
}

// What a provider knows of one column of a result.
struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Unknown;
    int size = 0;        // characters of a text, bytes of a fixed binary
    int precision = 0;   // digits of a number
    int scale = 0;       // decimals of a number
    bool nullable = true;
    bool readOnly = false;
};

} // namespace db
