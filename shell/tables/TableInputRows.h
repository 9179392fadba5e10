// The input conditions of a data table's fields as the main window applies
// them while a table is shown and edited: its TableInput rows read into
// plain records, one per field.
//
// Promises:
// - Nothing is cached: every call reads the store again, so conditions
//   written a moment ago by the input-condition dialog take effect at once.
// - A null Boolean reads as false, a null number as 0, a null text as
//   empty; ReplaceF reads as -1 when null, so that it is neither 0 nor 1.
// - Fill rules follow the stored rows' own convention: a number left null
//   in a row carries the value the same column had in the row before (0
//   before the first), as the relations cascade reads them too.
#pragma once

#include "shell/relations/Relations.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace TableInputRows {

struct InputRow {
    int FieldNumber = 0;
    // pick list
    bool IsEnum = false;
    bool IsEnumTable = false;
    int EnumTableID = 0;
    int EnumFieldID = 0;
    bool IsENumString = false;
    QString EnumValue;
    bool IsEnumMemoTable = false;
    int ENumMemoTableNumber = 0;
    int EnumMemoTableFieldNumber = 0;
    QString EnumMemoTableCondition;
    // match column
    bool IsMatch = false;
    int MatchTID = 0;
    int MatchRFID = 0;
    int MatchFID = 0;
    int ReplaceF = -1;
    // row lock
    bool DMRecord = false;
    QString DMCondi;
    QString DMValue;
    // range
    bool IsRange = false;
    double MinValue = 0;
    double MaxValue = 0;
    // automatic input
    bool IsAutoInput = false;
    int AISTableID = 0;
    int AISFieldID = 0;
};

// Every row of the table, in the order the store returns them.
std::vector<InputRow> Read(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber);
// The first row of one field of the table, if it has one.
std::optional<InputRow> ReadField(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber,
                                  int fieldNumber);
// The fill rules (rows with IsFill set) of the table, in store order.
std::vector<Relations::FillRule> ReadFillRules(const QString &dataConnection, qint32 systemNumber,
                                               qint32 tableNumber);

} // namespace TableInputRows
