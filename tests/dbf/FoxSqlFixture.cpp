// The stand-in tables: 工资 (the browsed data table), 部门 (its match table),
// 补发 (a staging table for updates from a second table) and 一行 (one row,
// for trying functions).
#include "FoxSqlFixture.h"

#include "platform/db/Error.h"
#include "platform/dbf/SqliteColumnNames.h"

namespace {

// Lets a unique_ptr finalize the statement on every way out, including the exceptions thrown while
// it is being stepped.
struct StatementCloser {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Compiles the first statement of the text only, since no tail pointer is passed; scripts with
// several statements go through exec. On failure SQLite leaves raw null, so nothing is lost by
// throwing before the handle is made.
StatementHandle prepare(sqlite3 *database, const QString &sql)
{
    sqlite3_stmt *raw = nullptr;
    const QByteArray bytes = sql.toUtf8();
    if (sqlite3_prepare_v2(database, bytes.constData(), int(bytes.size()), &raw, nullptr) != SQLITE_OK)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(database)));
    return StatementHandle(raw);
}

QString cellText(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QStringLiteral("NULL");
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return QString::number(sqlite3_column_double(statement, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    }
}

// Slots count from 1. An invalid QVariant becomes NULL, which is also what a parameter without a
// given value ends up as. SQLITE_TRANSIENT makes SQLite copy the text, needed because the UTF-8
// bytes are a temporary that is gone after the call.
void bind(sqlite3_stmt *statement, int slot, const QVariant &value)
{
    if (!value.isValid())
        sqlite3_bind_null(statement, slot);
    else if (value.typeId() == QMetaType::Double)
        sqlite3_bind_double(statement, slot, value.toDouble());
    else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        sqlite3_bind_int64(statement, slot, value.toLongLong());
    else
        sqlite3_bind_text(statement, slot, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

} // namespace

// The functions are registered before the tables are created, because the column definitions
// already refer to the GBK collation.
FoxSqlFixture::FoxSqlFixture()
{
    sqlite3 *raw = nullptr;
    sqlite3_open(":memory:", &raw);
    // Ownership is taken at once, so the database is closed even if a later step of the
    // constructor throws.
    database.reset(raw);
    dbf::registerFoxFunctions(database.get());
    // RowID is SQLite's built-in name for a row's key, so that column is created under the name
    // sqliteColumnName gives. The rows cover the edge cases: 王五 has no 部门编号, 阿明 has one without a
    // match, and 补发 holds 张三 twice and 赵六, who is not in 工资.
    exec(QStringLiteral(
        "CREATE TABLE 工资 (`%1` integer, 姓名 text COLLATE GBK, 部门编号 text COLLATE GBK, 奖金 real, "
        "入职 text COLLATE GBK, 在职 integer, 备注 text COLLATE GBK);"
        "INSERT INTO 工资 VALUES (1, '张三', '01', 100.5, '2024-01-05', 1, 'abc'),"
        " (2, '李四', '02', 200, '2023-12-31', 0, NULL),"
        " (3, '王五', NULL, 50, '2024-02-10', 1, '中文ab'),"
        " (4, '阿明', '09', 25, NULL, NULL, 'ABC');"
        "CREATE TABLE 部门 (编号 text COLLATE GBK, 部门名称 text COLLATE GBK);"
        "INSERT INTO 部门 VALUES ('01', '财务部'), ('02', '销售部');"
        "CREATE TABLE 补发 (姓名 text COLLATE GBK, 奖金 real);"
        "INSERT INTO 补发 VALUES ('张三', 300), ('张三', 400), ('赵六', 1);"
        "CREATE TABLE 一行 (x integer); INSERT INTO 一行 VALUES (1);")
             .arg(dbf::sqliteColumnName(QStringLiteral("RowID"))));
}

// Runs every statement of a script in turn; those before a failing one keep their effect.
void FoxSqlFixture::exec(const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(database.get(), sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied first, then freed, and only then thrown.
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw db::Error(text);
    }
}

QStringList FoxSqlFixture::run(const QString &sql, const std::vector<dbf::ParameterRef> &parameters,
                               const QVariantList &positional, const QVariantMap &named)
{
    const StatementHandle statement = prepare(database.get(), sql);
    // The place in the list decides the slot: parameters[i] is bound to slot i + 1. A parameter
    // without a name is looked up by its position.
    for (size_t i = 0; i < parameters.size(); ++i) {
        const dbf::ParameterRef &parameter = parameters[i];
        bind(statement.get(), int(i) + 1,
             parameter.name.isEmpty() ? positional.value(parameter.position) : named.value(parameter.name));
    }
    QStringList rows;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
        QStringList cells;
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column)
            cells << cellText(statement.get(), column);
        rows << cells.join(u'|');
    }
    // The loop ends on an error as well as at the end of the rows; without this check a failed
    // read would look like a shorter result.
    if (status != SQLITE_DONE)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(database.get())));
    return rows;
}

QStringList FoxSqlFixture::query(const QString &statement, const QVariantList &positional, const QVariantMap &named)
{
    const auto plan = std::get<dbf::QueryPlan>(dbf::planFoxStatement(statement));
    return run(plan.sql, plan.parameters, positional, named);
}

// A change returns no rows, so the result of run is dropped and the plan is handed back for the
// test to examine.
dbf::ChangePlan FoxSqlFixture::change(const QString &statement, const QVariantList &positional)
{
    auto plan = std::get<dbf::ChangePlan>(dbf::planFoxStatement(statement));
    run(plan.sql, plan.parameters, positional);
    return plan;
}

// The statement is compiled but never stepped, so no parameters need to be bound to ask for the
// names.
QStringList FoxSqlFixture::columnNames(const QString &sql)
{
    const StatementHandle statement = prepare(database.get(), sql);
    QStringList names;
    for (int column = 0; column < sqlite3_column_count(statement.get()); ++column)
        names << QString::fromUtf8(sqlite3_column_name(statement.get(), column));
    return names;
}
