// The provider of an Excel workbook (Driver={Microsoft Excel Driver (*.xls)};
// Dbq=<file>): its sheets as read-only tables (ExcelWorkbook.h).
//
// The catalog lists the sheets in the workbook's order with their columns;
// the only statement is db::Table's "select * from `sheet`", answered from
// the file as it is now, without a resolver. Every other statement, and
// every write, raises db::Error.
#pragma once

#include "platform/db/Provider.h"

#include <QDateTime>
#include <QString>

namespace db::excel {

class ExcelProvider final : public Provider {
public:
    // Raises db::Error when the file cannot be read as a workbook.
    explicit ExcelProvider(const QString &path);

    ResultSet query(const QString &sql, const Parameters &parameters) override;
    int execute(const QString &sql, const Parameters &parameters) override;
    QStringList tables() override;
    std::vector<ColumnInfo> columns(const QString &table) override;
    bool isStale() const override;

private:
    QString path;
    QDateTime modified; // of the file when it was opened
};

} // namespace db::excel
