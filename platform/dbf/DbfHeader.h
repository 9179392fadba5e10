// The header of a table file: reading it into a layout that says where every
// field lies in a record, and writing the header of a new Visual FoxPro table.
//
// Promises of parseHeader: every field of the layout lies inside the record
// (offset >= 1, offset + width <= recordLength), fixed-width types have their
// width, every null or length bit lies inside the null-flags column, and the
// descriptors end with their terminator inside the header. Anything else is
// refused with a db::Error naming the file, so readers may index a record
// buffer with these numbers without further checks.
//
// Null-flag bits are given in field order, to nullable columns and to V and Q
// columns (whose bit says that the field's last byte holds its length), the
// null bit before the length bit when a column has both.
#pragma once

#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/DbfSchema.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace dbf {

struct FieldLayout {
    Column column;
    int offset = 0;     // from the start of the record, whose byte 0 is the deleted flag
    int nullBit = -1;   // bit of the null-flags column that marks the value null
    int lengthBit = -1; // V and Q: set when the field's last byte holds the length
};

enum class MemoFormat { None, Fpt, Dbt };

struct TableLayout {
    quint8 version = format::versionVisualFoxPro;
    int headerLength = 0;
    int recordLength = 0;
    quint8 tableFlags = 0;
    std::vector<FieldLayout> fields; // user columns in file order
    int nullFlagsOffset = 0;         // 0 when the table has no null-flags column
    int nullFlagsWidth = 0;

    bool visualFoxPro() const;
    MemoFormat memoFormat() const;   // None when no field refers to a memo file
    std::vector<Column> columns() const;
};

// Parses the whole header (the headerLength bytes that the prefix announces;
// the caller reads the prefix, then that many bytes).
TableLayout parseHeader(const QByteArray &header, const QString &fileName);
int announcedHeaderLength(const char *prefix);

// The record count of the prefix, refused when the records would run past the
// end of a file of fileSize bytes.
quint32 checkedRecordCount(const TableLayout &layout, const char *prefix, qint64 fileSize,
                           const QString &fileName);

// The layout of a new Visual FoxPro table of checked columns.
TableLayout newLayout(const std::vector<Column> &columns);
QByteArray headerBytes(const TableLayout &layout, quint32 recordCount, const QDate &lastUpdate);

// Sets the last-update date and the record count in a header prefix (bytes 1 to 7).
void stampHeader(char *prefix, quint32 recordCount, const QDate &lastUpdate);
constexpr int stampSize = format::recordCountOffset + 4 - format::lastUpdateOffset;

} // namespace dbf
