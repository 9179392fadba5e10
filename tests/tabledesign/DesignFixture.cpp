// Readings of a system for the designer's tests; see DesignFixture.h.
#include "DesignFixture.h"

#include "platform/db/FieldValue.h"
#include "store/TIM.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

// Turns the state of a test system into lists of strings, so that tests can compare two states
// with plain equality. The constructor makes the system current before a test body runs, and
// target() hands the designer the same two connections that the readings use. Metadata is read
// through the system's own connection and table files through the dbf one, and rows from either
// pass through texts(), so both come out in one form. Nothing is kept between calls: a test takes
// a reading before a design is written and another after it.
DesignFixture::DesignFixture() { system.makeCurrent(); }

tabledesign::DesignTarget DesignFixture::target() const
{
    return {system.connectionString(), system.dbfConnectionString(), MetadataFixture::systemNumber};
}

namespace {

QStringList texts(const db::ResultSet &result)
{
    QStringList lines;
    for (const auto &row : result.rows) {
        QStringList cells;
        // A null cell is spelled out so that it differs from an empty text, which gives an empty
        // cell.
        for (const db::Value &cell : row)
            cells << (db::isNull(cell) ? QStringLiteral("null") : db::valueText(cell));
        lines << cells.join(u'|');
    }
    return lines;
}

} // namespace

QStringList DesignFixture::rows(const QString &sql, const db::Parameters &parameters) const
{
    return texts(system.connection().query(sql, parameters));
}

QStringList DesignFixture::fileColumns(const QString &table) const
{
    QStringList columns;
    for (const db::ColumnInfo &column : system.dbfConnection().columns(table))
        columns << QStringLiteral("%1 %2 %3,%4").arg(column.name).arg(column.type).arg(column.definedSize).arg(column.scale);
    return columns;
}

QStringList DesignFixture::fileRows(const QString &table, const QStringList &columns) const
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << u'`' + column + u'`';
    // The two-argument arg() fills both markers in one pass, so a percent sign inside a column
    // name is not taken for a marker. Ordering by RowID lets tests list the expected rows in a
    // fixed order.
    return texts(system.dbfConnection().query(
        QStringLiteral("select %1 from `%2` order by RowID").arg(quoted.join(QStringLiteral(", ")), table)));
}

QStringList DesignFixture::fieldRows(int table) const
{
    return rows(QStringLiteral("select Field_Name, Field_width, Field_Digital from TableField where SystemNumber = ? "
                               "and TableNumber = ? order by FieldOrder"),
                {MetadataFixture::systemNumber, table});
}

QStringList DesignFixture::inputFields(int table) const
{
    // The names come from TableField through the shared FieldNumber, so a TableInput row whose
    // field is gone drops out of the list and shows up as a missing name.
    return rows(QStringLiteral("select f.Field_Name from TableInput i, TableField f where i.FieldNumber = "
                               "f.FieldNumber and i.SystemNumber = ? and i.TableNumber = ? order by f.FieldOrder"),
                {MetadataFixture::systemNumber, table});
}

QStringList DesignFixture::everything() const
{
    QStringList picture;
    const QDir folder(system.folder());
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (file == QLatin1String("Data.mdb"))
            continue; // its rows are compared below; its bytes change with every read's journal
        QFile content(folder.filePath(file));
        content.open(QIODevice::ReadOnly);
        picture << file + u' '
                + QString::fromLatin1(QCryptographicHash::hash(content.readAll(), QCryptographicHash::Md5).toHex());
    }
    // Sorted: restoring rows puts them back with their values, not at their
    // old places among other tables' rows.
    for (const QString &table : system.connection().tables()) {
        // Sorting drops only the order: equal rows stay as separate entries, so a lost or doubled
        // row still changes the picture.
        QStringList stored = rows(QStringLiteral("select * from [%1]").arg(table));
        stored.sort();
        picture << table + u':' + stored.join(u';');
    }
    return picture;
}
