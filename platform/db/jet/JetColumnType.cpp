// Declared column types; the table of meanings is in JetColumnType.h.
#include "platform/db/jet/JetColumnType.h"

#include "platform/db/Catalog.h"

#include <QList>

namespace db::jet {
namespace {

// Turns a column's declared type into its field kind, catalog type, size, precision and scale by a
// search through a constant table. The declaration is cut into a lower-case word and its bracketed
// arguments; the table row whose word matches in full supplies the defaults, and the arguments
// then override the size of texts and binaries or the precision and scale of decimals. A word that
// no row holds leaves the result at its initial values, kind Unknown.
struct Entry {
    const char *word;
    FieldKind kind;
    int adoType;
    int precision;
    int defaultSize; // for words that take a size
};

// Words must stand here in lower case, because the declaration is lowered before the comparison.
// The search stops at the first match, so a second row for the same word would never be reached.
constexpr Entry entries[] = {
    {"counter", FieldKind::AutoInc, AdoType::Integer, 10, 0},
    {"autoincrement", FieldKind::AutoInc, AdoType::Integer, 10, 0},
    {"integer", FieldKind::Integer, AdoType::Integer, 10, 0},
    {"int", FieldKind::Integer, AdoType::Integer, 10, 0},
    {"long", FieldKind::Integer, AdoType::Integer, 10, 0},
    {"short", FieldKind::SmallInt, AdoType::SmallInt, 5, 0},
    {"smallint", FieldKind::SmallInt, AdoType::SmallInt, 5, 0},
    {"byte", FieldKind::Word, AdoType::UnsignedTinyInt, 3, 0},
    {"tinyint", FieldKind::Word, AdoType::UnsignedTinyInt, 3, 0},
    {"bigint", FieldKind::LargeInt, AdoType::BigInt, 19, 0},
    {"bit", FieldKind::Boolean, AdoType::Boolean, 0, 0},
    {"yesno", FieldKind::Boolean, AdoType::Boolean, 0, 0},
    {"logical", FieldKind::Boolean, AdoType::Boolean, 0, 0},
    {"real", FieldKind::Float, AdoType::Single, 7, 0},
    {"single", FieldKind::Float, AdoType::Single, 7, 0},
    {"float", FieldKind::Float, AdoType::Double, 15, 0},
    {"double", FieldKind::Float, AdoType::Double, 15, 0},
    {"currency", FieldKind::Currency, AdoType::Currency, 19, 0},
    {"money", FieldKind::Currency, AdoType::Currency, 19, 0},
    {"decimal", FieldKind::BCD, AdoType::Numeric, 18, 0},
    {"numeric", FieldKind::BCD, AdoType::Numeric, 18, 0},
    {"datetime", FieldKind::DateTime, AdoType::Date, 0, 0},
    {"timestamp", FieldKind::DateTime, AdoType::Date, 0, 0},
    {"date", FieldKind::Date, AdoType::Date, 0, 0},
    {"time", FieldKind::Time, AdoType::Date, 0, 0},
    {"text", FieldKind::Memo, AdoType::LongVarWChar, 0, 0},
    {"memo", FieldKind::Memo, AdoType::LongVarWChar, 0, 0},
    {"longtext", FieldKind::Memo, AdoType::LongVarWChar, 0, 0},
    {"varchar", FieldKind::String, AdoType::VarWChar, 0, 255},
    {"nvarchar", FieldKind::String, AdoType::VarWChar, 0, 255},
    {"char", FieldKind::FixedChar, AdoType::WChar, 0, 1},
    {"nchar", FieldKind::FixedChar, AdoType::WChar, 0, 1},
    {"longbinary", FieldKind::Blob, AdoType::LongVarBinary, 0, 0},
    {"image", FieldKind::Blob, AdoType::LongVarBinary, 0, 0},
    {"blob", FieldKind::Blob, AdoType::LongVarBinary, 0, 0},
    {"binary", FieldKind::Bytes, AdoType::VarBinary, 0, 510},
    {"varbinary", FieldKind::Bytes, AdoType::VarBinary, 0, 510},
    {"guid", FieldKind::Guid, AdoType::Guid, 0, 0},
};

} // namespace

// " VarChar(40) " becomes the word "varchar" with the argument "40" and gives a String of size 40.
// The word is everything before the bracket, so "double precision" matches no row and gives
// Unknown.
ColumnType columnType(const QByteArray &declaration)
{
    const QByteArray lower = declaration.trimmed().toLower();
    const qsizetype open = lower.indexOf('(');
    const QByteArray word = (open < 0 ? lower : lower.left(open)).trimmed();
    QList<QByteArray> arguments;
    // Arguments count only when the closing bracket ends the declaration: "decimal(10,2)" gives
    // "10" and "2", while "varchar(20) x" keeps its word but gets the default size.
    if (open >= 0 && lower.endsWith(')'))
        arguments = lower.mid(open + 1, lower.size() - open - 2).split(',');

    ColumnType type;
    for (const Entry &entry : entries) {
        if (word != entry.word)
            continue;
        type.kind = entry.kind;
        type.adoType = entry.adoType;
        type.precision = entry.precision;
        // "text(n)" is a text of at most n characters, "text" a long text.
        if (entry.kind == FieldKind::Memo && word == "text" && !arguments.isEmpty()) {
            // Changing the kind here also lets the size step below apply, since the row of "text"
            // has no default size of its own.
            type.kind = FieldKind::String;
            type.adoType = AdoType::VarWChar;
        }
        // toInt gives 0 for anything that is not a number, so "varchar(max)" falls back to 255 and
        // "char" to 1; "text(x)" has no default in its row and takes the final 255.
        if (entry.defaultSize > 0 || type.kind == FieldKind::String) {
            const int size = arguments.isEmpty() ? 0 : arguments[0].trimmed().toInt();
            type.size = size > 0 ? size : (entry.defaultSize > 0 ? entry.defaultSize : 255);
        }
        // "decimal(10,2)" gives precision 10 and scale 2, "decimal(10)" scale 0; a bare "decimal"
        // keeps 18 from its row and scale 0.
        if (entry.kind == FieldKind::BCD && !arguments.isEmpty()) {
            type.precision = arguments[0].trimmed().toInt();
            type.scale = arguments.size() > 1 ? arguments[1].trimmed().toInt() : 0;
        }
        break;
    }
    return type;
}

} // namespace db::jet
