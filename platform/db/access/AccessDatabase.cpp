// Reading Access files through libmdb; see AccessDatabase.h.
#include "platform/db/access/AccessDatabase.h"

#include "platform/db/Error.h"
#include "platform/db/FileLookup.h"
#include "platform/db/jet/JetColumnType.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <mdbtools.h>

#include <cmath>
#include <cstring>
#include <string>

namespace db::access {
namespace {

// Turns the tables of a Jet or ACE file into column descriptions and result sets. The constructor
// checks the header, opens the file, replaces libmdb's character converters and reads the
// catalogue, in that order. Later calls find a table by name and read its definition; rows() then
// walks the data pages while a RowReader converts the cells. The libmdb handle and its page buffer
// are shared by all these steps, so a row has to be converted before the next one is fetched.
// Inconsistencies found on the way end in damaged().
constexpr int jet3PageSize = 2048;
constexpr int jetPageSize = 4096;
constexpr int versionOffset = 0x14;
constexpr int highestVersion = MDB_VER_ACCDB_2019;
constexpr int catalogPage = 2; // the system table of objects; a file ends after it
// A row's start carries flags above its low 13 bits; 0x4123, for example, means offset 0x0123 on
// the page.
constexpr unsigned rowOffsetMask = 0x1fff;
constexpr qint64 millisecondsPerDay = 86400000;
constexpr qint64 rowsPerPage = 256; // a row's place on its page is one byte

[[noreturn]] void damaged(const QString &path)
{
    throw Error(QStringLiteral("Access 数据库“%1”已损坏，无法读取。").arg(path));
}

// The page size the header announces, 0 when the header is no Jet header.
int pageSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(versionOffset + 1);
    // The version byte has index 0x14, so at least 21 bytes must have arrived before it is read.
    if (head.size() <= versionOffset)
        return 0;
    const int version = static_cast<unsigned char>(head[versionOffset]);
    if (version > highestVersion)
        return 0;
    const int size = version == MDB_VER_JET3 ? jet3PageSize : jetPageSize;
    // The catalogue page must lie wholly inside the file: with 4096-byte pages a file of 8192
    // bytes is refused and one of 12288 passes, while 12300 is no whole number of pages.
    return file.size() % size == 0 && file.size() > qint64(catalogPage) * size ? size : 0;
}

// libmdb decodes with the character sets its environment names; these are
// the file's own.
bool useFileCharset(MdbHandle *mdb)
{
    QByteArray source = "UTF-16LE";
    if (IS_JET3(mdb))
        source = mdb->f->code_page ? "CP" + QByteArray::number(mdb->f->code_page) : "GBK";
    iconv_t in = iconv_open("UTF-8", source.constData());
    if (in == iconv_t(-1) && IS_JET3(mdb)) {
        source = "GBK"; // a code page this system's iconv does not know
        in = iconv_open("UTF-8", source.constData());
    }
    iconv_t out = iconv_open(source.constData(), "UTF-8");
    // iconv_open() reports failure as -1, not as null.
    if (in == iconv_t(-1) || out == iconv_t(-1))
        return false;
    // The converters in the handle are closed before their slots are overwritten, and not until
    // both new ones exist.
    mdb_iconv_close(mdb);
    mdb->iconv_in = in;
    mdb->iconv_out = out;
    return true;
}

// Frees a table definition through libmdb when its pointer goes out of scope, so the paths that
// throw release it too.
struct TableCloser {
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using TablePointer = std::unique_ptr<MdbTableDef, TableCloser>;

// How the metadata store names the same Jet type, so both describe it alike.
QByteArray declarationOf(const MdbHandle *mdb, const MdbColumn *column)
{
    switch (column->col_type) {
    case MDB_BOOL: return "bit";
    case MDB_BYTE: return "byte";
    case MDB_INT: return "short";
    case MDB_LONGINT: return column->is_long_auto ? "counter" : "integer";
    case MDB_MONEY: return "currency";
    case MDB_FLOAT: return "real";
    case MDB_DOUBLE: return "double";
    case MDB_DATETIME: return "datetime";
    case MDB_BINARY: return "binary(" + QByteArray::number(column->col_size) + ")";
    case MDB_TEXT: // Jet 4 counts the bytes of UTF-16, Jet 3 those of its code page
        // A column size of 100 gives varchar(50) in Jet 4 and varchar(100) in Jet 3.
        return "varchar(" + QByteArray::number(IS_JET3(mdb) ? column->col_size : column->col_size / 2) + ")";
    case MDB_OLE: return "longbinary";
    case MDB_MEMO: return "memo";
    case MDB_REPID: return "guid";
    case MDB_NUMERIC:
        return "decimal(" + QByteArray::number(column->col_prec) + "," + QByteArray::number(column->col_scale) + ")";
    // A type not listed above gets an empty declaration; RowReader::value() answers null for the
    // cells of such a column.
    default: return {};
    }
}

// columns() and rows() both take their types from here, so the two describe a column alike. Narrow
// strings become wide ones, as textOf() delivers the cells as QString.
jet::ColumnType typeOf(const MdbHandle *mdb, const MdbColumn *column)
{
    jet::ColumnType type = jet::columnType(declarationOf(mdb, column));
    if (type.kind == FieldKind::String)
        type.kind = FieldKind::WideString;
    return type;
}

// Jet never stores a null Boolean; other columns are required when their
// Required property says so.
bool nullable(const MdbColumn *column)
{
    if (column->col_type == MDB_BOOL)
        return false;
    const char *required = mdb_col_get_prop(column, "Required");
    // A column without the property, or with any text other than "yes", counts as nullable.
    return !(required && std::strcmp(required, "yes") == 0);
}

QString textOf(MdbHandle *mdb, const char *bytes, size_t size)
{
    // An empty text stays distinct from null, which value() has already decided by the field's
    // null bit.
    if (size == 0)
        return QStringLiteral("");
    // UTF-8 needs at most 3 bytes for each byte of either stored form.
    std::string out(size * 3 + 4, '\0');
    // For 10 stored bytes the buffer has 34, of which libmdb is offered 33. The returned count
    // sets the length of the text, not a terminator.
    const int written = mdb_unicode2ascii(mdb, bytes, size, out.data(), out.size() - 1);
    return QString::fromUtf8(out.data(), written);
}

// Days since 1899-12-30; the fraction is the time of day, for dates before
// that day too (-1.25 is 1899-12-29 06:00).
QDateTime momentOf(double days)
{
    // Truncation goes toward zero, as the format needs: rounding down would split -1.25 into -2
    // and 0.75 and give 1899-12-28 18:00.
    const double whole = std::trunc(days);
    qint64 milliseconds = std::llround(std::fabs(days - whole) * millisecondsPerDay);
    QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    // Rounding can fill the whole day: a fraction of 0.9999999999 comes to 86400000 milliseconds,
    // which is no valid time of day, so it becomes midnight of the following day.
    if (milliseconds == millisecondsPerDay) {
        milliseconds = 0;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(milliseconds)));
}

// Converts single cells out of the page that libmdb holds in its buffer. The handle and the path
// are borrowed, so both must outlive the reader. The file size serves as an upper bound for the
// length of memo and OLE values.
class RowReader {
public:
    RowReader(MdbHandle *mdb, const QString &path, qint64 fileSize) : mdb(mdb), path(path), fileSize(fileSize) {}

