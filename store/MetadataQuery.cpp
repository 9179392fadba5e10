// The metadata services' queries; see MetadataQuery.h.
#include "store/MetadataQuery.h"

#include "platform/db/Connection.h"

namespace metadata {

// Both functions run one parameterised select on a connection object made for the call and convert
// the rows before returning, so callers hold plain values and no result set.
db::Value firstValue(const QString &connection, const QString &sql, const db::Parameters &parameters)
{
    const db::ResultSet result = db::Connection(connection).query(sql, parameters);
    // A first row without columns counts as no row, so front() is not called on an empty
    // container.
    if (result.rows.empty() || result.rows.front().empty())
        return {};
    return result.rows.front().front();
}

std::vector<NumberedName> numberedNames(const QString &connection, const QString &sql,
                                        const db::Parameters &parameters)
{
    const db::ResultSet result = db::Connection(connection).query(sql, parameters);
    std::vector<NumberedName> names;
    names.reserve(result.rows.size());
    for (const auto &row : result.rows)
        names.push_back({row.at(0).toInt(), row.at(1).toString()});
    return names;
}

} // namespace metadata
