// The sources of a data import; see ImportSource.h.
#include "store/ImportSource.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/text/AsciiCase.h"

#include <QFileInfo>

namespace ImportSource {
namespace {

// Describes the outside files an import can read and how to connect to each. The table of file
// types drives both the dialog's filter and the recognition by extension, so a new type there
// reaches both. The kind found then selects the connection text, the way tables are listed and the
// unit of text sizes, which stagingType needs to choose a column type.
struct FileType {
    Kind kind;
    const char *caption;
    const char *extension;
};

constexpr FileType fileTypes[] = {
    {Access, "Access File", "mdb"},
    {FoxPro, "Foxpro file", "dbf"},
    {Excel, "Excel File", "xls"},
    {Paradox, "Paradox file", "db"},
};

// A FoxPro character column holds at most this many bytes.
constexpr int characterColumnBytes = 254;

QString quoted(const QString &value) { return db::ConnectionString::quoteValue(value); }

QString accessText(const QString &file, const QString &userName, const QString &password)
{
    const QString start = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;");
    const QString rest = QStringLiteral("Data Source=") + quoted(file)
        + QStringLiteral(";Mode=Share Deny None;Jet OLEDB:Database Password=") + quoted(password)
        + QStringLiteral(";Jet OLEDB:SFP=False");
    // Blank means empty after trimming, but the value itself goes in untrimmed. A user name
    // selects the first form even with a blank password, a password alone gives the same text
    // without User ID, and with neither the ReadWrite form is used.
    if (!userName.trimmed().isEmpty())
        return start + QStringLiteral("User ID=") + quoted(userName) + u';' + rest;
    if (!password.trimmed().isEmpty())
        return start + rest;
    return start + QStringLiteral("Data Source=") + quoted(file)
        + QStringLiteral(";Mode=ReadWrite;Persist Security Info=False");
}

} // namespace

QString fileFilter()
{
    QStringList types;
    // Qt separates filters with two semicolons, so the text begins "Access File(*.mdb);;Foxpro
    // file(*.dbf)".
    for (const FileType &type : fileTypes)
        types << QStringLiteral("%1(*.%2)").arg(QLatin1String(type.caption), QLatin1String(type.extension));
    return types.join(QStringLiteral(";;"));
}

std::optional<Kind> kindOfFile(const QString &path)
{
    // Only the part after the last dot counts: "stock.old.MDB" gives "mdb" and is read as Access.
    const QString extension = text::asciiLower(QFileInfo(path).suffix());
    for (const FileType &type : fileTypes)
        if (extension == QLatin1String(type.extension))
            return type.kind;
    return std::nullopt;
}

QString connectionText(Kind kind, const QString &file, const QString &userName, const QString &password)
{
    // FoxPro and Paradox connect to the folder, in which each file is a table; Access and Excel
    // connect to the file itself.
    const QString folder = QFileInfo(file).absolutePath();
    switch (kind) {
    case Access: return accessText(file, userName, password);
    case FoxPro:
        return QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + quoted(folder)
            + QStringLiteral(";Password=\"\";Collating Sequence=MACHINE");
    case Excel:
        return QStringLiteral("Driver={Microsoft Excel Driver (*.xls)};DriverID=790;Dbq=") + quoted(file) + u';';
    case Paradox:
        return QStringLiteral("Driver={Microsoft Paradox Driver (*.db)};DriverID=538;Fil=Paradox 5.X;DefaultDir=")
            + quoted(folder) + QStringLiteral(";Dbq=") + quoted(folder) + QStringLiteral(";CollatingSequence=ASCII;");
    }
    return {};
}

QStringList sourceTables(Kind kind, const QString &connection, const QString &file)
{
    if (kind == Access || kind == Excel)
        return db::Connection(connection).tables();
    // No connection is opened for these kinds. Only the last extension is removed, so
    // "sales.north.dbf" gives "sales.north".
    return {QFileInfo(file).completeBaseName()};
}

bool sizesInCharacters(Kind kind) { return kind == Access || kind == Excel; }

QString stagingType(db::FieldKind kind, int size, bool sizeInCharacters)
{
    using db::FieldKind;
    switch (kind) {
    case FieldKind::String:
    case FieldKind::FixedChar:
    case FieldKind::WideString: {
        // With sizes in characters, 127 gives 254 bytes and still fits as Char(254), while 128
        // gives 256 and becomes a memo.
        const int bytes = sizeInCharacters ? 2 * size : size;
        if (bytes > characterColumnBytes)
            return QStringLiteral(" Memo");
        // A source that reports size 0 gets Char(1), as a column needs a width of at least one.
        return QStringLiteral(" Char(%1)").arg(qMax(bytes, 1));
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::Word:
    case FieldKind::AutoInc: return QStringLiteral(" integer");
    case FieldKind::Boolean: return QStringLiteral(" logical");
    case FieldKind::Float: return QStringLiteral(" Float");
    case FieldKind::Currency:
    case FieldKind::BCD: return QStringLiteral(" Numeric(14,2)");
    case FieldKind::Date: return QStringLiteral(" Date");
    case FieldKind::DateTime: return QStringLiteral(" DateTime");
    case FieldKind::Memo: return QStringLiteral(" Memo");
    case FieldKind::Graphic: return QStringLiteral(" General");
    // The empty text tells the caller that the kind cannot be staged, so it must be tested before
    // it is put into a create statement.
    default: return {};
    }
}

} // namespace ImportSource