    // Field offsets count from the start of the page. They are checked against the page before any
    // byte is read, and numbers are widened to qint64 or double, the number types a Value may
    // hold.
    Value value(const MdbColumn *column, const MdbField &field) const
    {
        if (column->col_type == MDB_BOOL)
            return Value(!field.is_null); // the null bit is the value
        if (field.is_null)
            return {};
        const int pageSize = int(mdb->fmt->pg_size);
        // A field of 10 bytes at offset 4090 would end at 4100, so a 4096-byte page cannot contain
        // it.
        if (field.start < 0 || field.siz < 0 || field.start + field.siz > pageSize)
            damaged(path);
        const char *bytes = reinterpret_cast<const char *>(mdb->pg_buf) + field.start;
        // A field shorter than its type would let the fixed-width reads below run into bytes that
        // are not its own.
        const auto fixed = [&](int size) {
            if (field.siz < size)
                damaged(path);
        };
        switch (column->col_type) {
        case MDB_BYTE: fixed(1); return Value(qint64(static_cast<unsigned char>(bytes[0])));
        case MDB_INT: fixed(2); return Value(qint64(qFromLittleEndian<qint16>(bytes)));
        case MDB_LONGINT: fixed(4); return Value(qint64(qFromLittleEndian<qint32>(bytes)));
        // Money is stored as a whole number of ten-thousandths: 12500 becomes 1.25.
        case MDB_MONEY: fixed(8); return Value(double(qFromLittleEndian<qint64>(bytes)) / 10000.0);
        case MDB_FLOAT: fixed(4); return Value(double(qFromLittleEndian<float>(bytes)));
        case MDB_DOUBLE: fixed(8); return Value(qFromLittleEndian<double>(bytes));
        case MDB_DATETIME: {
            fixed(8);
            const double days = qFromLittleEndian<double>(bytes);
            // The conversion to qint64 in momentOf() is undefined for NaN, infinity and numbers
            // beyond its range, so such values are stopped here.
            if (!std::isfinite(days) || std::fabs(days) > 1e8)
                damaged(path);
            return Value(momentOf(days));
        }
        case MDB_NUMERIC: {
            fixed(17);
            char *text = mdb_numeric_to_string(mdb, field.start, column->col_scale, column->col_prec);
            const double number = QByteArray(text).toDouble();
            g_free(text);
            return Value(number);
        }
        case MDB_REPID: {
            fixed(16);
            char *text = mdb_uuid_to_string(mdb->pg_buf, field.start);
            const QString guid = QString::fromLatin1(text);
            g_free(text);
            return Value(guid);
        }
        case MDB_BINARY: return Value(QByteArray(bytes, field.siz));
        case MDB_TEXT: return Value(textOf(mdb, bytes, size_t(field.siz)));
        case MDB_MEMO: {
            // The bytes are joined before decoding, because a chain of rows may split a character
            // between two of them.
            const QByteArray stored = longValue(bytes, field.siz);
            return Value(textOf(mdb, stored.constData(), size_t(stored.size())));
        }
        case MDB_OLE: return Value(longValue(bytes, field.siz));
        default: return {};
        }
    }

private:
    // A memo or OLE value: inline after its 12-byte head, or in rows of
    // other pages (one row, or a chain whose rows begin with the next one).
    QByteArray longValue(const char *head, int size) const
    {
        if (size < MDB_MEMO_OVERHEAD)
            damaged(path);
        const quint32 word = qFromLittleEndian<quint32>(head);
        // The low 30 bits hold the length and the top two say where the value lies: bit 31 inline,
        // bit 30 in one other row, neither in a chain. So 0x40000200 means 512 bytes in one row.
        const qint64 length = word & 0x3fffffff;
        if (length > fileSize) // a damaged head; chains could then run on for long
            damaged(path);
        if (word & 0x80000000u)
            return QByteArray(head + MDB_MEMO_OVERHEAD, size - MDB_MEMO_OVERHEAD);
        quint32 next = qFromLittleEndian<quint32>(head + 4);
        if (word & 0x40000000u)
            return chunk(next).left(length);
        // A chain's length has to fit in 24 bits; a word of 0x01000000 is refused.
        if (word & 0xff000000u)
            damaged(path);
        QByteArray value;
        while (next) {
            const QByteArray part = chunk(next);
            // A row must bring at least one byte beyond its 4-byte link, so the value grows on
            // every turn and a chain that loops soon exceeds the length. With 8 of 10 bytes
            // collected, a row of 7 would make 11 and is refused.
            if (part.size() <= 4 || value.size() + part.size() - 4 > length)
                damaged(path);
            next = qFromLittleEndian<quint32>(part.constData());
            value += part.mid(4);
        }
        // The loop stops a chain that is too long; this catches one that ends too early.
        if (value.size() != length)
            damaged(path);
        return value;
    }

