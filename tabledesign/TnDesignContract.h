// What the program and the table designer library TnDesign agree on: the
// one export ShowNewTableWindows and the call record it takes.
//
// The program loads libTnDesign.so for each use, fills a TnDesignCall with
// pointers to its own variables and objects and calls the export, which
// shows the designer modally over the main window. The library keeps
// nothing between calls and never frees what it is handed. A later version
// of the record only adds members at the end and raises the version; a
// library refuses a record whose version it does not know (the export then
// answers false and does nothing).
//
// Both sides are built with the same compiler and Qt, so Qt types and
// objects cross the boundary as they are; errors do not: a failure inside
// the library comes back as the text in `error`, which the program raises
// again as its own error.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;
class QTreeWidget;

namespace db {
class DataSet;
}

inline constexpr quint32 TnDesignContractVersion = 1;

struct TnDesignCall {
    quint32 version = TnDesignContractVersion;
    QWidget *mainWindow = nullptr; // the designer's window is centred over it and modal to it
    qint32 mode = 0;               // 1 to create a table, 0 to change the selected one
    QString *systemPath = nullptr; // the open system's folder
    QString *dataConnection = nullptr;
    QString *dbfConnection = nullptr;
    QString *tableName = nullptr; // the selected data table (mode 0)
    qint32 *systemNumber = nullptr;
    qint32 *tableNumber = nullptr; // the selected data table (mode 0)
    const QStringList *functionNames = nullptr; // every formula function; stays the caller's
    QTreeWidget *directoryTree = nullptr;
    // The grid's data set: closed when creating, showing the selected table
    // when changing it.
    db::DataSet **gridDataSet = nullptr;

    // Filled by the library: the new table's name (empty when none was
    // made), or "modifiedfieldname" when the names of the table's fields
    // changed.
    QString result;
    // Filled by the library when the call failed; empty otherwise.
    QString error;
};

// The export's name and type. It returns false, doing nothing, for a record
// of an unknown version.
inline constexpr char TnDesignExportName[] = "ShowNewTableWindows";
extern "C" {
using ShowNewTableWindowsFunction = bool (*)(TnDesignCall *call);
}
