// The stage of the updatable query's tests; see XQueryFixture.h.
#include "XQueryFixture.h"

#include "platform/db/FieldValue.h"

#include <QDate>

namespace {

// Builds a throwaway store of two related tables in a temporary folder and gives the tests ways to
// work with it. The constructor turns the file mode into a connection string, creates the tables
// in the matching dialect and fills them with the same rows. configure opens a query on the join,
// spoil puts a bad value into its current row, and stored reads back what reached the store.
const char *storeKey = "k7p2w9x4";

} // namespace

XQueryStage::XQueryStage(TADOXQueryFileMode mode) : fileMode(mode)
{
    QStringList statements;
    if (freeTables()) {
        connectionText = QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + folder.path()
            + QStringLiteral(";Password=\"\";Collating Sequence=MACHINE");
        statements << QStringLiteral("create table 工资 (RowID integer, 姓名 Char(10) null, 工资 Numeric(10,2) null, "
                                     "在职 logical null, 入职 Date null, 备注 Memo null, 部门号 integer null)")
                   << QStringLiteral("create table 部门 (部门号 integer null, 部门名 Char(10) null)");
    } else {
        const QString file = folder.filePath(QStringLiteral("Data.mdb"));
        // The key given here has to return in the connection string below, or the new file will
        // not open.
        db::createDatabase(file, QString::fromLatin1(storeKey));
        connectionText = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file
            + QStringLiteral(";Jet OLEDB:Database Password=") + QString::fromLatin1(storeKey);
        statements << QStringLiteral("create table 工资 (RowID integer, 姓名 varchar(10), 工资 float, 在职 bit, "
                                     "入职 datetime, 备注 text, 部门号 integer)")
                   << QStringLiteral("create unique index 工资_姓名 on 工资 (姓名)")
                   << QStringLiteral("create table 部门 (部门号 integer, 部门名 varchar(10))");
    }
    const db::Connection store = connection();
    for (const QString &statement : statements)
        store.execute(statement);
    const QString insert = QStringLiteral("insert into 工资 (RowID, 姓名, 工资, 在职, 入职, 备注, 部门号) "
                                          "values (?, ?, ?, ?, ?, ?, ?)");
    store.execute(insert, {11, QStringLiteral("张三"), 1000.5, true, QDate(2020, 1, 2), QStringLiteral("甲"), 1});
    // This row has a null memo and the next one a null date, so both kinds of null appear as NULL
    // in stored().
    store.execute(insert, {12, QStringLiteral("李四"), 2000.0, false, QDate(2021, 3, 4), db::Value(), 2});
    store.execute(insert, {13, QStringLiteral("王五"), 3000.0, true, db::Value(), QStringLiteral("丙"), 1});
    store.execute(QStringLiteral("insert into 部门 (部门号, 部门名) values (1, '财务')"));
    store.execute(QStringLiteral("insert into 部门 (部门号, 部门名) values (2, '销售')"));
}

QStringList XQueryStage::stored() const
{
    QStringList rows;
    // Asks the store rather than the query under test, so edits not yet written do not show.
    const auto result = connection().query(
        QStringLiteral("select RowID, 姓名, 工资, 在职, 入职, 备注, 部门号 from 工资 order by RowID"));
    for (const auto &row : result.rows) {
        QStringList values;
        for (size_t i = 0; i < row.size(); ++i) {
            const db::Value &value = row[i];
            if (db::isNull(value))
                values << QStringLiteral("NULL");
            else if (result.fields[i].kind == db::FieldKind::Boolean)
                values << (value.toBool() ? QStringLiteral("T") : QStringLiteral("F"));
            else if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
                values << value.toDate().toString(u"yyyy-MM-dd");
            else
                values << db::valueText(value);
        }
        rows << values.join(u'|');
    }
    return rows;
}

void XQueryStage::configure(TADOXQuery &query, db::LockMode mode) const
{
    query.setConnectionString(connectionText);
    query.SetFileMode(fileMode);
    query.SetSQL({QStringLiteral("select a.*, b.部门名 from 工资 a, 部门 b"),
                  QStringLiteral("where a.部门号 = b.部门号 order by a.RowID")});
    query.SetSqlPost(true);
    query.SetSqlUpdateTable(QStringLiteral("工资"));
    query.SetSqlKeyField(QStringLiteral("rowid"));
    query.setLockMode(mode);
    // Opened last, when the statement, the update table and its key are all set.
    query.open();
}

// Only sets the field and leaves the writing to the caller. 1e12 has 13 digits before the point,
// too many for Numeric(10,2). In the other store 李四 is the name in row 12, so the current row must
// be a different one.
void XQueryStage::spoil(TADOXQuery &query) const
{
    // A number too wide for its free-table column; a name that the store's
    // unique index already holds.
    if (freeTables())
        query.fieldByName(QStringLiteral("工资")).setAsFloat(1e12);
    else
        query.fieldByName(QStringLiteral("姓名")).setAsString(QStringLiteral("李四"));
}