    // Fetches one row of another page for longValue(); the low byte of pageRow is the row, the
    // rest the page. The result is a copy, since the page lies in a buffer of libmdb that a later
    // lookup may overwrite.
    QByteArray chunk(quint32 pageRow) const
    {
        void *page = nullptr;
        int start = 0;
        size_t size = 0;
        if (mdb_find_pg_row(mdb, int(pageRow), &page, &start, &size) != 0 || !page)
            damaged(path);
        // The start may still carry its flag bits, which would spoil the bounds check.
        const qint64 offset = start & rowOffsetMask;
        if (size == 0 || offset + qint64(size) > qint64(mdb->fmt->pg_size))
            damaged(path);
        return QByteArray(static_cast<const char *>(page) + offset, qsizetype(size));
    }

    MdbHandle *mdb;
    const QString &path;
    qint64 fileSize;
};

} // namespace

// Owns the libmdb handle. The entries belong to that handle's catalogue and are not freed
// separately. When the constructor of AccessDatabase throws, this destructor still runs, possibly
// with mdb still null.
struct AccessDatabase::Handle {
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
    QString path;
    MdbHandle *mdb = nullptr;
    std::vector<MdbCatalogEntry *> entries; // parallel to names
};

AccessDatabase::AccessDatabase(const QString &file) : handle(std::make_unique<Handle>())
{
    handle->path = existingFileIgnoringCase(file);
    if (handle->path.isEmpty())
        throw Error(QStringLiteral("无法打开数据库“%1”：文件不存在。").arg(file));
    const QString &path = handle->path;
    if (pageSize(path) == 0)
        damaged(path);
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    // The converters have to be in place before the catalogue is read, because the object names
    // are decoded during that read.
    if (!handle->mdb || !useFileCharset(handle->mdb))
        damaged(path);
    if (!mdb_read_catalog(handle->mdb, MDB_TABLE))
        damaged(path);
    for (unsigned index = 0; index < handle->mdb->num_catalog; ++index) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(handle->mdb->catalog, index));
        const QString name = QString::fromUtf8(entry->object_name);
        // Names beginning with MSys are dropped even where libmdb counts the entry as a user
        // table.
        if (!mdb_is_user_table(entry) || name.startsWith(QStringLiteral("MSys"), Qt::CaseInsensitive))
            continue;
        // Both lists grow together, after the filter; openTable() uses an index into one to reach
        // into the other.
        names.append(name);
        handle->entries.push_back(entry);
    }
}

