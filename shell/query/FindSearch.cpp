// The find filter and the locating of found rows; see FindSearch.h.
#include "shell/query/FindSearch.h"

#include "platform/db/FieldValue.h"
#include "platform/text/AsciiCase.h"

namespace FindSearch {

namespace {

QString quoted(QString value)
{
    return u'\'' + value.replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

QStringList FieldNames(const db::DataSet &target)
{
    QStringList names;
    for (int i = 0; i < target.fieldCount(); ++i) {
        const QString &name = target.field(i).name();
        const QString lower = text::asciiLower(name);
        if (lower != QLatin1String("fieldrowid") && lower != QLatin1String("rowid") && lower != QLatin1String("mrowid"))
            names << name;
    }
    return names;
}

std::optional<QString> FilterText(const db::DataSet &target, const QString &fieldName, const QString &findText,
                                  bool wholeWord, bool upperCase)
{
    const db::Field &field = target.fieldByName(fieldName);
    const QString value = upperCase ? text::asciiUpper(findText) : findText;
    switch (db::categoryOf(field.kind())) {
    case db::FieldCategory::Text:
    case db::FieldCategory::Date: {
        const QString comparison = wholeWord ? fieldName + QStringLiteral(" = ") + quoted(value)
                                             : fieldName + QStringLiteral(" like ") + quoted(u'%' + value + u'%');
        // Bracketed, so that an "or" of the grid's filter cannot take the
        // comparison out of it.
        if (target.isFiltered() && !target.filter().isEmpty())
            return u'(' + target.filter() + QStringLiteral(") and ") + comparison;
        return comparison;
    }
    case db::FieldCategory::Numeric:
        // Read first: a text that is no number never reaches the filter.
        return fieldName + u'=' + db::valueText(db::parseFieldText(field.kind(), value, fieldName));
    case db::FieldCategory::Logical:
        return fieldName + QStringLiteral(" = ") + quoted(value);
    default:
        return std::nullopt;
    }
}

void SetFilter(db::DataSet &copy, const db::DataSet &target, const QString &fieldName, const QString &findText,
               bool wholeWord, bool upperCase)
{
    if (const std::optional<QString> filter = FilterText(target, fieldName, findText, wholeWord, upperCase))
        copy.setFilter(*filter);
    copy.setFiltered(true);
    // First and next follow the order the grid shows, not the table's own.
    copy.setSort(target.sort());
    // A new search starts at its first match, wherever the copy stood before.
    copy.first();
}

bool Locate(db::DataSet &target, const db::DataSet &copy, const QString &keyFieldName)
{
    if (copy.currentRow() < 0)
        return false;
    return target.locate(keyFieldName, copy.fieldByName(keyFieldName).value());
}

} // namespace FindSearch
