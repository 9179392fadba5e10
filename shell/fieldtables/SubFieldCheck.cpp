// The sub-field dialog's checks; see SubFieldCheck.h.
#include "shell/fieldtables/SubFieldCheck.h"

#include "formula/TDMF.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "store/FieldTableCreation.h"
#include "store/TIM.h"
#include "store/TableCreation.h"
#include "store/Unit_Initialize.h"

#include <algorithm>

namespace fieldtables {
namespace {

using Box = SubFieldRefusal::Box;

// Only the listed names are trimmed here; the caller must pass a name that is already trimmed.
bool containsIgnoringCase(const QStringList &names, const QString &name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const QString &other) { return text::equalsIgnoringAsciiCase(other.trimmed(), name); });
}

std::optional<QString> reservedName(const QString &name)
{
    // The message shows the reserved spelling, not the typed one: "ROWID" is refused as "RowId".
    for (const char16_t *reserved : {u"RowId", u"MRowId", u"FieldRowId"})
        if (text::equalsIgnoringAsciiCase(name, QString::fromUtf16(reserved)))
            return QStringLiteral("“%1”为保留字段，请重新输入字段！").arg(QString::fromUtf16(reserved));
    return std::nullopt;
}

// A sub-field changed in place must not take the name of a column of the
// data table whose field table shows its namesake field through a match.
std::optional<QString> matchClash(const QString &name, const QString &selectedCaption)
{
    using namespace Unit_Initialize;
    const TIM im;
    const int shownField = im.GetFieldNumber(DataConnStr, CurSystemNumber, CurTableNumber, selectedCaption);
    // A caption that is no field of the current data table cannot be the shown field of a match,
    // so there is nothing to clash with.
    if (shownField == 0)
        return std::nullopt;
    const db::ResultSet matches = db::Connection(DataConnStr).query(
        QStringLiteral("select [TableNumber] from [MemoTableInput] where [SystemNumber] = ? and [IsMatch] = True "
                       "and [MatchTID] = ? and [MatchFID] = ?"),
        {CurSystemNumber, CurTableNumber, shownField});
    // Each table with a match rule on the shown field is checked against the columns its file
    // really has, and the first clash is reported.
    for (const std::vector<db::Value> &match : matches.rows) {
        const QString table = im.GetTableName(DataConnStr, CurSystemNumber, match.at(0).toInt());
        QStringList columns;
        for (const db::ColumnInfo &column : db::Connection(DbfConnStr).columns(table))
            columns << column.name;
        if (containsIgnoringCase(columns, name))
            return QStringLiteral("使用匹配功能时，字段名不可与”") + table + QStringLiteral("”表所属的字段重复！");
    }
    return std::nullopt;
}

// The name must not be empty after trimming, since its first character is read below;
// CheckSubField calls this only then.
std::optional<QString> nameClash(const SubFieldEntry &entry, const SubFieldPlace &place)
{
    const QString name = entry.name.trimmed();
    const QStringList functions = TDMF::GetFunctionNames(QStringLiteral("所有函数"));
    if (std::any_of(functions.begin(), functions.end(),
                    [&](const QString &function) { return text::equalsIgnoringAsciiCase(function, entry.name); }))
        return QStringLiteral("字段名“") + entry.name + QStringLiteral("”与函数名重名，请检查！");
    if (containsIgnoringCase(db::Connection(Unit_Initialize::DbfConnStr).tables(), name))
        return QStringLiteral("字段名“") + entry.name + QStringLiteral("”与现有的数据库表名重名，请检查！");
    QStringList others = place.captions;
    // Takes out one entry only, the changed row's own. Changing "Qty" among "Qty" and "Price"
    // leaves "Price", so "qty" passes and "price" is refused.
    if (place.changing)
        others.removeOne(place.selectedCaption);
    if (containsIgnoringCase(others, name))
        return QStringLiteral("字段名重复，请检查！");
    // Only a leading digit is refused here; other characters are left to CheckSubFieldNames.
    if (name[0] >= u'0' && name[0] <= u'9')
        return QStringLiteral("字段名称第一个字符必须是汉字或字母，请检查！");
    return place.changing ? matchClash(name, place.selectedCaption) : std::nullopt;
}

} // namespace

// The order of the tests is the order in which the user hears of faults, and the first one ends
// the check. The box in the refusal names the input at fault.
std::optional<SubFieldRefusal> CheckSubField(const SubFieldEntry &entry, const SubFieldPlace &place)
{
    const QString name = entry.name.trimmed();
    if (const std::optional<QString> reserved = reservedName(name))
        return SubFieldRefusal{Box::Name, *reserved};
    // An empty name skips the clash tests and is refused just below.
    if (!name.isEmpty())
        if (const std::optional<QString> clash = nameClash(entry, place))
            return SubFieldRefusal{Box::Name, *clash};
    if (name.isEmpty())
        return SubFieldRefusal{Box::Name, QStringLiteral("字段名称不可为空，请检查！")};
    if (entry.kind < 0)
        return SubFieldRefusal{Box::Kind, QStringLiteral("字段类型不可为空，请检查！")};
    // Only zero is caught here; other widths go on to CheckColumnNumbers, together with the kind
    // and decimals.
    if (entry.width == 0)
        return SubFieldRefusal{Box::Width, QStringLiteral("字段长度不可为零，请检查！")};
    try {
        // This check reports by throwing, so its error is turned into a refusal of the name box to
        // keep the one way of answering.
        CheckSubFieldNames({name});
    } catch (const db::Error &refusal) {
        return SubFieldRefusal{Box::Name, refusal.message()};
    }
    const ColumnNumbersCheck numbers = CheckColumnNumbers(TableFieldDefinition(name, entry.kind, entry.width, entry.decimals));
    // Any fault that does not concern the width is shown at the decimals box.
    if (numbers.fault != ColumnNumbersCheck::Fault::None)
        return SubFieldRefusal{numbers.fault == ColumnNumbersCheck::Fault::Width ? Box::Width : Box::Decimals,
                               numbers.message};
    return std::nullopt;
}

} // namespace fieldtables
