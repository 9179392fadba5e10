// Marked column names of the engine's SQL; see SqliteColumnNames.h.
#include "platform/dbf/SqliteColumnNames.h"

#include "platform/text/AsciiCase.h"

#include <QRegularExpression>
#include <QStringList>

namespace dbf {
namespace {

// SQLite's names of a table's row number.
const char *const rowNumberWords[] = {"rowid", "oid", "_rowid_"};

// A control character: no file's column name holds one.
constexpr char16_t mark = u'\x01';

} // namespace

QString sqliteColumnName(const QString &name)
{
    for (const char *word : rowNumberWords) {
        if (text::equalsIgnoringAsciiCase(name, QLatin1String(word)))
            return name + mark;
    }
    return name;
}

QString withoutNameMarks(const QString &text)
{
    // Only a mark after one of the words: a control character elsewhere in
    // a message (in a table name that was refused, say) is the user's own.
    static const QRegularExpression marked = [] {
        QStringList words;
        for (const char *word : rowNumberWords)
            words << QLatin1String(word);
        return QRegularExpression(u'(' + words.join(u'|') + u')' + QChar(mark),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return QString(text).replace(marked, QStringLiteral("\\1"));
}

} // namespace dbf
