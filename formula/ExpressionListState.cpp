// See ExpressionListState.h.
#include "formula/ExpressionListState.h"

#include "store/Unit_Initialize.h"

ExpressionListState &ExpressionListState::instance()
{
    static ExpressionListState state;
    return state;
}

quint64 ExpressionListState::beginLoad(qint32 systemNumber, qint32 tableNumber)
{
    // The old list stays in place but no longer counts, even when the same table is loaded again.
    loaded = false;
    loadedSystem = systemNumber;
    loadedTable = tableNumber;
    return ++latestTicket;
}

bool ExpressionListState::publish(quint64 ticket, qint32 systemNumber, qint32 tableNumber,
                                  Unit_DM::TablesExpression list)
{
    // The ticket rules out an older load; the comparison with the current selection also rules out
    // the latest one when the user has moved on without starting another.
    if (ticket != latestTicket || systemNumber != Unit_Initialize::CurSystemNumber ||
        tableNumber != Unit_Initialize::CurTableNumber)
        return false;
    // List and flag are set before the signal, so a directly connected receiver already finds the
    // new list.
    Unit_Initialize::ExpressionList = std::move(list);
    loaded = true;
    emit published(systemNumber, tableNumber);
    return true;
}

bool ExpressionListState::isLoadedFor(qint32 systemNumber, qint32 tableNumber) const
{
    return loaded && loadedSystem == systemNumber && loadedTable == tableNumber;
}