// Defined here because unique_ptr needs the complete Handle to delete it.
AccessDatabase::~AccessDatabase() = default;

namespace {

// Reads the definition afresh for columns() and rows(), and the caller owns it. The first name
// that matches wins; a table that is listed but cannot be read counts as damage, not as missing.
TablePointer openTable(const QString &path, const QStringList &names, const std::vector<MdbCatalogEntry *> &entries,
                       const QString &name)
{
    for (qsizetype index = 0; index < names.size(); ++index) {
        if (names[index].compare(name, Qt::CaseInsensitive) != 0)
            continue;
        TablePointer table(mdb_read_table(entries[size_t(index)]));
        // rows() splits rows into an array of MDB_MAX_COLS fields, so a definition with more
        // columns must not get past this point.
        if (!table || !mdb_read_columns(table.get()) || table->num_cols > MDB_MAX_COLS)
            damaged(path);
        return table;
    }
    throw Error(QStringLiteral("表“%1”不存在。").arg(name));
}

// The column belongs to the table definition and must not be used after that is freed.
const MdbColumn *columnAt(const MdbTableDef *table, unsigned index)
{
    return static_cast<const MdbColumn *>(g_ptr_array_index(table->columns, index));
}

} // namespace

std::vector<ColumnInfo> AccessDatabase::columns(const QString &table)
{
    const TablePointer opened = openTable(handle->path, names, handle->entries, table);
    std::vector<ColumnInfo> result;
    for (unsigned index = 0; index < opened->num_cols; ++index) {
        const MdbColumn *column = columnAt(opened.get(), index);
        const jet::ColumnType type = typeOf(handle->mdb, column);
        result.push_back({QString::fromUtf8(column->name), type.adoType, type.precision, type.scale, type.size,
                          nullable(column)});
    }
    return result;
}

