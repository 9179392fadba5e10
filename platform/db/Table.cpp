// Tables as data sets; see Table.h.
#include "platform/db/Table.h"

#include "platform/db/Error.h"
#include "platform/db/SqlName.h"

namespace db {

void Table::setTableName(const QString &text)
{
    close();
    name = text;
}

void Table::internalOpen()
{
    if (name.isEmpty())
        throw Error(QStringLiteral("数据表没有表名。"));
    // Set here rather than with the name, so a bad name fails where the
    // table is used; a requery finds the statement in place already.
    const QString statement = QStringLiteral("select * from ") + quotedName(name);
    if (sql() != statement)
        setSQL(statement);
    Query::internalOpen();
}

} // namespace db
