// Small data sets for the data-set tests: a data set opened from a given
// result (as a query would be) and a resolver that records what it is asked
// to write.
#pragma once

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"

#include <vector>

namespace dbtest {

using db::FieldDef;
using db::FieldKind;
using db::Value;

class ResultDataSet : public db::DataSet {
public:
    explicit ResultDataSet(db::ResultSet rows) : rows(std::move(rows)) {}
    db::ResultSet rows; // what the next open or requery returns

protected:
    void internalOpen() override
    {
        db::ResultSet copy = rows;
        setResult(std::move(copy));
    }
};

class RecordingResolver : public db::Resolver {
public:
    std::vector<db::RowChange> changes;
    int failAt = -1; // index of the call that throws, -1 for none
    qint64 nextKey = 1000;

    qint64 apply(const db::RowChange &change, std::vector<Value> *) override
    {
        if (static_cast<int>(changes.size()) == failAt) {
            failAt = -1;
            throw db::Error(QStringLiteral("refused"));
        }
        changes.push_back(change);
        return change.kind == db::RowChange::Kind::Insert ? nextKey++ : 0;
    }
};

// Columns: Name (text), Qty (integer), Price (float), Day (date).
inline std::vector<FieldDef> sampleFields()
{
    return {{QStringLiteral("Name"), FieldKind::String, 20},
            {QStringLiteral("Qty"), FieldKind::Integer},
            {QStringLiteral("Price"), FieldKind::Float},
            {QStringLiteral("Day"), FieldKind::Date}};
}

inline db::ResultSet sampleRows(int count)
{
    db::ResultSet result;
    result.fields = sampleFields();
    for (int i = 0; i < count; ++i) {
        result.rows.push_back({QStringLiteral("r%1").arg(i), qint64(i), i * 1.5,
                               QDate(2004, 1, 1).addDays(i)});
        result.rowKeys.push_back(i + 1);
    }
    return result;
}

// The Name column of the data set's view, in order, without moving the cursor.
inline QStringList names(const db::DataSet &set)
{
    QStringList list;
    for (int row = 0; row < set.recordCount(); ++row)
        list << set.valueAt(row, 0).toString();
    return list;
}

} // namespace dbtest
