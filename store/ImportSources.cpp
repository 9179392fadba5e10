// Import sources, the fields their tables become and the checks before an
// import; see ImportSources.h.
#include "store/ImportSources.h"

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/db/access/AccessFile.h"
#include "platform/dbf/FreeTableFolder.h"
#include "platform/dbf/WritableCopy.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Gbk.h"
#include "store/ADOBatchMove.h"
#include "store/TIM.h"
#include "store/TableNames.h"

#include <QDir>

namespace SystemImport {
namespace {

// ADO's decimal, which no reader of ours reports but the width rule names.
constexpr int adoDecimal = 14;
// A free table holds at most 255 columns, and RowID is one of them.
constexpr int maximumFields = 254;

// Picks the columns whose width ImportFields works out. Whole-number types are not in the list, so
// such a column keeps ImportField's defaults of width 8 and 0 decimals.
bool isNumber(int type)
{
    using namespace db::AdoType;
    return type == Single || type == Double || type == Currency || type == adoDecimal || type == Numeric;
}

// Builds the error and leaves the throw to the caller. The two-argument arg() fills %1 and %2 in
// one pass, so a table name that itself contains "%2" stays as it is.
db::Error refusal(const QString &table, const QString &why)
{
    return db::Error(QStringLiteral("不能导入数据表“%1”：%2").arg(table, why));
}

// The engine must be able to add RowID to the copied file, which rewrites it
// with every column it has.
void checkFolderColumns(const Source &source, const QString &table)
{
    std::vector<dbf::Column> columns;
    for (const dbf::Column &column : dbf::writableColumns(SourceTableFile(source, table))) {
        // A rowid column of the source, in any case, is left out because the RowID appended below
        // takes its place; keeping both would test a table with that name twice.
        if (!text::equalsIgnoringAsciiCase(column.name, QStringLiteral("rowid")))
            columns.push_back(column);
    }
    columns.push_back({QStringLiteral("RowID"), 'I', 4, 0, true, false});
    // Nothing is taken from this call: the table is turned down only if it throws, and CheckImport
    // adds the table's name to a db::Error.
    dbf::checkedNewColumns(columns);
}

// Asks the batch copier's own type mapping about each field, so a table passes only if the copier
// has a FoxPro type for all of them. An empty type means there is none, and the first such field
// ends the check. A rowid column is tested here like the others.
void checkAccessColumns(const Source &source, const QString &table)
{
    db::Table rows(source.connection);
    rows.setTableName(table);
    rows.open();
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const db::Field &field = rows.field(i);
        if (TADOBatchMove::FieldTypeToSql(batFoxpro, field.kind(), field.size()).isEmpty())
            throw db::Error(QStringLiteral("字段“%1”的类型不能写入自由表。").arg(field.name()));
    }
}

} // namespace

// Both folder types give the same FoxProSource, and the file argument is used only for an Access
// type. The kind set here decides how path is to be read later: a file for Access, the folder
// itself otherwise.
Source MakeSource(FileType type, const QString &folder, const QString &file)
{
    Source source;
    source.folder = folder;
    if (type == FileType::AccessFile) {
        source.kind = AccessSource;
        source.path = QDir(folder).filePath(file);
        // The path is quoted because a folder or file name may hold a semicolon, which would
        // otherwise end the Data Source value early.
        source.connection = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
            + db::ConnectionString::quoteValue(source.path) + QStringLiteral(";Mode=Read;Persist Security Info=False");
    } else {
        source.kind = FoxProSource;
        source.path = folder;
        source.connection = TIM().BuildVfpConnectionString(folder);
    }
    return source;
}

QStringList SourceTableNames(const Source &source)
{
    // Any other file would be opened as a metadata store of ours, which is
    // not only read.
    if (source.kind == AccessSource && !db::access::hasAccessSignature(source.path))
        throw db::Error(QStringLiteral("“%1”不是Access数据库文件。").arg(source.path));
    QStringList names;
    for (const QString &name : db::Connection(source.connection).tables()) {
        // The prefix is tested for Access sources alone, so a free table that happens to be called
        // msysdata is still offered.
        if (source.kind != AccessSource || !name.startsWith(QStringLiteral("MSys"), Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

std::vector<ImportField> ImportFields(const Source &source, const QString &table)
{
    std::vector<ImportField> fields;
    for (const db::ColumnInfo &column : db::Connection(source.connection).columns(table)) {
        ImportField field;
        field.sourceName = column.name;
        // Lower-casing comes first because both the cut name and the rowid test below work on the
        // title: "RowID" and "ROWID" both become "rowid" and set rowKey.
        field.title = text::asciiLower(column.name);
        // The limit counts bytes, not characters: "Customer_Address" becomes "customer_a", while a
        // Chinese character takes two bytes in GBK, so five of them fill the name. Long names that
        // share their first 10 bytes come out equal here.
        field.name = text::byteCopy(field.title, 1, tablenames::maximumFieldNameBytes);
        field.rowKey = field.title == QStringLiteral("rowid");
        if (isNumber(column.type)) {
            // A folder column of precision 8 becomes 9 wide; the precision of an Access column is
            // not looked at.
            field.width = source.kind == AccessSource ? 20 : column.precision + 1;
            field.decimals = 2;
        }
        fields.push_back(field);
    }
    return fields;
}

void CheckImport(const Source &source, const QString &table, const QString &dataConnection,
                 const QString &dbfConnection, int systemNumber)
{
    // The name checks come before the source is opened, so a bad or taken name is refused without
    // reading any columns. Whatever db::Error is thrown inside, including one from opening the
    // source, leaves with the table's name in front; other exceptions pass unchanged.
    try {
        tablenames::CheckTableName(table);
        tablenames::CheckTableNameIsFree(dataConnection, dbfConnection, systemNumber, table);
        QStringList names;
        const std::vector<ImportField> fields = ImportFields(source, table);
        for (const ImportField &field : fields) {
            // The rowid column does not count towards the limit: 255 source columns pass the count
            // when one of them is rowid and are refused when none is.
            if (!field.rowKey)
                names << field.name;
        }
        if (names.size() > maximumFields)
            throw db::Error(QStringLiteral("一个数据表最多有%1个字段。").arg(maximumFields));
        tablenames::CheckFieldNames(names);
        if (source.kind == AccessSource)
            checkAccessColumns(source, table);
        else
            checkFolderColumns(source, table);
    } catch (const db::Error &error) {
        throw refusal(table, error.message());
    }
}

// Only meaningful for a FoxProSource, whose path is a folder; for an AccessSource the path is the
// database file. CheckImport tests the kind before it gets here.
QString SourceTableFile(const Source &source, const QString &table)
{
    return dbf::existingTablePath(source.path, table);
}

} // namespace SystemImport
