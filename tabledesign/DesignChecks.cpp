// The checks of a design; see DesignChecks.h.
#include "tabledesign/DesignChecks.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "store/TableCreation.h"
#include "store/TableNames.h"
#include "tabledesign/DesignWriting.h"
#include "tabledesign/FieldKinds.h"
#include "tabledesign/TableDesign.h"

#include <QStringList>

namespace tabledesign {
namespace {

// The width of the FieldTitle column.
constexpr int maximumTitleLength = 50;
// DisplayWidth is a short column.
constexpr int maximumDisplayWidth = 32767;

// Checks one field by itself, throwing at the first failure. CheckDesign calls it after
// CheckFieldNames has passed the whole list, so the rules here only add to those for plain,
// distinct names.
void checkField(const TableDesign &design, const DesignedField &field)
{
    for (const char *key : {"FieldRowID", "MRowID"}) {
        if (text::equalsIgnoringAsciiCase(field.name, QLatin1String(key)))
            throw db::Error(QStringLiteral("字段名不能是“%1”：这是字段表的行键字段。").arg(field.name));
    }
    // Decoding to UCS-4 judges a character stored as a surrogate pair as a whole. An empty name
    // yields 0, which is no letter. A name such as "_a" is refused here.
    const char32_t first = field.name.toUcs4().value(0);
    if (!QChar::isLetter(first))
        throw db::Error(QStringLiteral("字段名“%1”必须以字母或汉字开头。").arg(field.name));
    for (const QString &column : design.otherColumns()) {
        if (text::equalsIgnoringAsciiCase(column, field.name))
            throw db::Error(QStringLiteral("表文件中已有名为“%1”的列。").arg(field.name));
    }
    // A column of a kind the designer does not offer may stay in the design as long as it is left
    // unchanged.
    if (field.kind == otherKind) {
        if (design.changesColumn(field))
            throw db::Error(QStringLiteral("请为字段“%1”选择字段类型。").arg(field.name));
    } else if (design.changesColumn(field)) {
        // The object is built only for the exceptions its constructor throws and is then
        // discarded.
        FreeTableColumn(fieldDefinition(field)); // refuses widths and decimals the kind does not take
    }
    // The length is counted in UTF-16 units: 50 pass, 51 are refused.
    if (field.effectiveTitle().size() > maximumTitleLength)
        throw db::Error(QStringLiteral("字段“%1”的标题超过%2个字符。").arg(field.name).arg(maximumTitleLength));
    if (field.displayWidth < 1 || field.displayWidth > maximumDisplayWidth)
        throw db::Error(QStringLiteral("字段“%1”的显示宽度必须在1到%2之间。").arg(field.name).arg(maximumDisplayWidth));
}

} // namespace

void CheckDesign(const TableDesign &design)
{
    // Only a new table's name is checked, since an existing table's own name is already in use.
    // The form of the name is checked before the search for it in the stores.
    if (design.isNewTable()) {
        tablenames::CheckTableName(design.tableName());
        const DesignTarget &target = design.target();
        tablenames::CheckTableNameIsFree(target.dataConnection, target.dbfConnection, target.systemNumber,
                                         design.tableName());
    }
    if (design.fields().empty())
        throw db::Error(QStringLiteral("请至少定义一个字段。"));
    QStringList names;
    for (const DesignedField &field : design.fields())
        names << field.name;
    // The names are checked together because a repeat shows only across the whole list.
    tablenames::CheckFieldNames(names);
    for (const DesignedField &field : design.fields())
        checkField(design, field);
}

} // namespace tabledesign
