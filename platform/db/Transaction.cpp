// Transaction scopes; see Transaction.h.
#include "platform/db/Transaction.h"

#include "platform/db/Error.h"

namespace db {

Transaction::Transaction(const Connection &connection) : store(connection)
{
    store.provider().transaction(TransactionStep::Begin);
}

Transaction::~Transaction()
{
    if (!open)
        return;
    // A scope ends without commit() while an error is on its way to the
    // caller, or after an early return. After some failures the engine has
    // already taken the transaction back and then refuses the rollback; the
    // error on its way is the one to report, and a destructor cannot raise.
    try {
        store.provider().transaction(TransactionStep::Rollback);
    } catch (const Error &) {
    }
}

void Transaction::commit()
{
    if (!open)
        throw Error(QStringLiteral("事务已经提交。"));
    store.provider().transaction(TransactionStep::Commit);
    open = false;
}

} // namespace db
