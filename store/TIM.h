// The metadata data module: the services that every window of the program
// calls to reach the stores. It keeps no state between calls and no cache:
// each service works on the connection string or folder its caller passes
// (or the working state's, where told) and asks the store again, so it
// always sees what was written just before. Values enter every statement as
// bound parameters. The program uses one instance, Unit_Initialize's IM.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class DirectoryTree;

class TIM {
public:
    // The main window's directory tree, which the tree-entry services below
    // extend; the window sets it at start-up and clears it before it goes.
    void setDirectoryTree(DirectoryTree *tree) { directoryTree = tree; }

    // --- lookups by name and number. A number lookup that finds no row
    // gives 0, a name lookup an empty text. Names compare exactly, except
    // field names, which ignore the case of Latin letters.
    int GetTableNumber(const QString &connection, const QString &tableName, int systemNumber) const;
    QString GetTableName(const QString &connection, int systemNumber, int tableNumber) const;
    int GetFieldNumber(const QString &connection, int systemNumber, int tableNumber, const QString &fieldName) const;
    QString GetFieldName(const QString &connection, int systemNumber, int tableNumber, int fieldNumber) const;
    int GetFieldWidth(const QString &connection, int systemNumber, int tableNumber, int fieldNumber) const;
    int GetMemoTableNumber(const QString &connection, const QString &memoTableName, int systemNumber) const;
    QString GetMemoTableName(const QString &connection, int systemNumber, int memoTableNumber) const;
    // The field table that hangs off a field of a data table.
    QString GetMemoTableNameOfField(const QString &connection, int systemNumber, int tableNumber,
                                    int fieldNumber) const;
    int GetMemoTableOwnerTable(const QString &connection, int systemNumber, int memoTableNumber) const;
    int GetMemoTableOwnerField(const QString &connection, int systemNumber, int memoTableNumber) const;
    int GetMemoFieldNumber(const QString &connection, int systemNumber, int tableNumber, int fieldNumber,
                           const QString &memoFieldName) const;
    QString GetMemoFieldName(const QString &connection, int systemNumber, int tableNumber, int fieldNumber,
                             int memoFieldNumber) const;
    int GetCollectTableID(const QString &connection, const QString &collectTableName, int systemNumber) const;
    QString GetCollectTableName(const QString &connection, int systemNumber, int collectTableID) const;
    // The data table a collect table summarises.
    int GetCollectSourceTable(const QString &connection, int systemNumber, int collectTableID) const;
    // On the manager database: the system stored under this name and path.
    int GetSystemNumber(const QString &connection, const QString &systemName, const QString &systemPath) const;

    // --- services on the current system and table of the working state
    // Whether the field (found by name in the current table) owns a field table.
    bool FieldHasMemoTable(const QString &connection, const QString &fieldName) const;
    // The detail table that receives automatic inserts from the master: only
    // the master's first relation counts; empty when it has AutoInsert unset.
    QString GetAutoInsertDetailTable(const QString &connection, const QString &masterTableName) const;
    // Sizes ExpressionList for the formula loader: one entry per formula of
    // the current table, at least one; the first entry keeps its contents,
    // every other entry starts empty.
    void OpenTableFormulas() const;
    // The precision and numeric scale of a column of a free table of the
    // open system (DbfConnStr), found by its exact name; 0 when the table
    // has no such column. A table that does not exist raises db::Error.
    int GetColumnPrecision(const QString &tableName, const QString &columnName) const;
    quint8 GetColumnNumericScale(const QString &tableName, const QString &columnName) const;

    // --- reserved names and field types
    // False for the metadata tables that carry no TableNumber column.
    bool IsUserTableName(const QString &name) const;
    // The Chinese names of the field type codes 0, 1, 4, 5, 6, 7 and 8; any
    // other code gives an empty name, any other name the code 0.
    QString FieldTypeName(int typeCode) const;
    int FieldTypeCode(const QString &typeName) const;

