// Metadata stores in temporary folders for the store tests.
//
// The connection strings are the program's Jet form, so the tests open the
// stores exactly as the program does. Opening a keyed store derives its key,
// which takes a noticeable moment: suites of read-only cases share one store
// (SharedStore), tests that write get their own (StoreTest).
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

inline constexpr const char *storePassword = "w3kq7zr52tn8xv4pb6";

inline QString storeConnectionString(const QString &file, const QString &key = QString::fromLatin1(storePassword))
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=")
        + db::ConnectionString::quoteValue(file) + QStringLiteral(";Mode=Share Deny None;Jet OLEDB:Database Password=")
        + db::ConnectionString::quoteValue(key) + QStringLiteral(";Jet OLEDB:SFP=False");
}

// A new keyed store with the tables of the create-table statements.
inline db::Connection createStore(const QString &file, const QStringList &createStatements)
{
    db::createDatabase(file, QString::fromLatin1(storePassword));
    db::Connection connection(storeConnectionString(file));
    for (const QString &statement : createStatements)
        connection.execute(statement);
    return connection;
}

// The rows of a query, each as its values' texts joined by "|".
inline QStringList rowTexts(const db::Connection &connection, const QString &sql,
                            const db::Parameters &parameters = {})
{
    QStringList rows;
    for (const auto &row : connection.query(sql, parameters).rows) {
        QStringList values;
        for (const auto &value : row)
            values << (value.isValid() ? value.toString() : QStringLiteral("null"));
        rows << values.join(u'|');
    }
    return rows;
}

class StoreTest : public ::testing::Test {
protected:
    static constexpr const char *password = storePassword;

    QString filePath(const QString &name = QStringLiteral("Data.mdb")) const { return folder.filePath(name); }
    static QString connectionString(const QString &file, const QString &key = QString::fromLatin1(storePassword))
    {
        return storeConnectionString(file, key);
    }
    db::Connection newStore(const QStringList &createStatements = {}) const
    {
        return createStore(filePath(), createStatements);
    }

    QTemporaryDir folder;
};

// One store for every test of a suite: call make() in SetUpTestSuite and
// reset() in TearDownTestSuite.
class SharedStore {
public:
    db::Connection &make(const QStringList &createStatements)
    {
        folder = std::make_unique<QTemporaryDir>();
        store = std::make_unique<db::Connection>(createStore(folder->filePath(QStringLiteral("Data.mdb")), createStatements));
        return *store;
    }
    void reset()
    {
        store.reset();
        folder.reset();
    }
    const db::Connection &operator*() const { return *store; }

private:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<db::Connection> store;
};
