// Column descriptions of free tables and what the layers above make of them:
// the data-set field kind and the type code that the catalog reports.
//
// A Column describes a user column only; the hidden null-flags column of a
// Visual FoxPro table never appears in a column list.
//
// Kinds, decided once for every caller:
// - C is FixedChar of its width; C with the binary flag (NOCPTRANS) is Bytes.
// - N and F with at most 4 decimals are BCD (an exact decimal of that scale
//   fits the platform's BCD value), with more decimals Float. Their values
//   are doubles either way.
// - M with the binary flag is Blob, and so is W; G is Graphic.
// Type codes follow ADO: C 129 (binary C 128), N 131, F and B 5, I 3, Y 6,
// L 11, D and T 7, M 201, G, W and binary M 205, V 200, Q 204.
#pragma once

#include "platform/db/FieldKind.h"

#include <QString>
#include <vector>

namespace dbf {

struct Column {
    QString name;
    char type = 'C';   // C N F I B Y L D T M G, read also: V Q W P
    int width = 0;     // bytes in the record
    int decimals = 0;
    bool nullable = false;
    bool binary = false;

    bool operator==(const Column &) const = default;
};

db::FieldKind fieldKind(const Column &column);
int adoTypeCode(const Column &column);
// The description a provider hands to a data set: kind, size (the width of
// C), precision and scale (width and decimals of N and F), nullable.
db::FieldDef fieldDef(const Column &column);

// The field holds a block number of the memo file.
inline bool isMemoType(char type) { return type == 'M' || type == 'G' || type == 'W' || type == 'P'; }

// Index of the column named so, without regard to ASCII case; -1 when none.
int findColumn(const std::vector<Column> &columns, const QString &name);

// The columns of a new table, checked: names not empty, at most 10 GBK bytes,
// letters, digits and "_" only and not starting with a digit, unique without
// regard to ASCII case; the types this layer writes, with widths and decimals
// they allow; at most 255 columns. Fixed-width types get their width when it
// is given as 0; G always gets the binary flag.
// Throws db::Error naming the first bad column.
std::vector<Column> checkedNewColumns(std::vector<Column> columns);

} // namespace dbf
