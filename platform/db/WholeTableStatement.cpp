// Recognising the whole-table statement; see WholeTableStatement.h.
#include "platform/db/WholeTableStatement.h"

#include "platform/db/Error.h"

#include <QRegularExpression>

namespace db {

QString wholeTableName(const QString &sql)
{
    static const QRegularExpression statement(
        QStringLiteral(R"(^\s*select\s+\*\s+from\s+`([^`]+)`\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = statement.match(sql);
    if (!match.hasMatch())
        throw Error(QStringLiteral("这种数据源只能整表读取，不能执行此语句。"));
    return match.captured(1);
}

void refuseWrite(const QString &kind)
{
    throw Error(QStringLiteral("%1文件只能读取，不能修改。").arg(kind));
}

} // namespace db
