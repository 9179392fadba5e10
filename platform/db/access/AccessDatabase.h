// One Access database file opened for reading through libmdb.
//
// Promises:
// - Opening checks the header (signature, engine version, a whole number of
//   pages) before libmdb sees the file, and reads the catalogue; a file that
//   fails either raises db::Error. Reading a table checks what libmdb hands
//   back (row count against the table's own count, value bounds, memo
//   chains), so a damaged file gives db::Error, never a crash or a short
//   table.
// - Texts: Jet 4 and ACE store UTF-16; Jet 3 stores bytes of the code page
//   its header names, GBK when it names none. Names and values alike are
//   decoded that way, whatever libmdb's environment variables say.
// - Nothing is written: the file is opened read-only, and libmdb's own
//   diagnostics stay off (no debug options are set).
// - Kinds and catalogue codes follow what the Jet provider reports for the
//   same column types (texts are wide strings).
#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/ResultSet.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db::access {

class AccessDatabase {
public:
    explicit AccessDatabase(const QString &path);
    ~AccessDatabase();
    AccessDatabase(const AccessDatabase &) = delete;
    AccessDatabase &operator=(const AccessDatabase &) = delete;

    // The user tables in catalogue order: no system tables, queries or links.
    const QStringList &tables() const { return names; }
    // The table's columns in order; db::Error for a name that is no user
    // table (names compare without regard to case, as Jet's do).
    std::vector<ColumnInfo> columns(const QString &table);
    // Every row of the table, in stored order; read-only (no resolver).
    ResultSet rows(const QString &table);

private:
    struct Handle;
    std::unique_ptr<Handle> handle;
    QStringList names;
};

} // namespace db::access
