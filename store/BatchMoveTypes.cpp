// The column types of the batch copier's destinations, by destination kind
// and source field kind. The same texts decide whether an append's source
// and destination agree, so they are compared as written here.
#include "store/ADOBatchMove.h"

#include "platform/db/FieldKind.h"

namespace {

// Turns a source field's kind and size into the column type text of a destination. FieldTypeToSql
// picks the Access, FoxPro or dBase table by mode, and each table is a plain switch over the kind
// that keeps no state. The size counts only for the types written with a length, such as
// "Char(20)". An empty text means that the destination has no column type for the field.
QString sized(const char *type, int size) { return QStringLiteral("%1(%2)").arg(QLatin1String(type)).arg(size); }

// FoxPro character columns stop at 254 bytes.
int foxCharSize(int size) { return size == 255 ? 254 : size; }

// Kinds without a case of their own become varchar of the given size, so unlike the other two
// tables this one never returns an empty text.
QString accessType(db::FieldKind kind, int size)
{
    using db::FieldKind;
    switch (kind) {
    case FieldKind::SmallInt: return QStringLiteral("smallint");
    case FieldKind::Integer:
    case FieldKind::AutoInc:
    case FieldKind::LargeInt: return QStringLiteral("integer");
    case FieldKind::Word: return QStringLiteral("TinyInt");
    case FieldKind::Boolean: return QStringLiteral("BIT");
    case FieldKind::Float: return QStringLiteral("float");
    case FieldKind::Currency: return QStringLiteral("currency");
    case FieldKind::BCD: return QStringLiteral("decimal(14,2)");
    case FieldKind::Memo: return QStringLiteral("TEXT");
    default: return sized("varchar", size);
    }
}

QString foxProType(db::FieldKind kind, int size)
{
    using db::FieldKind;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::WideString:
    // Only 255 is changed: a field of size 255 becomes Char(254), one of size 20 stays Char(20).
    case FieldKind::FixedChar: return sized("Char", foxCharSize(size));
    // 16-bit, byte and counter values all fit a 32-bit integer column.
    case FieldKind::SmallInt:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::Integer: return QStringLiteral("integer");
    case FieldKind::Boolean: return QStringLiteral("logical");
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD: return QStringLiteral("Numeric(20,2)");
    case FieldKind::Date: return QStringLiteral("Date");
    case FieldKind::DateTime: return QStringLiteral("DateTime");
    // NOCPTRANS keeps FoxPro from translating the bytes between code pages, which would alter
    // binary values.
    case FieldKind::Bytes: return sized("Char", foxCharSize(size)) + QStringLiteral(" NOCPTRANS");
    case FieldKind::Blob: return QStringLiteral("memo NOCPTRANS");
    case FieldKind::Memo: return QStringLiteral("Memo");
    case FieldKind::Graphic: return QStringLiteral("General");
    default: return QString();
    }
}

QString dbaseType(db::FieldKind kind, int size)
{
    using db::FieldKind;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::WideString:
    case FieldKind::FixedChar: return sized("Char", size);
    case FieldKind::SmallInt:
    case FieldKind::Word:
    case FieldKind::AutoInc:
    case FieldKind::Integer: return QStringLiteral("integer");
    case FieldKind::Boolean: return QStringLiteral("logical");
    case FieldKind::Float:
    case FieldKind::Currency:
    case FieldKind::BCD: return QStringLiteral("Float");
    case FieldKind::Date: return QStringLiteral("Date");
    case FieldKind::DateTime: return QStringLiteral("DateTime");
    case FieldKind::Memo: return QStringLiteral("Memo");
    case FieldKind::Graphic: return QStringLiteral("General");
    default: return QString();
    }
}

} // namespace

QString TADOBatchMove::FieldTypeToSql(TADOBatchFileMode mode, db::FieldKind kind, int size)
{
    switch (mode) {
    case batAccess: return accessType(kind, size);
    case batFoxpro: return foxProType(kind, size);
    case batDbase50: return dbaseType(kind, size);
    // Text and workbook files have no typed columns, so both modes leave the switch for the empty
    // text.
    case batText:
    case batExcel80: break;
    }
    return QString();
}
