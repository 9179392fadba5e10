// The rights strings' layout; see RightsStrings.h.
#include "store/RightsStrings.h"

namespace {

const QChar granted = QLatin1Char('1');
const QChar denied = QLatin1Char('0');

// One character fills all four strings and the same bool sets the flags, so an entry's flags and
// strings agree from the start.
Unit_DM::TSystemID entryOf(qint32 systemNumber, bool right)
{
    const QChar mark = right ? granted : denied;
    Unit_DM::TSystemID entry;
    entry.SystemNumber = systemNumber;
    entry.HasRight = right;
    entry.OperatTable = QString(RightsStrings::TableLength, mark);
    entry.OperatField = QString(RightsStrings::FieldLength, mark);
    entry.OperatCollect = QString(RightsStrings::CollectLength, mark);
    entry.OperatReport = QString(RightsStrings::ReportLength, mark);
    entry.OperatHTable = entry.OperatHCollect = entry.OperatHReport = right;
    return entry;
}

} // namespace

namespace RightsStrings {

bool HasRight(const QString &rights, int position)
{
    // Position 1 is index 0, and both bounds are tested before at(): in "010" position 2 holds the
    // right, while position 4 is past the end and reads false.
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == granted;
}

void SetRight(QString &rights, int length, int position, bool right)
{
    // Padding comes before the range test, so "01" with length 5 and position 9 becomes "01000"
    // and no right is set. A longer string is not cut.
    if (rights.size() < length)
        rights.append(QString(length - rights.size(), denied));
    if (position >= 1 && position <= length)
        rights[position - 1] = right ? granted : denied;
}

QString NoMenuRights() { return QString(MenuLength, denied); }

QString AllMenuRights() { return QString(MenuLength, granted); }

Unit_DM::TSystemID EmptyEntry(qint32 systemNumber) { return entryOf(systemNumber, false); }

Unit_DM::TSystemID FullEntry(qint32 systemNumber) { return entryOf(systemNumber, true); }

} // namespace RightsStrings
