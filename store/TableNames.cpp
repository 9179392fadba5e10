// Checks of table and field names; see TableNames.h.
#include "store/TableNames.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"
#include "store/MetadataQuery.h"

#include <QRegularExpression>

namespace tablenames {
namespace {

// The kind changes only the noun in the messages; checkPlainName applies the same rules to both.
enum class Kind { Table, Field };

QString noun(Kind kind) { return kind == Kind::Table ? QStringLiteral("表名") : QStringLiteral("字段名"); }

// A character as a message can show it: control characters and blanks by
// their code.
QString shown(const QString &character)
{
    // A tab is shown as "U+0009" and a space as "U+0020", as neither could be seen between the
    // quotes. A surrogate pair has size 2 and is shown as it is.
    const char32_t code = character.toUcs4().value(0);
    if (character.size() == 1 && (character[0].isSpace() || character[0].category() == QChar::Other_Control))
        return QStringLiteral("U+%1").arg(quint32(code), 4, 16, QLatin1Char('0')).toUpper();
    return character;
}

// A name character of the dialect: ASCII letters, digits and "_", and any
// other letter or number.
bool isNameCharacter(const QString &character)
{
    // Works on a whole code point, so a pair of surrogates is judged as one character. An empty
    // string gives 0 and is refused.
    const char32_t code = character.toUcs4().value(0);
    if (code < 0x80)
        return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')
            || code == '_';
    return QChar::isLetterOrNumber(code);
}

// Throws at the first broken rule. A name that passes contains no quote, blank or bracket, which
// lets callers place it between back quotes in a statement.
void checkPlainName(const QString &name, Kind kind)
{
    // Emptiness must be ruled out before the next test reads the first character.
    if (name.isEmpty())
        throw db::Error(noun(kind) + QStringLiteral("不能为空。"));
    if (name[0] >= u'0' && name[0] <= u'9')
        throw db::Error(QStringLiteral("%1“%2”不能以数字开头。").arg(noun(kind), name));
    // Advances by whole characters: a letter followed by a surrogate pair has size 3 and takes two
    // steps, at 0 and at 1. An unpaired surrogate is taken alone.
    for (qsizetype at = 0; at < name.size();) {
        const qsizetype length = name[at].isHighSurrogate() && at + 1 < name.size() ? 2 : 1;
        const QString character = name.mid(at, length);
        if (!isNameCharacter(character))
            throw db::Error(QStringLiteral("%1“%2”中不能有字符“%3”：名称只能由汉字、字母、数字和下划线组成。")
                                .arg(noun(kind), name, shown(character)));
        // A character that GBK lacks does not survive the trip there and back, so the comparison
        // finds it before it could be stored altered.
        if (text::fromGbk(text::toGbk(character)) != character)
            throw db::Error(QStringLiteral("%1“%2”中的字符“%3”不能用GBK编码保存。").arg(noun(kind), name, character));
        at += length;
    }
    static const QStringList keywords = {
        QStringLiteral("select"), QStringLiteral("from"),   QStringLiteral("where"), QStringLiteral("group"),
        QStringLiteral("having"), QStringLiteral("order"),  QStringLiteral("union"), QStringLiteral("into"),
        QStringLiteral("and"),    QStringLiteral("or"),     QStringLiteral("not"),   QStringLiteral("like"),
        QStringLiteral("is"),     QStringLiteral("in"),     QStringLiteral("between"), QStringLiteral("as"),
        QStringLiteral("asc"),    QStringLiteral("desc"),   QStringLiteral("set"),   QStringLiteral("values"),
        QStringLiteral("null")};
    // The whole name is compared, in lower case like the list: "ORDER" is refused, while "order1"
    // passes.
    if (keywords.contains(text::asciiLower(name)))
        throw db::Error(QStringLiteral("“%1”是SQL语句的关键字，不能用作%2。").arg(name, noun(kind)));
}

// The table and column names become part of the statement text, so they must be fixed names from
// the code. The name being looked for is bound as a parameter.
bool nameIsUsed(const QString &connection, const QString &table, const QString &column, int systemNumber,
                const QString &name)
{
    // The selected column is the one being matched, so a row that is found has a value there, and
    // null means that no row matched.
    return !db::isNull(metadata::firstValue(
        connection,
        QStringLiteral("select [%1] from [%2] where [SystemNumber] = ? and LCASE([%1]) = LCASE(?)").arg(column, table),
        {systemNumber, name}));
}

} // namespace

void CheckTableName(const QString &name)
{
    checkPlainName(name, Kind::Table);
    // The length is counted in UTF-16 units, unlike field names, which are measured in bytes.
    if (name.size() > maximumTableNameLength)
        throw db::Error(QStringLiteral("表名“%1”超过%2个字符。").arg(name).arg(maximumTableNameLength));
    // The table name becomes a file name, and Windows reserves these names even with an extension.
    // The anchors limit the match to the whole name: "com1" is refused, "com10" and "console"
    // pass.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
        throw db::Error(QStringLiteral("“%1”是设备名，不能用作表名。").arg(name));
}

void CheckFieldNames(const QStringList &names)
{
    for (qsizetype index = 0; index < names.size(); ++index) {
        const QString &name = names[index];
        checkPlainName(name, Kind::Field);
        if (text::byteLength(name) > maximumFieldNameBytes)
            throw db::Error(QStringLiteral("字段名“%1”超过%2个字节（一个汉字占2个字节）。")
                                .arg(name)
                                .arg(maximumFieldNameBytes));
        // The create statement puts its own RowID column first, so a field of that name in any
        // case would collide with it.
        if (text::equalsIgnoringAsciiCase(name, QStringLiteral("RowID")))
            throw db::Error(QStringLiteral("字段名不能是“%1”：这是数据表的行键字段。").arg(name));
        // Each name is compared with those before it. For A, B, a the third equals the first when
        // case is ignored, and the message names the later one.
        for (qsizetype earlier = 0; earlier < index; ++earlier) {
            if (text::equalsIgnoringAsciiCase(names[earlier], name))
                throw db::Error(QStringLiteral("字段名“%1”重复。").arg(name));
        }
    }
}

void CheckTableNameIsFree(const QString &dataConnection, const QString &dbfConnection, int systemNumber,
                          const QString &name)
{
    const auto usedIn = [&](const QString &table, const QString &column) {
        return nameIsUsed(dataConnection, table, column, systemNumber, name);
    };
    // Field tables and collect tables share one set of names with the data tables, so all three
    // lists are searched; a hit skips the remaining queries.
    bool used = usedIn(QStringLiteral("TableName"), QStringLiteral("TableName"))
        || usedIn(QStringLiteral("MemoTableName"), QStringLiteral("MemoTableName"))
        || usedIn(QStringLiteral("Collect"), QStringLiteral("CollectTableName"));
    // The folder is searched too, because a file without a metadata row would still be in the way
    // of the new table's file.
    for (const QString &file : db::Connection(dbfConnection).tables())
        used = used || text::equalsIgnoringAsciiCase(file, name);
    if (used)
        throw db::Error(QStringLiteral("系统中已有名为“%1”的表。").arg(name));
}

} // namespace tablenames
