// The tables of one statement, bound for as long as it runs.
//
// Making one binds every table the plan names to its current file (a name
// without a file raises "表“X”不存在。", a name that is no table name the
// refusal of checkTableName in TableFiles.h), the target of a row change
// for writing, and locks the files for the statement (TableLock.h): the
// target exclusively, the tables read shared, in the order of their file
// names. Destroying it lets go of the locks and closes the files again.
//
// SQLite can index a join only over real tables, and a virtual table scanned
// once per row of another table would make a join quadratic. So in a
// statement over several tables every table but the one that drives the
// scan is copied for the statement into a temporary table of the same name,
// which hides the virtual table and which SQLite indexes as it needs; the
// copy keeps the record numbers as rowids and the declared columns. The
// driving table is the target of an update (every source is looked up per
// target record) or else the largest table read.
#pragma once

#include "platform/dbf/DbfVirtualTable.h"

#include <sqlcipher/sqlite3.h>

#include <memory>
#include <vector>

namespace dbf {

class StatementTables {
public:
    StatementTables(VirtualTables &tables, sqlite3 *connection, const QString &folder,
                    const std::vector<TableRef> &refs, const TableRef *target, bool targetDrives);
    ~StatementTables();
    StatementTables(const StatementTables &) = delete;
    StatementTables &operator=(const StatementTables &) = delete;

    // In the order of the plan's tables.
    const TableBinding &binding(size_t index) const { return *bound[index]; }

private:
    // The tables at paths opened and locked, parallel to refs.
    static std::vector<std::shared_ptr<Table>> lockedTables(const std::vector<QString> &paths,
                                                            const std::vector<TableRef> &refs, const TableRef *target);
    void copy(const TableBinding &binding);
    void clear();

    VirtualTables &tables;
    sqlite3 *connection;
    std::vector<const TableBinding *> bound;
    std::vector<QString> copies; // SQL names of the temporary copies
};

} // namespace dbf
