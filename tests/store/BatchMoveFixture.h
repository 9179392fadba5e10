// The stage of the batch copier's tests: a folder of free tables to copy
// from (工资, a table of every free-table kind with a row of nulls, and AB,
// two rows of two texts), a metadata store with a table of the store's
// kinds, and empty folders to copy into. Progress windows and boxes are
// recorded, never shown.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/ProgressSeam.h"
#include "store/ADOBatchMove.h"
#include "tests/support/MetadataFixture.h" // readable QString failures

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

class BatchMoveTest : public ::testing::Test {
protected:
    BatchMoveTest();

    QString path(const QString &name) const { return folder.filePath(name); }
    static QString foxConnection(const QString &folder);
    static QString dbaseConnection(const QString &folder);
    QString storeConnection() const;

    // An open table on the connection.
    static std::unique_ptr<db::Table> openTable(const QString &connection, const QString &name);
    // A destination table component.
    static std::unique_ptr<db::Table> destination(const QString &connection, const QString &name);
    // The rows of a table as texts: values joined by "|", null as NULL.
    static QStringList rowsOf(const QString &connection, const QString &table);
    // The sheets of a workbook as Debian's python3-xlrd reads them: per
    // sheet its name, then one line per row, cells joined by "|" (numbers
    // in Python's repr, empty cells empty). Nothing when xlrd is missing.
    static std::optional<QStringList> readWorkbook(const QString &file);

    QTemporaryDir folder;
    QString source;  // the folder of 工资 and AB
    QString target;  // an empty folder
    ui::ProgressRecorder progress;
    ui::MessageRecorder boxes;
};
