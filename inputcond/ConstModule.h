// The library's working state and its data module.
//
// The variables are set by an export from its call record for the length
// of one call (CallScope) and read by every dialog; the strings and numbers
// are the library's own copies, the lists and data sets stay the program's
// and are only read. Outside a call every variable is empty.
//
// TDM is the library's lookups between the names and numbers of tables,
// fields, field tables and sub-fields on the open system's metadata store,
// and the translation of field references in texts between the stored form
// ({n}, [n.f], [n.f@s]) and the displayed form ({N}, [N.F], [N.F@S]). A
// lookup that finds nothing gives 0 or the empty text; nothing is cached.
#pragma once

#include "inputcond/TnBaseContract.h"

#include "platform/db/FieldKind.h"

#include <QString>
#include <memory>
#include <vector>

namespace db {
class MemoryDataSet;
}

namespace ConstModule {

extern QString SystemPath;
extern QString DataConn;
extern QString DbfConn;
extern QString TableName;
extern qint32 SystemNumber;
extern qint32 TableNumber;
extern qint32 FieldNumber; // the field-table column; 0 in the table-field dialog
extern db::DataSet *TableData;
extern db::DataSet *FieldTableData;
extern const QStringList *FunctionList;
extern const QStringList *TableList;

// Fills the variables from a call record and makes the data module DM;
// when it goes, on every way out of the export, DM is released and the
// variables are empty again.
class CallScope {
public:
    explicit CallScope(const TnBaseCall &call);
    ~CallScope();
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;
};

class TDM {
public:
    int GetTableNumber(const QString &tableName, qint32 systemNumber) const;
    int GetFieldTableOwner(const QString &fieldTableName, qint32 systemNumber) const;
    QString GetTableName(int tableNumber) const;
    QString GetFieldTableName(int fieldTableNumber) const;
    int GetFieldTableNumber(const QString &fieldTableName) const;
    int GetFieldNumber(qint32 systemNumber, int tableNumber, const QString &fieldName) const;
    QString GetFieldName(qint32 systemNumber, int tableNumber, int fieldNumber) const;
    int GetSubFieldNumber(qint32 systemNumber, int tableNumber, int fieldNumber, const QString &subFieldName) const;
    int GetFieldTableColumn(qint32 systemNumber, int tableNumber, int fieldTableNumber) const;
    QString GetSubFieldName(qint32 systemNumber, int tableNumber, int fieldNumber, int subFieldNumber) const;

    // An empty in-memory data set with these fields; none without fields.
    std::unique_ptr<db::MemoryDataSet> CreateMemDataSet(const std::vector<db::FieldDef> &definitions) const;
    static QString ReplaceFirst(const QString &text, const QString &old, const QString &replacement);

    // The translations, with the current data table's number: only its
    // field-table columns' sub-field references are translated, and a plain
    // reference to one of those columns is left as it is. Every reference
    // is replaced whole, in one pass.
    QString NumbersToNames(const QString &text, int tableNumber) const;
    QString NamesToNumbers(const QString &text, int tableNumber) const;
};

// The data module of the running call.
extern TDM *DM;

} // namespace ConstModule
