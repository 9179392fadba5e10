// What a connection tells of its tables' columns.
//
// Type codes are the ADO data-type numbers that the program's import and
// design code dispatches on, whichever store lies behind the connection.
#pragma once

#include <QString>

namespace db {

namespace AdoType {
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Currency = 6;
constexpr int Date = 7;
constexpr int Boolean = 11;
constexpr int Variant = 12;
constexpr int UnsignedTinyInt = 17;
constexpr int BigInt = 20;
constexpr int Guid = 72;
constexpr int Numeric = 131;
constexpr int WChar = 130;
constexpr int VarWChar = 202;
constexpr int LongVarWChar = 203;
constexpr int VarBinary = 204;
constexpr int LongVarBinary = 205;
} // namespace AdoType

struct ColumnInfo {
    QString name;
    int type = AdoType::Variant;
    int precision = 0;   // digits of a number
    int scale = 0;       // decimals of a number
    int definedSize = 0; // characters of a text, bytes of a binary
    bool nullable = true;
};

} // namespace db
