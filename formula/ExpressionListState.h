// Whose formulas Unit_Initialize::ExpressionList holds right now.
//
// The list is filled in the background by the formula-list loader
// (unit_QuerThrd.h) and, until the loader has handed its list over, holds
// empty records. Whatever works on the list (the real-time calculation, the
// formula manager, the calculation commands) first asks isLoadedFor() for
// the system and table it works on, and loads the list itself when it is
// not, so it never calculates with, or saves over, a list that is still
// loading.
//
// Promises:
// - A list is put in place only by publish(), on the main thread, and only
//   for the latest load begun and while that load's system and table are
//   still Unit_Initialize::CurSystemNumber and CurTableNumber; an older
//   load that finishes later is dropped.
// - Between beginLoad() and its publish() the list counts as not loaded.
// Main thread only.
#pragma once

#include "store/Unit_DM.h"

#include <QObject>
#include <QtGlobal>

class ExpressionListState : public QObject {
    Q_OBJECT

public:
    static ExpressionListState &instance();

    // A load of the formulas of the system and table begins; the ticket
    // names it when its list is published.
    quint64 beginLoad(qint32 systemNumber, qint32 tableNumber);
    // Puts the finished list in place of Unit_Initialize::ExpressionList
    // when the ticket is still the latest and the system and table are still
    // selected; true when it did.
    bool publish(quint64 ticket, qint32 systemNumber, qint32 tableNumber, Unit_DM::TablesExpression list);
    // Whether the list holds the complete formulas of the system and table.
    bool isLoadedFor(qint32 systemNumber, qint32 tableNumber) const;

signals:
    // After publish() has put a list in place.
    void published(qint32 systemNumber, qint32 tableNumber);

private:
    ExpressionListState() = default;

    quint64 latestTicket = 0;
    bool loaded = false;
    qint32 loadedSystem = 0;
    qint32 loadedTable = 0;
};
