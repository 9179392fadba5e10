// The variable collection and the texts of the built-in variables.
#include "report/RCSystemVar.h"

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/NumberPattern.h"
#include "report/RCDateFormat.h"
#include "report/RCFormat.h"
#include "report/RCReportControl.h"

#include <QHash>

namespace {

// Stores the report variables by name and produces the text printed for them. GetVariableText
// tries the seven built-in names first and computes their text from the context's time, page
// numbers and sheet, and only then searches the collection. RcVariants hands out one shared
// collection, in which the built-in names are entered with null values. Names are compared without
// regard to ASCII case throughout.
const QString pageFormat = QStringLiteral("第0页 共0页");

QString dateText(const QString &format, const QDateTime &now)
{
    static const QHash<QString, QString> patterns = {
        {QStringLiteral("yyyy年mm月dd日 dddd"), QStringLiteral("dddddd ddd")},
        {QStringLiteral("yyyy年mm月dd日"), QStringLiteral("dddddd")},
        {QStringLiteral("yyyy-mm-dd"), QStringLiteral("ddddd")},
    };
    static const QStringList literal = {"yyyy年mm月", "yyyy年", "mm月dd日", "yyyy-mm-d", "yyyy-mm",
                                        "yy-mm-dd",   "yy-mm-d", "mm-dd",   "mm-d"};
    // Formats in the list are used as they stand, and those in the table are replaced by their
    // pattern. So yyyy-mm-d is kept while yyyy-mm-dd becomes ddddd, and an unknown or empty format
    // ends as dddddd.
    const QString pattern = literal.contains(format) ? format : patterns.value(format, QStringLiteral("dddddd"));
    return report::formatDateTime(pattern, now);
}

QString timeText(const QString &format, const QDateTime &now)
{
    static const QStringList literal = {"hh:m", "hh:mm", "hh:mm:ss"};
    QString pattern = QStringLiteral("hh:mm:ss");
    // A leading "tt " is replaced by the AM/PM marker if a known pattern follows it: "tt hh:mm"
    // becomes "AM/PM hh:mm". Anything else falls back to hh:mm:ss.
    if (literal.contains(format))
        pattern = format;
    else if (format.startsWith(QStringLiteral("tt ")) && literal.contains(format.mid(3)))
        pattern = QStringLiteral("AM/PM ") + format.mid(3);
    return report::formatDateTime(pattern, now);
}

QString dateTimeText(const QString &format, const QDateTime &now)
{
    if (report::isDateTimeFormat(format))
        return report::formatDateTime(format, now);
    const QTime time = now.time();
    // A moment whose hour, minute and second are all zero is printed as a date alone. Milliseconds
    // are not looked at.
    const bool midnight = time.hour() == 0 && time.minute() == 0 && time.second() == 0;
    return report::formatDateTime(midnight ? QStringLiteral("ddddd") : QStringLiteral("ddddd hh:mm:ss"), now);
}

// A page number or count; `word` is 第 or 共 in the combined format.
QString pageText(int number, const QString &format, const QString &word)
{
    // The combined format covers both numbers, but each variable prints only its own half: on page
    // 3 of 12 the page variable gives 第3页 and the count variable 共12页.
    if (format == pageFormat)
        return word + QString::number(number) + u'页';
    if (format == QStringLiteral("-0-") || format == QStringLiteral("第0页"))
        return text::formatNumber(number, format);
    return QString::number(number);
}

// Without a sheet or a master data set the number is 0.
int recordNumber(const report::VariableContext &context)
{
    const db::DataSet *data = context.sheet ? context.sheet->MasterDataSet : nullptr;
    return data ? data->recNo() : 0;
}

bool isNamed(const QString &name, const char16_t *builtIn)
{
    return text::equalsIgnoringAsciiCase(name, QString::fromUtf16(builtIn));
}

} // namespace

void TRcVarItem::Assign(const TRcVarItem &source)
{
    Name = source.Name;
    Value = source.Value;
}

QString TRcVarItem::GetDisplayName() const { return Name.isEmpty() ? QStringLiteral("TRcVarItem") : Name; }

// An index out of range throws from at(). A named item is looked up again by its name, so if two
// items shared a name, the first would be returned for both.
TRcVarItem &TRcVariants::GetItem(int index)
{
    TRcVarItem &item = items.at(size_t(index));
    return item.Name.isEmpty() ? item : ItemByName(item.Name);
}

// The pointer leads into the collection, so do not keep it across a SetVariable call that adds an
// item.
TRcVarItem *TRcVariants::FindItem(const QString &name)
{
    for (TRcVarItem &item : items)
        if (text::equalsIgnoringAsciiCase(item.Name, name))
            return &item;
    return nullptr;
}

TRcVarItem &TRcVariants::ItemByName(const QString &name)
{
    TRcVarItem *item = FindItem(name);
    if (!item)
        throw db::Error(QStringLiteral("数据列表参数错误！"));
    return *item;
}

// An existing name has its value replaced and keeps its place and spelling; a new one goes to the
// end. This keeps names unique.
void TRcVariants::SetVariable(const QString &name, const db::Value &value)
{
    TRcVarItem *item = FindItem(name);
    if (!item) {
        items.push_back({name, {}});
        item = &items.back();
    }
    item->Value = value;
}

// This merges and does not replace: variables missing from the source stay, and those with the
// same name take the source's value.
void TRcVariants::Assign(const TRcVariants &source)
{
    for (const TRcVarItem &item : source.items)
        SetVariable(item.Name, item.Value);
}

// An empty text and no text are different results: a known variable with a null value gives an
// empty string, an unknown name gives nullopt. As the built-in names are tested first, a value
// stored under one of them never reaches the text.
std::optional<QString> TRcVariants::GetVariableText(const QString &name, const QString &format,
                                                    const report::VariableContext &context)
{
    if (isNamed(name, u"#[日期]"))
        return dateText(format, context.now);
    if (isNamed(name, u"#[时间]"))
        return timeText(format, context.now);
    if (isNamed(name, u"#[日期时间]"))
        return dateTimeText(format, context.now);
    if (isNamed(name, u"#[页码]"))
        return pageText(context.page, format, QStringLiteral("第"));
    if (isNamed(name, u"#[总页数]"))
        return pageText(context.pageCount, format, QStringLiteral("共"));
    // With a group header the row number counts within the group. Without one it is the record
    // number, the same as the last built-in variable gives.
    if (isNamed(name, u"#[行号]"))
        return QString::number(context.sheet && context.sheet->GroupHeader() ? context.rowInGroup
                                                                               : recordNumber(context));
    if (isNamed(name, u"#[记录号]"))
        return QString::number(recordNumber(context));
    if (const TRcVarItem *item = FindItem(name))
        return db::isNull(item->Value) ? QString() : item->Value.toString();
    return std::nullopt;
}

TRcVariants &RcVariants()
{
    // The collection is built on the first call and lives until the program ends, so a variable
    // set by one caller is seen by all others.
    static TRcVariants variables = [] {
        TRcVariants made;
        for (const char16_t *name : {u"#[日期]", u"#[时间]", u"#[日期时间]", u"#[页码]", u"#[总页数]", u"#[行号]",
                                     u"#[记录号]"})
            made.SetVariable(QString::fromUtf16(name), db::Value());
        return made;
    }();
    return variables;
}