    // --- name lists of the open system and their tree entries. A name that
    // is there already (ignoring the case of Latin letters) is not added
    // again; without a tree, or without the node a service adds under,
    // nothing happens. Callers rewrite the system file afterwards.
    void AddTableNode(const QString &tableName) const;
    void AddCollectNode(const QString &collectTableName) const;
    // Below the history copy's node; no name list changes.
    void AddHistoryTableNode(const QString &historyName, const QString &tableName) const;
    void AddHistoryCollectNode(const QString &historyName, const QString &collectTableName) const;
    void AddReportName(const QString &reportName) const;

    // --- browse statements of the open system (CurSystemNumber): a table
    // joined with its match tables, names as plain text exactly as stored.
    // The statement of a data table; the condition, when used, restricts
    // every select of it. A table that is not found has no match fields.
    QString BuildTableQuerySql(const QString &connection, const QString &tableName, bool useCondition,
                               const QString &condition) const;
    // The statement of a field table of the current table (CurTableNumber).
    QString BuildMemoTableQuerySql(const QString &connection, const QString &memoTableName) const;
    // The table's ordering list from its sort rows: "F1 ASC,F2 DESC", empty
    // when it has none.
    QString BuildSortClause(const QString &connection, int tableNumber) const;
    // Whether the statement is a joined browse statement (it aliases its table).
    bool SqlHasAlias(const QString &statement) const;

    // --- name and number forms of stored statements and formulas. Names
    // and numbers are replaced longest first, each pattern in one pass from
    // left to right; a name or number without a row stays as it is.
    // A summary statement of the table, before it is stored (working state's
    // store and system).
    QString FieldNamesToNumbersInSql(const QString &statement, int tableNumber) const;
    // The inverse, for a stored summary statement; the result is lower case
    // but for the names it puts in and its quoted literals, kept as written.
    QString FieldNumbersToNamesWithMatches(const QString &statement, int tableNumber) const;
    // A stored condition in name form; `probe` (the statement the condition
    // is joined to) tells whether the table is aliased.
    QString FieldNumbersToNamesInSql(const QString &connection, const QString &probe, const QString &statement,
                                     int systemNumber, int tableNumber) const;
    // Formulas and conditions from display form to stored form, in place.
    void ExpressionNamesToCodes(const QString &connection, QStringList &texts) const;
    // A stored formula of the given table in display form.
    QString ExpressionCodesToNames(const QString &connection, const QString &text, int tableNumber) const;
    // The text without the brackets of references "[table.field]" and
    // "[table.field@sub-field]" to the open system's tables.
    QString RemoveReferenceBrackets(const QString &connection, const QString &dbfConnection,
                                    const QString &text) const;

    // Connection strings of a metadata store (folder, file name, password)
    // and of a folder of free tables.
    QString BuildJetConnectionString(const QString &folder, const QString &fileName,
                                     const QString &password) const;
    QString BuildVfpConnectionString(const QString &folder) const;

    // Names of the real subfolders of a folder: no symbolic links, none whose
    // name starts with "."; sorted by name, so date folders come oldest first.
    // A folder that does not exist gives an empty list.
    QStringList ListSubfolders(const QString &folder) const;
    // Deletes the folder and everything in it; failures are not reported.
    void DeleteFolder(const QString &folder) const;
    // A fresh name "~SM..." in the temporary folder; the file is not left there.
    QString MakeTempDatabaseName() const;
    // Creates an empty metadata store protected by the password; never
    // overwrites an existing file. False when nothing was made.
    bool CreateAccessDatabase(const QString &fullFileName, const QString &password) const;

    // The system file (".dbs"): written whole, replacing an existing file
    // only once the new one is complete. Write errors raise db::Error.
    void WriteSystemFile(const QString &version, const QString &fullFileName, const QStringList &tables,
                         const QStringList &collects, const QStringList &reports) const;
    // Reads a system file into the out arguments, names as they were written.
    // A file that is not a system file (or is cut short or corrupt) is
    // refused with a warning box and false, leaving the out arguments as
    // they were; a file that cannot be opened raises db::Error.
    bool ReadSystemFile(const QString &fullFileName, QString &version, QStringList &tables,
                        QStringList &collects, QStringList &reports) const;

private:
    DirectoryTree *directoryTree = nullptr;
};
