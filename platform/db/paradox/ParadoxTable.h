// Reading one Paradox table file (.db, Paradox 3 to 7) as rows, its memos
// and other large values from the memo file beside it (ParadoxMemo.h).
//
// Promises:
// - The header is checked whole before a record is read: the file kind (a
//   data file, indexed or not), the version, the block size, the field
//   descriptions and names, and that the fields fill the record exactly.
//   The records are read block by block along the file's chain, each block
//   inside the file and visited once, and their count must be the one the
//   header gives. Whatever fails raises db::Error naming the file; nothing
//   reads outside the file.
// - An encrypted table, or one with a field kind that cannot be read
//   (BCD numbers), is refused with db::Error.
// - Texts, names and memos are decoded in the table's code page (GBK when
//   the header names none).
// - Kinds: alpha String (size in bytes), short SmallInt, long Integer,
//   autoincrement AutoInc, number Float, money Currency, date Date, time
//   Time, timestamp DateTime, logical Boolean, memo and formatted memo
//   Memo, binary and OLE Blob, graphic Graphic, bytes Bytes. An empty value
//   is null.
#pragma once

#include "platform/db/ResultSet.h"

#include <QString>
#include <vector>

namespace db::paradox {

std::vector<FieldDef> readFields(const QString &path);
// Every record, in the order of the file's block chain; read-only.
ResultSet readTable(const QString &path);

} // namespace db::paradox
