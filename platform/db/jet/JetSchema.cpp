// Triggers of the store's tables; see JetSchema.h.
#include "platform/db/jet/JetSchema.h"

#include "platform/db/Sqlite.h"
#include "platform/db/jet/JetColumnType.h"

#include <QStringList>

namespace db::jet {
namespace {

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
        changed << QStringLiteral("NEW.%1 IS NOT %2(NEW.%1)").arg(name, call);
        assignments << QStringLiteral("%1 = %2(%1)").arg(name, call);
        columns << name;
    }
};

} // namespace

void installTriggers(sqlite3 *connection, const QString &table)
{
    const QString tableName = sqlite::quoteName(table);
    Normalization normalization;
    sqlite::Statement info(connection, QStringLiteral("PRAGMA table_info(%1)").arg(tableName));
    while (info.step()) {
        const QString column = sqlite::columnText(info.handle(), 1);
        const auto declared = reinterpret_cast<const char *>(sqlite3_column_text(info.handle(), 2));
        switch (columnType(QByteArray(declared)).kind) {
        case FieldKind::AutoInc:
            run(connection, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 FOR EACH ROW "
                                           "WHEN NEW.%3 IS NULL BEGIN "
                                           "UPDATE %2 SET %3 = jet_counter(%4, %5) WHERE _rowid_ = NEW._rowid_; END")
                                .arg(sqlite::quoteName(QStringLiteral("jet_counter_%1_%2").arg(table, column)),
                                     tableName, sqlite::quoteName(column), sqlite::quoteText(table),
                                     sqlite::quoteText(column)));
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
    if (normalization.columns.isEmpty())
        return;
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
