// The provider of a folder of Paradox tables, named by the Paradox driver's
// text (Driver={Microsoft Paradox Driver (*.db)}; DefaultDir=<folder>).
//
// Read-only: the catalogue lists the folder's .db files (names without the
// extension, letters in any case, in name order whatever the case) with their columns, and
// the only statement is db::Table's "select * from `table`", answered from
// the files as they are now (ParadoxTable.h). Every other statement, and
// every write, raises db::Error; a table name is a plain file name or
// nothing, so no name reaches outside the folder.
#pragma once

#include "platform/db/Provider.h"

#include <QString>

namespace db::paradox {

class ParadoxProvider final : public Provider {
public:
    // Raises db::Error when the folder does not exist.
    explicit ParadoxProvider(const QString &folder);

    ResultSet query(const QString &sql, const Parameters &parameters) override;
    int execute(const QString &sql, const Parameters &parameters) override;
    QStringList tables() override;
    std::vector<ColumnInfo> columns(const QString &table) override;
    // Stale once the folder is gone.
    bool isStale() const override;

private:
    QString tableFile(const QString &table) const;

    QString folder;
};

} // namespace db::paradox
