// Quick-query filter texts; see QuickFilter.h.
#include "formula/QuickFilter.h"

namespace condition {

// Builds one comparison for a filter: field F, operator = and text a'b give [F]='a''b'. Numeric
// values go in without quotes, the other accepted kinds through quotedFilterValue.
QString quotedFilterValue(const QString &value)
{
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

std::optional<QString> quickFilterText(const QString &field, db::FieldCategory kind, const QString &op,
                                       const QString &value, bool isNull)
{
    const QString name = u'[' + field + u']';
    switch (kind) {
    case db::FieldCategory::Numeric:
    case db::FieldCategory::Text:
    case db::FieldCategory::Logical:
    case db::FieldCategory::Date:
        break;
    default:
        return std::nullopt;
    }
    // Decided before the value is looked at, so the text passed along with a null field has no
    // effect.
    if (isNull) {
        if (op != QLatin1String("=") && op != QLatin1String("<>"))
            return std::nullopt;
        return name + u' ' + op + QStringLiteral(" null");
    }
    if (kind == db::FieldCategory::Numeric)
        return name + op + value;
    return name + op + quotedFilterValue(value);
}

} // namespace condition
