// QuerThrd: the formula-list loader. It reads the formula rows of one table
// from the metadata store on a thread of its own, turns them from number
// form into display form and hands the finished list to the main thread
// through a queued call, where ExpressionListState puts it in place of
// Unit_Initialize::ExpressionList (only while the same system and table are
// still selected, and only when no later load has begun).
//
// A loader frees itself when it ends; nobody waits for it or stops it
// while the program runs, but the program waits for the loaders still
// running before it ends (WaitForRunning), so that no loader reads through
// a connection pool that is being torn down. It
// touches no shared state while it reads: its records are its own until the
// main thread takes them. An error while loading ends it quietly and leaves
// the list as it was (not loaded, so its users load it themselves).
#pragma once

#include "store/Unit_DM.h"

#include <QString>
#include <QStringList>
#include <QThread>

class QuerThrd : public QThread {
    Q_OBJECT

public:
    // Starts a loader for the system and table (main thread). The formula
    // rows are opened once here, so an error of the store reaches the caller.
    static QuerThrd *Create(const QString &dataConnStr, qint32 systemNumber, qint32 tableNumber);

    // Loads the list of the working state's system and table on the calling
    // (main) thread unless it is loaded already; for the users of the list
    // that cannot wait for a loader.
    static void EnsureCurrentList();

    // Waits until every loader that was started has ended (main thread; at
    // the end of the program).
    static void WaitForRunning();

    // The formulas of the table in display form, in ascending ExpressionID,
    // each condition also in the reading the language evaluates; thread-safe (it reads through the calling thread's own connection).
    static Unit_DM::TablesExpression LoadFormulas(const QString &dataConnStr, qint32 systemNumber,
                                                  qint32 tableNumber);
    // Texts of the system in number form, in display form: "{N}" of every
    // table, "N.M" of fields without a field table and "N.M@K" of sub-fields.
    static QStringList CodesToNames(const QString &dataConnStr, qint32 systemNumber, QStringList texts);
    static QString GetTableName(const QString &dataConnStr, qint32 systemNumber, qint32 tableNumber);
    static QString GetFieldName(const QString &dataConnStr, qint32 systemNumber, qint32 tableNumber,
                                qint32 fieldNumber);

protected:
    void run() override;

private:
    QuerThrd(const QString &dataConnStr, qint32 systemNumber, qint32 tableNumber, quint64 ticket);
    ~QuerThrd() override;

    const QString dataConnStr;
    const qint32 systemNumber;
    const qint32 tableNumber;
    const quint64 ticket;
};
