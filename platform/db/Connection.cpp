// Pooled connections; see Connection.h.
#include "platform/db/Connection.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/ProviderFactory.h"

#include <map>

namespace db {
namespace {

// Keyed by the exact text, so two spellings of one store get two handles;
// that costs a second key derivation, never a wrong answer.
std::shared_ptr<Provider> pooledProvider(const QString &connectionString)
{
    thread_local std::map<QString, std::shared_ptr<Provider>> pool;
    auto found = pool.find(connectionString);
    if (found != pool.end() && !found->second->isStale())
        return found->second;
    if (found != pool.end())
        pool.erase(found);
    auto provider = openProvider(ConnectionString::parse(connectionString));
    pool.emplace(connectionString, provider);
    return provider;
}

} // namespace

Connection::Connection(const QString &connectionString) : handle(pooledProvider(connectionString)) {}

ResultSet Connection::query(const QString &sql, const Parameters &parameters) const
{
    return handle->query(sql, parameters);
}

int Connection::execute(const QString &sql, const Parameters &parameters) const
{
    return handle->execute(sql, parameters);
}

QStringList Connection::tables() const { return handle->tables(); }

std::vector<ColumnInfo> Connection::columns(const QString &table) const
{
    return handle->columns(table);
}

} // namespace db
