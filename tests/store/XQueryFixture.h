// A data table with a match table, in a metadata store or in a free-table
// folder, browsed through a joined statement as the main window browses
// its tables: the stage of the updatable query's tests.
//
// 工资 (RowID, 姓名, 工资, 在职, 入职, 备注, 部门号) holds three people; 部门
// (部门号, 部门名) their departments. The browse statement joins the two, so
// the store cannot write its rows back by itself.
#pragma once

#include "platform/db/Connection.h"
#include "store/ADOXQuery.h"
#include "tests/support/MetadataFixture.h" // readable QString failures

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

class XQueryStage {
public:
    explicit XQueryStage(TADOXQueryFileMode mode);

    bool freeTables() const { return fileMode == AdOxQueryFoxpro; }
    const QString &connectionString() const { return connectionText; }
    db::Connection connection() const { return db::Connection(connectionText); }
    // The rows of 工资 as stored, in key order: RowID|姓名|工资|在职|入职|备注|部门号,
    // null as NULL, logicals as T/F, dates yyyy-mm-dd.
    QStringList stored() const;

    // A query over the join, configured as the main window configures it.
    void configure(TADOXQuery &query, db::LockMode mode) const;
    // Gives the current row a value that the store refuses to write.
    void spoil(TADOXQuery &query) const;

private:
    TADOXQueryFileMode fileMode;
    QTemporaryDir folder;
    QString connectionText;
};

struct XQueryDialect {
    const char *name;
    TADOXQueryFileMode fileMode;
};

inline void PrintTo(const XQueryDialect &dialect, std::ostream *out) { *out << dialect.name; }

class XQueryTest : public ::testing::TestWithParam<XQueryDialect> {
protected:
    XQueryStage stage{GetParam().fileMode};
    TADOXQuery query;
};
