// Column kinds, type codes and the checks on the columns of a new table.
#include "platform/dbf/DbfSchema.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfFormat.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"

namespace dbf {
namespace {

// Decides which columns a new table may have and how the layers above see a column.
// checkedNewColumns passes its own copy of the list through checkName, a search for duplicates and
// checkSize, column by column, and returns it with widths and flags filled in; the first bad
// column ends it with an error. fieldKind and adoTypeCode translate the type code independently of
// each other, and fieldDef builds on fieldKind. Both translations also know V, Q, W and P, which
// checkSize refuses in a new table.
constexpr size_t maxColumns = 255;
constexpr int maxCharWidth = 254;
constexpr int maxNumberWidth = 20;
constexpr int maxDecimals = 18;
constexpr int maxBcdDecimals = 4;

// Width of the types whose width the type fixes; 0 for C, N and F.
int fixedWidth(char type)
{
    switch (type) {
    case 'L': return 1;
    case 'I': case 'M': case 'G': return 4;
    case 'B': case 'Y': case 'D': case 'T': return 8;
    default: return 0;
    }
}

// Letters and digits are meant in the Unicode sense, so Chinese characters pass here and
// checkName's GBK test decides about them. A character outside the basic plane arrives as two
// surrogates, which are not letters, and is refused.
bool isNameCharacter(QChar c, bool first)
{
    if (c == u'_' || c.isLetter())
        return true;
    return !first && c.isDigit();
}

void checkName(const QString &name)
{
    if (name.isEmpty())
        throw db::Error(QStringLiteral("字段名不能为空"));
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isNameCharacter(name[i], i == 0))
            throw db::Error(QStringLiteral("字段名“%1”含有不允许的字符").arg(name));
    }
    // The hidden null-flags column carries this name; a second one would be
    // taken for it by other programs.
    if (text::equalsIgnoringAsciiCase(name, QLatin1String(format::nullFlagsName)))
        throw db::Error(QStringLiteral("字段名“%1”是保留的名字").arg(name));
    // A name that does not survive the way to GBK and back would be stored as a different name.
    // The length limit then applies to the GBK bytes: five Chinese characters take 10 bytes and
    // pass, a sixth is refused.
    const QByteArray bytes = text::toGbk(name);
    if (text::fromGbk(bytes) != name)
        throw db::Error(QStringLiteral("字段名“%1”含有 GBK 不能表示的字符").arg(name));
    if (bytes.size() > format::maxNameBytes)
        throw db::Error(QStringLiteral("字段名“%1”超过 %2 个字节").arg(name).arg(format::maxNameBytes));
}

// Takes the column by reference because it fills in the width of fixed-width types; otherwise it
// only checks.
void checkSize(Column &column)
{
    const auto bad = [&](const char *what) {
        return db::Error(QStringLiteral("字段“%1”的%2不对").arg(column.name, QString::fromUtf8(what)));
    };
    switch (column.type) {
    case 'C':
        if (column.width < 1 || column.width > maxCharWidth)
            throw bad("宽度");
        if (column.decimals != 0)
            throw bad("小数位数");
        return;
    case 'N':
    case 'F':
        // At width 5, 3 decimals pass (5 - 2) and 4 are refused. Width 1 passes with 0 decimals,
        // since the subtraction counts only when there are decimals.
        if (column.width < 1 || column.width > maxNumberWidth)
            throw bad("宽度");
        // A number with decimals needs room for the point and one digit.
        if (column.decimals < 0 || column.decimals > maxDecimals
            || (column.decimals > 0 && column.decimals > column.width - 2))
            throw bad("小数位数");
        return;
    case 'I': case 'B': case 'Y': case 'L': case 'D': case 'T': case 'M': case 'G':
        // 0 means that the caller left the width open. It is filled in before the comparison,
        // which refuses any other width that differs.
        if (column.width == 0)
            column.width = fixedWidth(column.type);
        if (column.width != fixedWidth(column.type))
            throw bad("宽度");
        // Only B may carry decimals, 1 to 18 of them, and they leave its width at 8.
        if (column.decimals != 0 && !(column.type == 'B' && column.decimals > 0 && column.decimals <= maxDecimals))
            throw bad("小数位数");
        return;
    default:
        throw db::Error(QStringLiteral("字段“%1”的类型“%2”不认识").arg(column.name, QChar::fromLatin1(column.type)));
    }
}

} // namespace

