// The provider of the metadata store: a SQLCipher file keyed with the
// connection's database password, spoken to in the program's Jet dialect.
//
// Opening never creates a file: a missing file, a wrong key and a file that
// holds no database raise db::Error without the key. Statements are
// translated (JetTranslator.h), values bound (JetStoredForm.h), and a
// create-table statement installs the store's triggers (JetSchema.h) in the
// same transaction. Transactions are savepoints, so they nest. Other
// connections to the same file wait for each other (busy timeout) instead of
// failing at once.
#pragma once

#include "platform/db/Provider.h"
#include "platform/db/Sqlite.h"

#include <QString>
#include <memory>

#include <sys/types.h>

namespace db {

class JetProvider final : public Provider {
public:
    JetProvider(const QString &path, const QString &password);

    ResultSet query(const QString &sql, const Parameters &parameters) override;
    int execute(const QString &sql, const Parameters &parameters) override;
    QStringList tables() override;
    std::vector<ColumnInfo> columns(const QString &table) override;
    // Not stale while a transaction is open, so that the pool hands every
    // statement of the transaction to this handle.
    bool isStale() const override;
    void transaction(TransactionStep step) override;

private:
    QString path;
    std::shared_ptr<sqlite::Database> database; // shared with the resolvers of results
    dev_t device = 0;
    ino_t inode = 0;
};

} // namespace db
