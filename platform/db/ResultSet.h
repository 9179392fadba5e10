// What a provider returns for a query, and how a data set writes rows back.
//
// A provider that can identify the rows of a result (a select over a single
// table) gives every row a key and a resolver; the data set hands each posted
// or batched change to that resolver and keeps the row as the resolver hands
// it back, so values the store filled in itself (a counter, a default, a
// converted value) are there without a requery. Results without a resolver
// are read-only towards the store (their rows can still be changed in memory).
#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Value.h"

#include <memory>
#include <vector>

namespace db {

struct RowChange {
    enum class Kind { Insert, Update, Delete };
    Kind kind = Kind::Update;
    qint64 rowKey = 0;          // the row's key as the provider gave it; unused for Insert
    std::vector<int> fields;    // indexes into the result's fields that the change writes
    std::vector<Value> values;  // new values, parallel to fields
    std::vector<Value> oldValues; // values as read, parallel to fields (Update only)
};

class Resolver {
public:
    virtual ~Resolver() = default;
    // Applies one change to the store; for an insert returns the new row's
    // key. Throws db::Error when the store refuses the change, and then
    // leaves row as it was.
    //
    // row is null for a delete. For an insert or update it holds the values
    // of all the result's fields as the data set will keep them; a resolver
    // that can read the row back puts the stored values of the fields it has
    // columns for into it, and leaves the others alone.
    virtual qint64 apply(const RowChange &change, std::vector<Value> *row) = 0;
};

struct ResultSet {
    std::vector<FieldDef> fields;
    std::vector<std::vector<Value>> rows;
    std::shared_ptr<Resolver> resolver; // null when the rows cannot be written back
    std::vector<qint64> rowKeys;        // parallel to rows when resolver is set
};

} // namespace db
