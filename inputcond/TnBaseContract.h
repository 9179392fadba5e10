// What the program and the input-condition library TnBase agree on: the
// two exports and the call record they take.
//
// The program loads libTnBase.so for each command, fills a TnBaseCall with
// pointers to its own variables and objects and calls one export, which
// shows its dialog modally over the main window and returns when the dialog
// closes. The library copies the strings and numbers it is handed, reads
// the lists and data sets only while the call runs, never writes into the
// caller's variables and keeps nothing once it returns. A later version of
// the record only adds members at the end and raises the version; a library
// refuses a record whose version it does not know (the export then answers
// false and does nothing).
//
// Both sides are built with the same compiler and Qt, so Qt types and
// objects cross the boundary as they are; errors do not: a failure inside
// the library that ends the call comes back as the text in `error`.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace db {
class DataSet;
}

inline constexpr quint32 TnBaseContractVersion = 1;

struct TnBaseCall {
    quint32 version = TnBaseContractVersion;
    QWidget *mainWindow = nullptr; // the dialog is modal over it
    const QString *systemPath = nullptr;
    const QString *dataConnection = nullptr;
    const QString *dbfConnection = nullptr;
    const QString *tableName = nullptr; // the selected data table
    const qint32 *systemNumber = nullptr;
    const qint32 *tableNumber = nullptr;
    // The field-table column whose field table is edited (the field-table
    // export only).
    const qint32 *fieldNumber = nullptr;
    const QStringList *functionNames = nullptr; // every formula function
    const QStringList *tableList = nullptr;     // the open system's data tables
    db::DataSet *const *tableData = nullptr;     // the grid's data set of the selected table
    db::DataSet *const *fieldTableData = nullptr; // the field table's rows (the field-table export only)

    // Filled by the library: the dialog's modal result, which is always
    // the one that means cancel (2).
    qint32 modalResult = 0;
    // Filled by the library when the call failed; empty otherwise.
    QString error;
};

// The exports' names and type. They return false, doing nothing, for a
// record of an unknown version.
inline constexpr char TnBaseTableExportName[] = "ShowInputConditionWindows";
inline constexpr char TnBaseFieldTableExportName[] = "ShowMemoTableInputConditionWindows";
extern "C" {
using ShowInputConditionFunction = bool (*)(TnBaseCall *call);
}