// Collects the whole table before returning, so an error midway leaves the caller with no partial
// result.
ResultSet AccessDatabase::rows(const QString &table)
{
    MdbHandle *mdb = handle->mdb;
    const TablePointer opened = openTable(handle->path, names, handle->entries, table);
    MdbTableDef *definition = opened.get();
    ResultSet result;
    for (unsigned index = 0; index < definition->num_cols; ++index) {
        const MdbColumn *column = columnAt(definition, index);
        const jet::ColumnType type = typeOf(mdb, column);
        result.fields.push_back(
            {QString::fromUtf8(column->name), type.kind, type.size, type.precision, type.scale, nullable(column), false});
    }
    const qint64 fileSize = QFileInfo(handle->path).size();
    const RowReader reader(mdb, handle->path, fileSize);
    // A damaged count or page chain must not make libmdb run on: the count
    // is bounded by the pages, and no data page is read twice.
    if (qint64(definition->num_rows) > fileSize / mdb->fmt->pg_size * rowsPerPage)
        damaged(handle->path);
    QSet<guint32> pages;
    // Page 0 is the file's header and holds no rows, so it can stand for "no page yet".
    guint32 page = 0;
    MdbField fields[MDB_MAX_COLS];
    mdb_rewind_table(definition);
    while (mdb_fetch_row(definition)) {
        // Tested before the row is added: a table that announces 3 rows fails on the fourth.
        if (result.rows.size() >= definition->num_rows)
            damaged(handle->path);
        // The set is consulted when the page changes, not for every row; a page met a second time
        // means the chain loops.
        if (definition->cur_phys_pg != page) {
            page = definition->cur_phys_pg;
            if (pages.contains(page))
                damaged(handle->path);
            pages.insert(page);
        }
        int start = 0;
        size_t size = 0;
        // mdb_fetch_row() has already stepped past the row it found, hence the minus one.
        if (mdb_find_row(mdb, int(definition->cur_row) - 1, &start, &size) != 0)
            damaged(handle->path);
        // The fields refer to places in the page buffer, so their values are read before the next
        // fetch replaces the page.
        const int count = mdb_crack_row(definition, int(start & rowOffsetMask), size, fields);
        if (count < int(definition->num_cols))
            damaged(handle->path);
        std::vector<Value> row(definition->num_cols);
        for (int index = 0; index < count; ++index) {
            // As an unsigned number a negative column becomes very large, so one comparison covers
            // both ends of the range.
            const unsigned position = unsigned(fields[index].colnum);
            if (position >= definition->num_cols)
                damaged(handle->path);
            row[position] = reader.value(columnAt(definition, position), fields[index]);
        }
        result.rows.push_back(std::move(row));
    }
    // Too many rows fail inside the loop; this catches a page chain that ends early.
    if (result.rows.size() != definition->num_rows)
        damaged(handle->path);
    return result;
}

} // namespace db::access