db::FieldKind fieldKind(const Column &column)
{
    using db::FieldKind;
    switch (column.type) {
    case 'C': return column.binary ? FieldKind::Bytes : FieldKind::FixedChar;
    case 'V': return FieldKind::String;
    case 'Q': return FieldKind::Bytes;
    case 'N':
    // N with 4 decimals is BCD, with 5 it is Float.
    case 'F': return column.decimals <= maxBcdDecimals ? FieldKind::BCD : FieldKind::Float;
    case 'B': return FieldKind::Float;
    case 'I': return FieldKind::Integer;
    case 'Y': return FieldKind::Currency;
    case 'L': return FieldKind::Boolean;
    case 'D': return FieldKind::Date;
    case 'T': return FieldKind::DateTime;
    case 'M': return column.binary ? FieldKind::Blob : FieldKind::Memo;
    case 'W': return FieldKind::Blob;
    case 'G':
    case 'P': return FieldKind::Graphic;
    default: return FieldKind::Unknown;
    }
}

int adoTypeCode(const Column &column)
{
    switch (column.type) {
    case 'C': return column.binary ? 128 : 129;
    case 'V': return 200;
    case 'Q': return 204;
    // Unlike the field kind, the code ignores the decimals: N with 6 decimals is of kind Float but
    // still reports 131, while F reports 5 even where its kind is BCD.
    case 'N': return 131;
    case 'F':
    case 'B': return 5;
    case 'I': return 3;
    case 'Y': return 6;
    case 'L': return 11;
    case 'D':
    case 'T': return 7;
    case 'M': return column.binary ? 205 : 201;
    default: return 205; // G, W, P
    }
}

db::FieldDef fieldDef(const Column &column)
{
    db::FieldDef def;
    def.name = column.name;
    def.kind = fieldKind(column);
    def.nullable = column.nullable;
    // Other types keep the size that a new FieldDef starts with, even though their columns have a
    // width.
    if (column.type == 'C' || column.type == 'V' || column.type == 'Q')
        def.size = column.width;
    if (column.type == 'N' || column.type == 'F') {
        def.precision = column.width;
        def.scale = column.decimals;
    }
    return def;
}

int findColumn(const std::vector<Column> &columns, const QString &name)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (text::equalsIgnoringAsciiCase(columns[i].name, name))
            return int(i);
    }
    return -1;
}

// The list is taken by value, so the caller's columns stay as they were. 255 columns of 254 bytes
// make 64770 bytes; the deleted flag and at most 32 bytes of null bits still fit under the record
// limit.
std::vector<Column> checkedNewColumns(std::vector<Column> columns)
{
    if (columns.empty())
        throw db::Error(QStringLiteral("表至少要有一个字段"));
    // With at most 255 columns of at most 254 bytes the record stays below
    // its limit of 65500 bytes.
    if (columns.size() > maxColumns)
        throw db::Error(QStringLiteral("字段数超过 %1 个").arg(maxColumns));
    for (size_t i = 0; i < columns.size(); ++i) {
        Column &column = columns[i];
        checkName(column.name);
        // Comparing with the earlier columns is enough, as each pair is met once, and the error
        // names the later of the two.
        for (size_t earlier = 0; earlier < i; ++earlier) {
            if (text::equalsIgnoringAsciiCase(columns[earlier].name, column.name))
                throw db::Error(QStringLiteral("字段名“%1”重复").arg(column.name));
        }
        // Runs before the binary check below, so a type unknown here is reported as such and not
        // as a wrong flag.
        checkSize(column);
        // General fields hold bytes; readers such as python3-dbf decode them
        // as text unless the binary flag says otherwise.
        if (column.type == 'G')
            column.binary = true;
        if (column.binary && column.type != 'C' && column.type != 'M' && column.type != 'G')
            throw db::Error(QStringLiteral("字段“%1”的类型不能是二进制的").arg(column.name));
    }
    return columns;
}

} // namespace dbf
