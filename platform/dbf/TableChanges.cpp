// Held-back row changes; see TableChanges.h.
#include "platform/dbf/TableChanges.h"

namespace dbf {

void TableChanges::insert(const Table &table, std::span<sqlite3_value *const> values)
{
    // Created at the first insert from the statement's table, so statements that only update or
    // delete need no appender.
    if (!appender)
        appender.emplace(table);
    appender->add(values);
}

void TableChanges::update(qint64 record, std::vector<int> columns, std::vector<db::Value> values)
{
    // A change without columns is not queued, so isEmpty can still report that nothing is to be
    // written.
    if (!columns.empty())
        updates.push_back({record, std::move(columns), std::move(values)});
}

void TableChanges::apply(Table &table)
{
    for (const qint64 record : deletes)
        table.setDeleted(record, true);
    for (const Update &change : updates)
        table.update(change.record, change.columns, change.values);
    if (appender)
        appender->write(table);
    // Not reached when a write throws: the collected changes then stay until clear is called.
    clear();
}

void TableChanges::clear()
{
    appender.reset();
    updates.clear();
    deletes.clear();
}

} // namespace dbf
