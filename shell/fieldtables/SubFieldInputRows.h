// The input conditions of a field table's sub-fields as its editor applies
// them: the MemoTableInput rows of one owning field read into plain
// records, one per sub-field.
//
// Promises: nothing is cached, every call reads the store again; a null
// Boolean reads as false, a null number as 0, a null text as empty, and a
// null ReplaceF as -1 (neither 0 nor 1).
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace SubFieldInputRows {

struct InputRow {
    int MemoTableFieldNumber = 0;
    bool DenyShow = false;
    // pick list
    bool IsEnum = false;
    bool IsENumString = false;
    QString EnumValue;
    bool IsEnumTable = false;
    int EnumTableID = 0;
    int EnumFieldID = 0;
    bool IsEnumMemoTable = false;
    int ENumMemoTableNumber = 0;
    int EnumMemoTableFieldNumber = 0;
    QString EnumMemoTableCondition;
    // automatic number
    bool IsAutoNo = false;
    bool IsTwoPartNo = false;
    int BeforeAutoNo = 0;
    bool InsertZero = false;
    // range
    bool IsRange = false;
    double MinValue = 0;
    double MaxValue = 0;
    // match column
    bool IsMatch = false;
    int MatchTID = 0;
    int MatchRFID = 0;
    int MatchFID = 0;
    int ReplaceF = -1;
    // fill
    bool IsFill = false;
    bool IsFillOther = false;
    int OtherTableID = 0;
    int FillFieldID = 0;
    int TRelationFieldID = 0;
    int SRelationFieldID = 0;
    int RelationFieldID = 0;
};

// Every row of the owning field of the table, in the order the store returns them.
std::vector<InputRow> Read(const QString &dataConnection, qint32 systemNumber, qint32 tableNumber, int fieldNumber);

} // namespace SubFieldInputRows
