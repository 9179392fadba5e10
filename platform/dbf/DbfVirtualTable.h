// The SQLite module that shows free tables to the engine's SQL, and the set
// of virtual tables one engine connection has made with it.
//
// Each table a statement names becomes a virtual table of that name (names
// compare without regard to ASCII case, as SQLite's and FoxPro's do) whose
// columns are the file's, under SQLite's names for them
// (SqliteColumnNames.h) and declared as FoxPlan.h expects: C and M COLLATE
// GBK, N F B Y REAL, I and L INTEGER, D and T TEXT, binary ones BLOB. The
// rowid is the record number; deleted records are not there.
//
// Files are open only while a statement runs: bind() shows the table that
// the statement opened and locked (making the virtual table again when the
// file's columns are no longer those declared), release() closes everything
// afterwards. So a table that other code drops, renames, re-creates or
// copies in between two statements is simply the new file at the next one.
//
// Scans stream records through dbf::Cursor; only a rowid equality seeks.
// Character, number and date fields, the bulk of most records, are decoded
// straight from the record's bytes into the forms SQLite keeps; other fields
// through the cursor.
// Row changes wait in a TableChanges until the statement commits; inserted
// values go from SQLite's forms straight into record bytes.
#pragma once

#include "platform/db/Sqlite.h"
#include "platform/dbf/DbfHeader.h"
#include "platform/dbf/DbfTable.h"
#include "platform/dbf/FoxPlan.h"

#include <QString>
#include <sqlcipher/sqlite3.h>

#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace dbf {

struct TableBinding {
    QString sqlName;             // the name the virtual table was made with
    std::vector<Column> columns; // as declared to SQLite
    std::shared_ptr<Table> table; // open for the running statement, else null
    TableLayout layout;          // of the files table opened: where each field lies in a record
};

class VirtualTables {
public:
    explicit VirtualTables(sqlite3 *connection);
    VirtualTables(const VirtualTables &) = delete;
    VirtualTables &operator=(const VirtualTables &) = delete;

    // Shows the table, opened and locked for the statement about to run,
    // under the plan's name.
    TableBinding &bind(const TableRef &table, std::shared_ptr<Table> opened);
    // Drops the virtual table of a table whose file is gone.
    void forget(const TableRef &table);
    // Closes the files bound for the statement that ran.
    void release();

    // The binding of a virtual table by the name SQLite reports for it.
    const TableBinding *find(const QString &sqlName) const;

    // Steps a statement over these tables: true while it gives a row. A
    // failure that a module callback kept is raised as it was thrown, any
    // other failure as the engine reports it.
    bool step(db::sqlite::Statement &statement);
    // Module callbacks cannot throw: they keep the first failure here.
    void keepFailure(std::exception_ptr failure);

    // The column list of a table declared as described above, "(...)".
    static QString columnDeclarations(const std::vector<Column> &columns);

private:
    void run(const QString &sql);

    sqlite3 *connection;
    std::map<QString, std::unique_ptr<TableBinding>> bindings; // by TableRef::key
    std::exception_ptr failure;
};

} // namespace dbf
