// The two shapes of query that the metadata services run: one value of the
// first row, and a list of numbered names. Each call opens its query on the
// pooled connection of the string it is given and keeps nothing afterwards.
#pragma once

#include "platform/db/Parameters.h"
#include "platform/db/Value.h"

#include <QString>
#include <vector>

namespace metadata {

// The first column of the first row; null when the select finds no row.
db::Value firstValue(const QString &connection, const QString &sql, const db::Parameters &parameters);

// The number read as a 32-bit integer and the name as text; null reads as 0
// and as the empty text.
struct NumberedName {
    int number = 0;
    QString name;
};

// The rows of a select of (number, name), in the order the store returns them.
std::vector<NumberedName> numberedNames(const QString &connection, const QString &sql,
                                        const db::Parameters &parameters);

} // namespace metadata
