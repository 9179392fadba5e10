// Catalog entries from result fields; see ColumnInfoOf.h.
#include "platform/db/ColumnInfoOf.h"

namespace db {
namespace {

// Maps a result field's kind to an ADO type code and copies the field's other properties unchanged
// into a catalog entry; several kinds share one code, so the kind cannot be recovered from the
// entry.
int adoTypeOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::String:
    case FieldKind::FixedChar:
    case FieldKind::WideString:
        return AdoType::VarWChar;
    case FieldKind::Memo:
        return AdoType::LongVarWChar;
    case FieldKind::SmallInt:
        return AdoType::SmallInt;
    // A counter column is reported as a plain integer; its automatic numbering does not show in
    // the type code.
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        return AdoType::Integer;
    case FieldKind::Word:
        return AdoType::UnsignedTinyInt;
    case FieldKind::LargeInt:
        return AdoType::BigInt;
    case FieldKind::Float:
        return AdoType::Double;
    case FieldKind::Currency:
        return AdoType::Currency;
    case FieldKind::BCD:
        return AdoType::Numeric;
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::DateTime:
        return AdoType::Date;
    case FieldKind::Boolean:
        return AdoType::Boolean;
    case FieldKind::Blob:
    case FieldKind::Graphic:
        return AdoType::LongVarBinary;
    case FieldKind::Bytes:
        return AdoType::VarBinary;
    case FieldKind::Guid:
        return AdoType::Guid;
    // The switch has no default label, so a compiler that checks switches can point out a newly
    // added kind; unhandled values become Variant.
    case FieldKind::Unknown:
        break;
    }
    return AdoType::Variant;
}

} // namespace

ColumnInfo columnInfoOf(const FieldDef &field)
{
    ColumnInfo info;
    info.name = field.name;
    info.type = adoTypeOf(field.kind);
    info.precision = field.precision;
    info.scale = field.scale;
    info.definedSize = field.size;
    info.nullable = field.nullable;
    return info;
}

} // namespace db
