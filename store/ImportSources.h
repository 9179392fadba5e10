// Where a table import reads from and what it will make of each table:
// the source of the folder and file type chosen, the tables a source
// offers, the fields each table becomes, and the checks every table passes
// before anything of an import is written.
//
// Two kinds of source: a folder of free tables (a system folder or any
// folder of FoxPro or dBase tables) and an Access database file. Sources
// are only read: the Access reader cannot write, and FoxPro tables are read
// through the free-table engine's catalogue and files.
//
// The fields of a table: one per source column, in order, named by the
// column's name with Latin letters lower-cased and cut to the 10 bytes a
// free-table column name holds (the title keeps the whole lower-cased
// name); numbers (single, double, currency, decimal, numeric) are as wide
// as their precision plus 1 from a folder and 20 from an Access file, with
// 2 decimals; every other column is 8 wide with none.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace SystemImport {

// Unit_Initialize::SourceKind of the two kinds.
inline constexpr quint8 AccessSource = 0;
inline constexpr quint8 FoxProSource = 6;

// The chooser's file types, in its order.
enum class FileType { SystemFolder = 0, FoxProFolder = 1, AccessFile = 2 };

struct Source {
    quint8 kind = FoxProSource;
    QString folder;     // the folder chosen
    QString path;       // the folder, or the Access file in it
    QString connection; // read only
};

// The source of the folder and, for an Access type, the file chosen in it
// (a name in the folder).
Source MakeSource(FileType type, const QString &folder, const QString &file);

// The source's tables in the store's order, without the Access system
// tables (MSys...). A file of the Access type that is no Access database
// (a metadata store of a system, say) is refused with db::Error.
QStringList SourceTableNames(const Source &source);

struct ImportField {
    QString sourceName; // the column's name in the source
    QString name;       // Field_Name, the column's name in the system
    QString title;
    int width = 8;
    int decimals = 0;
    bool rowKey = false; // named rowid in any case: it gets another name
};
std::vector<ImportField> ImportFields(const Source &source, const QString &table);

// Whether the table can be imported into the system: its name passes the
// table-name checks and is free in the system, its field names (the rowid
// column aside) pass the field-name checks, and the engine can write each
// of its columns. db::Error naming the table and what is at fault.
void CheckImport(const Source &source, const QString &table, const QString &dataConnection,
                 const QString &dbfConnection, int systemNumber);

// The file of a table of a folder source.
QString SourceTableFile(const Source &source, const QString &table);

} // namespace SystemImport
