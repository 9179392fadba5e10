// Triggers of the store's tables; see JetSchema.h.
#include "platform/db/jet/JetSchema.h"

#include "platform/db/Sqlite.h"
#include "platform/db/jet/JetColumnType.h"

#include <QStringList>

#include <limits>

namespace db::jet {
namespace {

// Builds the triggers that check and normalize a table's values from the declared types of its
// columns. installTriggers() walks the columns once: a counter gets its own trigger at once, while
// limits collect in Bounds and stored forms in Normalization. After the walk each of the two
// becomes one insert and one update trigger for the whole table, or none if it collected nothing.
// Bounds act before the row is written, the others after it.
void run(sqlite3 *connection, const QString &sql)
{
    sqlite::Statement statement(connection, sql);
    statement.step();
}

// "NEW.c IS NOT f(NEW.c) OR ...", and "c = f(c), ..." for the normalizing update.
struct Normalization {
    QStringList changed;
    QStringList assignments;
    QStringList columns;

    void add(const QString &column, const char *function)
    {
        const QString name = sqlite::quoteName(column);
        const QString call = QString::fromLatin1(function);
        // IS NOT also works with null, where <> would give null. It is false once the value is in
        // its stored form, so the normalizing update, which fires the update trigger itself, does
        // not set off another one.
        changed << QStringLiteral("NEW.%1 IS NOT %2(NEW.%1)").arg(name, call);
        assignments << QStringLiteral("%1 = %2(%1)").arg(name, call);
        columns << name;
    }
};

// "WHEN ... THEN RAISE(...)" arms of the columns whose declared type bounds
// their values, and the names of those columns.
struct Bounds {
    QString table;
    QStringList arms;
    QStringList columns;

    void add(const QString &column, const QString &refused, const QString &message)
    {
        // The CASE has no ELSE: when no arm matches it yields null and the row passes. The first
        // matching arm decides the message.
        arms << QStringLiteral("WHEN %1 THEN RAISE(ABORT, %2)").arg(refused, sqlite::quoteText(message));
        columns << sqlite::quoteName(column);
    }

    void addLength(const QString &column, int size)
    {
        add(column, QStringLiteral("len(NEW.%1) > %2").arg(sqlite::quoteName(column)).arg(size),
            QStringLiteral("表“%1”的字段“%2”最多容纳%3个字符，写入的值太长。").arg(table, column).arg(size));
    }

    void addRange(const QString &column, qint64 lowest, qint64 highest)
    {
        const QString value = QStringLiteral("NEW.") + sqlite::quoteName(column);
        // Null needs its own test, because its typeof is 'null' and would count as no number. For
        // a byte column 256 and 'abc' are refused, while 255 and 3.5 pass.
        add(column,
            QStringLiteral("%1 IS NOT NULL AND (typeof(%1) NOT IN ('integer', 'real') OR %1 < %2 OR %1 > %3)")
                .arg(value)
                .arg(lowest)
                .arg(highest),
            QStringLiteral("表“%1”的字段“%2”只能存放%3到%4之间的数值。").arg(table, column).arg(lowest).arg(highest));
    }

    void install(sqlite3 *connection) const
    {
        // A CASE without arms is a syntax error, so a table without bounded columns gets no such
        // trigger.
        if (arms.isEmpty())
            return;
        const QString body = QStringLiteral("FOR EACH ROW BEGIN SELECT CASE %1 END; END").arg(arms.join(u' '));
        const QString tableName = sqlite::quoteName(table);
        run(connection, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 %3")
                            .arg(sqlite::quoteName(QStringLiteral("jet_bounds_%1_insert").arg(table)), tableName, body));
        // Fires only when the update names a bounded column, but then tests the arms of all of
        // them.
        run(connection, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE OF %2 ON %3 %4")
                            .arg(sqlite::quoteName(QStringLiteral("jet_bounds_%1_update").arg(table)),
                                 columns.join(QStringLiteral(", ")), tableName, body));
    }
};

} // namespace

void installTriggers(sqlite3 *connection, const QString &table)
{
    const QString tableName = sqlite::quoteName(table);
    Normalization normalization;
    Bounds bounds{table, {}, {}};
    sqlite::Statement info(connection, QStringLiteral("PRAGMA table_info(%1)").arg(tableName));
    while (info.step()) {
        // table_info gives the column's name at index 1 and its declared type at index 2.
        const QString column = sqlite::columnText(info.handle(), 1);
        const auto declared = reinterpret_cast<const char *>(sqlite3_column_text(info.handle(), 2));
        const ColumnType type = columnType(QByteArray(declared));
        switch (type.kind) {
        case FieldKind::AutoInc:
            // The limits let null through, so the counter trigger can fill it in after the insert.
            // Its update names this column, so the number drawn is checked as well.
            bounds.addRange(column, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
            // The row must exist before it can be updated by its _rowid_, hence AFTER INSERT. A
            // value given by the insert, even 0, is kept, as only null is replaced.
            run(connection, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 FOR EACH ROW "
                                           "WHEN NEW.%3 IS NULL BEGIN "
                                           "UPDATE %2 SET %3 = jet_counter(%4, %5) WHERE _rowid_ = NEW._rowid_; END")
                                .arg(sqlite::quoteName(QStringLiteral("jet_counter_%1_%2").arg(table, column)),
                                     tableName, sqlite::quoteName(column), sqlite::quoteText(table),
                                     sqlite::quoteText(column)));
            break;
        case FieldKind::Integer:
            bounds.addRange(column, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
            break;
        case FieldKind::SmallInt:
            bounds.addRange(column, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
            break;
        case FieldKind::Word: // byte, unsigned
            bounds.addRange(column, 0, std::numeric_limits<quint8>::max());
            break;
        case FieldKind::String:
        case FieldKind::FixedChar:
            bounds.addLength(column, type.size);
            break;
        case FieldKind::Boolean:
            normalization.add(column, "jet_logical");
            break;
        case FieldKind::Date:
        case FieldKind::Time:
        case FieldKind::DateTime:
            normalization.add(column, "jet_moment");
            break;
        default:
            break;
        }
    }
    bounds.install(connection);
    // Without logical or date columns the WHEN and SET lists would be empty and the SQL invalid.
    if (normalization.columns.isEmpty())
        return;
    // One differing column is enough to fire, and the update then sets all listed columns. Those
    // already in their stored form just get the same value again.
    const QString body = QStringLiteral("FOR EACH ROW WHEN %1 BEGIN UPDATE %2 SET %3 WHERE _rowid_ = NEW._rowid_; END")
                             .arg(normalization.changed.join(QStringLiteral(" OR ")), tableName,
                                  normalization.assignments.join(QStringLiteral(", ")));
    run(connection, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 %3")
                        .arg(sqlite::quoteName(QStringLiteral("jet_values_%1_insert").arg(table)), tableName, body));
    run(connection, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 %4")
                        .arg(sqlite::quoteName(QStringLiteral("jet_values_%1_update").arg(table)),
                             normalization.columns.join(QStringLiteral(", ")), tableName, body));
}

} // namespace db::jet
