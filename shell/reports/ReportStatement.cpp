// See ReportStatement.h.
#include "shell/reports/ReportStatement.h"

#include "store/TIM.h"
#include "store/Unit_Initialize.h"

// Returns only the SQL text, choosing between two ways to build it: a row with a collectId selects
// from that collect table and ignores tableName, and a row without one goes through
// BuildTableQuerySql. A null or empty condition leaves either statement unrestricted.
QString ReportStatement(const QString &connectionString, const ReportRecords::ReportRow &row,
                        const QString &tableName)
{
    using namespace Unit_Initialize;
    const bool conditioned = !db::isNull(row.condition) && !row.condition.toString().isEmpty();
    if (!db::isNull(row.collectId)) {
        const QString collect = IM->GetCollectTableName(connectionString, CurSystemNumber, row.collectId.toInt());
        QString statement = QStringLiteral("select * from `%1`").arg(collect);
        // The right side is evaluated before it is appended, so the translation is handed the
        // plain select without its where.
        if (conditioned)
            statement += QStringLiteral(" where ") +
                         IM->FieldNumbersToNamesInSql(connectionString, statement, row.condition.toString(),
                                                      CurSystemNumber, row.tableNumber);
        return statement;
    }
    if (!conditioned)
        return IM->BuildTableQuerySql(connectionString, tableName, false, {});
    const QString condition = IM->FieldNumbersToNamesInSql(connectionString, {}, row.condition.toString(),
                                                           CurSystemNumber, row.tableNumber);
    return IM->BuildTableQuerySql(connectionString, tableName, true, condition);
}
