// The starting tables of the free-table engine's tests.
#include "FreeTableFixture.h"

#include "platform/db/Error.h"
#include "platform/dbf/DbfCursor.h"
#include "platform/dbf/DbfTable.h"
#include "platform/text/NumberText.h"

#include <QDateTime>

// Fills a temporary folder with two tables and gives the tests helpers that run statements and
// turn results into comparable texts. The state shared between calls is the folder: execute() and
// rows() each build a new connection to it. rows() reads through a query and records() through a
// file cursor, but both format with valueText() and join with "|", so their texts have the same
// form.
FreeTableTest::FreeTableTest()
{
    execute("create table 工资 (姓名 Char(10), 部门编号 Char(4) null, 奖金 Numeric(14,2), 入职 Date null, "
            "在职 logical null, 备注 Memo null)");
    // Between them the four rows put a null in each nullable column, and the '09' of 阿明 has no row
    // in 部门, so joins meet both a null and an unmatched value.
    execute("insert into 工资 values ('张三', '01', 100.5, ctod('2024-01-05'), .T., 'abc')");
    execute("insert into 工资 values (\"李四\", '02', 200, ctod('2023-12-31'), .F., null)");
    execute("insert into 工资 values ('王五', null, 50, ctod('2024-02-10'), .T., '中文ab')");
    execute("insert into 工资 values ('阿明', '09', 25, null, null, 'ABC')");

    const QString department = tablePath("部门.dbf");
    dbf::Table::create(department, {{"编号", 'C', 4}, {"部门名称", 'C', 20}});
    dbf::Table table(department, dbf::Table::Access::ReadWrite);
    table.append({QStringLiteral("01"), QStringLiteral("财务部")});
    table.append({QStringLiteral("02"), QStringLiteral("销售部")});
}

QString FreeTableTest::connectionString() const
{
    return "Provider=VFPOLEDB.1;Data Source=" + folder.path() + ";Password=\"\";Collating Sequence=MACHINE";
}

int FreeTableTest::execute(const QString &sql, const db::Parameters &parameters) const
{
    return connection().execute(sql, parameters);
}

QString FreeTableTest::valueText(const QVariant &value)
{
    // A null arrives as an invalid QVariant; toString() would give it the same empty text as an
    // empty string, so it gets a case of its own.
    switch (value.typeId()) {
    case QMetaType::UnknownType: return QStringLiteral("NULL");
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::Double: return text::numberText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(u"yyyy-MM-dd");
    case QMetaType::QDateTime: return value.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss");
    case QMetaType::QByteArray: return QString::fromLatin1(value.toByteArray().toHex());
    default: return value.toString();
    }
}

QStringList FreeTableTest::rows(const QString &sql, const db::Parameters &parameters) const
{
    QStringList texts;
    for (const auto &row : connection().query(sql, parameters).rows) {
        QStringList values;
        for (const QVariant &value : row)
            values << valueText(value);
        texts << values.join(u'|');
    }
    return texts;
}

QString FreeTableTest::failure(const QString &sql, const db::Parameters &parameters) const
{
    try {
        // Only db::Error becomes text; any other exception passes on to the test.
        execute(sql, parameters);
    } catch (const db::Error &error) {
        return error.message();
    }
    return {};
}

QStringList FreeTableTest::records(const QString &file) const
{
    const dbf::Table table(tablePath(file));
    dbf::Cursor cursor(table);
    QStringList texts;
    while (cursor.next()) {
        // The cursor also stops at records marked deleted, which stay in the file until a pack.
        if (cursor.isDeleted())
            continue;
        QStringList values;
        for (size_t column = 0; column < table.columns().size(); ++column)
            values << valueText(cursor.value(int(column)));
        texts << values.join(u'|');
    }
    return texts;
}

QStringList FreeTableTest::sorted(QStringList rows)
{
    // Sorts by UTF-16 code units, not in GBK order, so expected lists compared with the result
    // must be written in that order.
    rows.sort();
    return rows;
}

// Has to stay in the global namespace, where QString is declared, for GoogleTest to find it by
// argument-dependent lookup.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
