// The switch-off columns of the input conditions; see ConditionSwitchOff.h.
#include "store/ConditionSwitchOff.h"

namespace ConditionSwitchOff {

// Names the columns that each part of an input condition resets, and turns such a set into the
// assignments of an update. Each set is a static built on first use and returned by reference, so
// it stays valid for the callers and is shared by them. A caller passes the chosen set to
// Assignments.
const Columns &EnumerationFromTable()
{
    static const Columns columns{{QStringLiteral("IsEnumTable")},
                                 {QStringLiteral("EnumTableID"), QStringLiteral("EnumFieldID")}};
    return columns;
}

const Columns &FillFromOtherTable()
{
    static const Columns columns{{QStringLiteral("IsFillOther")},
                                 {QStringLiteral("OtherTableID"), QStringLiteral("FillFieldID"),
                                  QStringLiteral("SRelationFieldID"), QStringLiteral("TRelationFieldID")}};
    return columns;
}

// No yes/no column belongs to this set, so only Null assignments come out.
const Columns &Match()
{
    static const Columns columns{{},
                                 {QStringLiteral("MatchTID"), QStringLiteral("MatchRFID"), QStringLiteral("MatchFID"),
                                  QStringLiteral("ReplaceF")}};
    return columns;
}

const Columns &AutoInsertSource()
{
    static const Columns columns{{}, {QStringLiteral("AISTableID"), QStringLiteral("AISFieldID")}};
    return columns;
}

// Flags come first, then parameters: the enumeration set gives "[IsEnumTable] = False,
// [EnumTableID] = Null, [EnumFieldID] = Null". There is no comma at either end.
QString Assignments(const Columns &columns)
{
    QStringList parts;
    for (const QString &column : columns.cleared)
        parts << QStringLiteral("[%1] = False").arg(column);
    for (const QString &column : columns.nulled)
        parts << QStringLiteral("[%1] = Null").arg(column);
    return parts.join(QStringLiteral(", "));
}

} // namespace ConditionSwitchOff
