// A free-table folder in a temporary directory, reached as the program
// reaches it: through db::Connection with the VFP connection string.
//
// Every test starts with two tables: 工资 (made by statements, the browsed
// data table) and 部门 (made by the file layer directly, its match table).
// Rows come back as "value|value|..." texts: null as NULL, logicals as T/F,
// dates as yyyy-mm-dd, numbers in the program's number text.
#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FreeTableTest : public ::testing::Test {
protected:
    FreeTableTest();

    QString connectionString() const;
    db::Connection connection() const { return db::Connection(connectionString()); }
    QString tablePath(const QString &file) const { return folder.filePath(file); }

    int execute(const QString &sql, const db::Parameters &parameters = {}) const;
    QStringList rows(const QString &sql, const db::Parameters &parameters = {}) const;
    // The message of the db::Error the statement raises; empty when it runs.
    QString failure(const QString &sql, const db::Parameters &parameters = {}) const;
    // The table file's live records, read by the file layer.
    QStringList records(const QString &file) const;

    static QString valueText(const QVariant &value);
    static QStringList sorted(QStringList rows);

    QTemporaryDir folder;
};

// Readable texts in failure messages.
void PrintTo(const QString &text, std::ostream *out);
