// Everything a design must pass before the designer writes anything.
//
// For a new table: its name as a table and file name, free in the system
// and in the folder. For every design: at least one field; field names
// that pass the table-creation checks (plain names of at most 10 GBK bytes,
// no repeats, not RowID) and also begin with a letter or a Chinese
// character and are not the key columns of field tables (FieldRowID,
// MRowID) nor another column of the file; a kind for every field; widths
// and decimals that the kind takes, for every field that is new or changes
// its column; titles that the store holds and display widths from 1 to
// 32767. The first failure raises db::Error with its message; nothing is
// read but the names already in use.
#pragma once

namespace tabledesign {

class TableDesign;

void CheckDesign(const TableDesign &design);

} // namespace tabledesign
