// The road of a clerk through the field-table editor on the real main
// window: the order's detail rows numbered, a goods code looked up, a kind
// picked from its list, the amount calculated, rows copied and pasted and
// saved; the field table's file is then read by Debian's python3-dbf.
#include "tests/shell/fieldtables/EditFieldTableScene.h"

#include "tests/dbf/DbfTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString printRows = QStringLiteral(R"(
import dbf, json, sys
def plain(value):
    if type(value).__name__ == 'NullType':
        return None
    return value.strip() if isinstance(value, str) else float(value) if hasattr(value, 'as_integer_ratio') else value
table = dbf.Table(sys.argv[1])
table.open()
names = ['fieldrowid', 'mrowid', '序号', '品码', '规格', '数量', '单价', '金额']
print(json.dumps([[plain(record[name]) for name in names] for record in table if not dbf.is_deleted(record)],
                 ensure_ascii=False))
table.close()
)");

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

TEST(EditFieldTableEndToEnd, AnOrdersDetailsEnteredCalculatedPastedAndSaved)
{
    using S = EditFieldTableScene;
    EditFieldTableScene scene;
    scene.setInput(S::Number, {{QStringLiteral("IsAutoNo"), true}, {QStringLiteral("InsertZero"), true}});
    scene.matchCodeToGoods();
    scene.setInput(S::Kind, {{QStringLiteral("IsEnum"), true},
                             {QStringLiteral("IsENumString"), true},
                             {QStringLiteral("EnumValue"), QStringLiteral("大|中|小")}});
    scene.addFormula(1, S::Amount, scene.reference(S::Count) + u'*' + scene.reference(S::Price));
    scene.open();
    const qint32 owner = scene.ownerKey(0);

    QStringList kinds;
    scene.messages().answer(ui::Button::Yes);
    scene.edit(0, [&](TForm_EditFieldTable &editor) {
        db::DataSet &rows = *editor.FieldTable_ADOXQuery;
        for (int k = 0; k < 3; ++k)
            editor.AddClick();
        rows.first();
        // The code is typed where the goods name shows.
        S::selectColumn(editor, text("品名"));
        editor.FieldTable_DBGrid->SetEditorMode(true);
        rows.fieldByName(text("品名")).setAsString(QStringLiteral("A01"));
        EXPECT_EQ(rows.fieldByName(text("品名")).asString(), text("螺丝"));
        editor.FieldTable_DBGrid->SetEditorMode(false);
        S::selectColumn(editor, text("规格"));
        kinds = editor.FieldTable_DBGrid->Columns()[editor.FieldTable_DBGrid->SelectedIndex()].GetPickList();
        rows.fieldByName(text("规格")).setAsString(kinds.value(1));
        rows.fieldByName(text("数量")).setAsInteger(4);
        rows.fieldByName(text("单价")).setAsFloat(2.5);
        // Leaving the row by a key calculates it before the cursor moves on.
        editor.FieldTable_DBGridRowChange();
        rows.next();
        EXPECT_EQ(rows.valueAt(0, rows.fieldByName(text("金额")).index()).toDouble(), 10.0);

        rows.first();
        editor.FieldTable_DBGrid->SelectedRecords().SetCurrentRowSelected(true);
        rows.next();
        editor.FieldTable_DBGrid->SelectedRecords().SetCurrentRowSelected(true);
        editor.CopyMenuClick();
        rows.setRecNo(2);
        editor.PasteMenuClick();
        editor.Button1Click();
    });
    EXPECT_EQ(kinds, (QStringList{text("大"), text("中"), text("小")}));
    EXPECT_EQ(scene.editorResult, int(QDialog::Accepted));
    ASSERT_EQ(scene.messages().messages().size(), 1);
    EXPECT_EQ(scene.messages().messages()[0].text, text("是否保存字段表“订单明细”的数据？"));

    const std::optional<QByteArray> printed = dbftest::runPythonDbf(
        printRows, {QDir(scene.system.folder()).filePath(S::details + QStringLiteral(".dbf"))});
    ASSERT_TRUE(printed) << "Debian's python3-dbf is not installed";
    const QJsonArray stored = QJsonDocument::fromJson(*printed).array();
    ASSERT_EQ(stored.size(), 3) << printed->toStdString();
    QStringList shown;
    QSet<qint64> keys;
    for (const QJsonValue &row : stored) {
        const QJsonArray cells = row.toArray();
        EXPECT_EQ(cells[0].toInteger(), owner);
        keys.insert(cells[1].toInteger());
        shown << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(cells[2].toString(), cells[3].toString(), cells[4].toString())
                     .arg(cells[5].toInteger())
                     .arg(cells[7].toDouble());
    }
    EXPECT_EQ(keys.size(), 3);
    // Rows 1 and 2 pasted from row 2 on: row 2 is row 1 again, row 3 is row 2.
    EXPECT_EQ(shown, (QStringList{text("0001|A01|中|4|10"), text("0001|A01|中|4|10"), text("0002|||0|0")}))
        << printed->toStdString();

    QStringList second;
    scene.edit(1, [&](TForm_EditFieldTable &editor) { second = S::shownRows(editor); });
    EXPECT_TRUE(second.isEmpty());
}

} // namespace
