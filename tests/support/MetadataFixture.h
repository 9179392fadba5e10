// A system of the program's own making for tests: a temporary folder with a
// Data.mdb made by CreateSystemDatabase, and helpers that insert the rows
// of data tables, fields, field tables, collect tables, relations, match
// conditions, sort orders and formulas. A number argument of 0 lets the
// store's counter choose; each helper returns the number the row got.
// SystemFixture.h adds the manager database, the system file and the free
// tables.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <utility>
#include <vector>

// Readable failures: GoogleTest would print a QString as its code units.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << "{\"" << texts.join(QStringLiteral("\", \"")).toStdString() << "\"}";
}

class MetadataFixture {
public:
    static constexpr int systemNumber = 7;

    MetadataFixture();

    // The system folder, which holds Data.mdb.
    const QString &folder() const { return systemFolder; }
    const QString &connectionString() const { return connectionText; }
    db::Connection connection() const { return db::Connection(connectionText); }

    int addTable(const QString &name, int number = 0);
    int addField(int table, const QString &name, int number = 0, int width = 0);
    int addMemoTable(int table, int field, const QString &name, int number = 0);
    int addMemoField(int table, int field, int memoTable, const QString &name, int number = 0);
    int addCollect(int sourceTable, const QString &name, int number = 0);
    void addRelation(int masterTable, int detailTable, bool autoInsert);
    // A TableInput row of the field that shows a value of the match table:
    // its field `shownField`, found where `comparedField` equals the match
    // field. A null replaceF prefixes the code, as any value but 0 does.
    void addMatch(int table, int field, int matchTable, int shownField = 0, int comparedField = 0,
                  const db::Value &replaceF = {});
    // The same for a sub-field of a field table: its MemoTableInput row, made
    // when there is none yet.
    void addMemoMatch(int table, int field, int memoTable, int memoField, int matchTable, int shownField,
                      int comparedField, const db::Value &replaceF = {});
    // Sets columns of a sub-field's input conditions (its MemoTableInput
    // row, made when there is none yet), as the input-condition library
    // stores them.
    void setSubFieldInput(int table, int field, int memoTable, int memoField,
                          const std::vector<std::pair<QString, db::Value>> &values);
    void addSort(int table, int field, const QString &sortType);
    // Sets columns of the field's input conditions (its TableInput row,
    // made when there is none yet), as the input-condition dialog stores them.
    void setFieldInput(int table, int field, const std::vector<std::pair<QString, db::Value>> &values);
    void addFormula(int table, int targetField, int expressionId, const QString &expression);

    // Points the working state's store, system and table at this system.
    void makeCurrent(int table = 0) const;

    // Inserts one row; returns the value of `counter` in the new row when
    // one is named.
    db::Value insert(const QString &table, const QStringList &columns, const std::vector<db::Value> &values,
                     const QString &counter = {});

protected:
    // The system folder named so below a temporary folder (the program
    // folder of SystemFixture).
    explicit MetadataFixture(const QString &systemFolderName);
    QString temporaryFolder() const { return directory.path(); }

private:
    QTemporaryDir directory;
    QString systemFolder;
    QString connectionText;
};
