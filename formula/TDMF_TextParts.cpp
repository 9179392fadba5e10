// The text routines of TDMF that take table, field and sub-field
// references apart.
#include "formula/TDMF.h"

#include "platform/db/DataSet.h"

QString TDMF::StripBraces(const QString &text)
{
    if (text.startsWith(u'{') && text.endsWith(u'}') && text.size() >= 2)
        return text.mid(1, text.size() - 2);
    return text;
}

QString TDMF::FieldPart(const QString &text) { return text.mid(text.indexOf(u'.') + 1); }

QString TDMF::TablePart(const QString &text)
{
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? QString() : text.left(point);
}

QString TDMF::MemoFieldPart(const QString &text)
{
    const qsizetype at = text.indexOf(u'@');
    return at < 0 ? QString() : text.mid(at + 1);
}

QString TDMF::FieldPartOfMemoRef(const QString &text)
{
    const qsizetype point = text.indexOf(u'.');
    const qsizetype at = text.indexOf(u'@', point + 1);
    return at < 0 ? QString() : text.mid(point + 1, at - point - 1);
}

QString TDMF::DoubleToSingleQuotes(const QString &text)
{
    QString result = text;
    while (result.contains(u'"')) {
        if (result.size() >= 2 && result.startsWith(u'"') && result.endsWith(u'"')) {
            // The enclosing pair goes: the first quote and the one after it,
            // which for a comparator in quotes is the closing one.
            result.remove(0, 1);
            result.remove(result.indexOf(u'"'), 1);
        } else {
            result[result.indexOf(u'"')] = u'\'';
        }
    }
    return result;
}

bool TDMF::HasField(const db::DataSet &query, const QString &name)
{
    return query.isActive() && query.fieldCount() > 0 && query.findField(name) != nullptr;
}
