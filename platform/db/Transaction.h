// A scope in which the statements on one store apply together or not at all.
//
// Made on a connection, a Transaction opens a transaction on that
// connection's store; commit() keeps what the statements since then did, and
// a scope that ends without commit() (an early return, an exception) takes
// it back, so rows replaced by a delete and inserts are either all new or all
// as they were. Scopes nest: an inner scope that ends without commit() takes
// back only its own statements, and nothing is kept before the outermost
// scope commits.
//
// Which statements run inside: connections are pooled per connection string
// and thread (Connection.h), so every Connection made with the same text on
// the same thread reaches the scope's store handle, and the pool keeps that
// handle while the scope is open. A Connection made with another spelling of
// the string, or on another thread, has a handle of its own: it runs outside
// the scope and waits for the scope's write lock. Use a scope on the thread
// that made it.
//
// Stores without transactions (the free-table folders) refuse to open one
// with db::Error.
#pragma once

#include "platform/db/Connection.h"

namespace db {

class Transaction {
public:
    explicit Transaction(const Connection &connection);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Keeps the scope's statements (permanently, for the outermost scope).
    // Raises db::Error when the store cannot; the scope then stays open and
    // its end takes the statements back.
    void commit();

private:
    Connection store;
    bool open = true;
};

} // namespace db
