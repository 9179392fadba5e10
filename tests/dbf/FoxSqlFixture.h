// An in-memory SQLite database with the dialect's functions registered,
// whose ordinary tables stand in for the free tables the engine will attach
// as virtual tables: same names (the columns' as SQLite knows them, see
// SqliteColumnNames.h), text columns COLLATE GBK, dates as text,
// logicals as 1/0. Statements go through dbf::planFoxStatement and their
// SQL runs here; rows come back as "value|value|..." texts (null as NULL).
#pragma once

#include "platform/dbf/FoxFunctions.h"
#include "platform/dbf/FoxTranslator.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

class FoxSqlFixture : public ::testing::Test {
protected:
    FoxSqlFixture();

    void exec(const QString &sql);

    // Runs the SQL of a plan with its parameters: the i-th "?" takes
    // positional[i], ":name" takes named[name]. Returns the rows.
    QStringList run(const QString &sql, const std::vector<dbf::ParameterRef> &parameters,
                    const QVariantList &positional = {}, const QVariantMap &named = {});
    // Plans a query, runs it and returns its rows.
    QStringList query(const QString &statement, const QVariantList &positional = {},
                      const QVariantMap &named = {});
    // Plans a row change and runs it.
    dbf::ChangePlan change(const QString &statement, const QVariantList &positional = {});
    // The result column names of a plan's SQL.
    QStringList columnNames(const QString &sql);

private:
    struct Closer {
        void operator()(sqlite3 *handle) const { sqlite3_close_v2(handle); }
    };
    std::unique_ptr<sqlite3, Closer> database;
};
