// The table-parameters dialog: it shows the current table among the
// system's tables with its two switches, and writes them on 确定 only.
#include "shell/tables/Unit_TablePara.h"

#include "platform/db/Connection.h"
#include "platform/ui/ModalDialog.h"
#include "store/Unit_Initialize.h"

#include "tests/support/SystemFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Holds two tables that both start with AutoCalcSum on and differ in DenyWrite. The current one,
// people, has two unequal values, so a dialog that mixed up its two boxes would show it.
class TableParaScene {
public:
    TableParaScene()
    {
        people = system.createTable(QStringLiteral("人员"), SystemFixture::fieldsOfEveryKind());
        departments = system.createTable(QStringLiteral("部门"), {{QStringLiteral("名称"), 0, 20}});
        setSwitches(people, true, false);
        setSwitches(departments, true, true);
        system.makeCurrent(people);
    }

    void setSwitches(int table, bool autoCalcSum, bool denyWrite) const
    {
        system.connection().execute(
            QStringLiteral("update TableName set AutoCalcSum = ?, DenyWrite = ? where TableNumber = ?"),
            {autoCalcSum, denyWrite, table});
    }

    // "AutoCalcSum DenyWrite" of the table as stored.
    QString switches(int table) const
    {
        // The values go through toString, so a stored pair reads like "true false". The tests
        // compare these strings instead of two separate flags.
        const db::ResultSet rows = system.connection().query(
            QStringLiteral("select AutoCalcSum, DenyWrite from TableName where TableNumber = ?"), {table});
        return rows.rows.at(0).at(0).toString() + u' ' + rows.rows.at(0).at(1).toString();
    }

    SystemFixture system;
    int people = 0;
    int departments = 0;
};

TEST(TablePara, ShowsTheCurrentTableAndItsSwitches)
{
    TableParaScene scene;
    TForm_TablePara dialog;
    // Filling the boxes needs no modal run; this call alone reads the current table set by the
    // scene.
    dialog.ReadParameters();

    ASSERT_EQ(dialog.TableName_ComboBox->count(), 2);
    EXPECT_EQ(dialog.TableName_ComboBox->itemText(1), QStringLiteral("部门"));
    EXPECT_EQ(dialog.TableName_ComboBox->currentText(), QStringLiteral("人员"));
    EXPECT_TRUE(dialog.AutoCalcSum_CheckBox->isChecked());
    EXPECT_FALSE(dialog.DenyWrite_CheckBox->isChecked());
}

TEST(TablePara, OnlyOkWritesAndOnlyTheCurrentTable)
{
    TableParaScene scene;
    const QString others = scene.switches(scene.departments);
    const QString before = scene.switches(scene.people);
    // Both runs share these changes. The reference cast throws if some other dialog is shown, and
    // the confirming script below ignores the Rejected returned here.
    const auto flip = [](QDialog &shown) {
        auto &dialog = dynamic_cast<TForm_TablePara &>(shown);
        dialog.AutoCalcSum_CheckBox->setChecked(false);
        dialog.DenyWrite_CheckBox->setChecked(true);
        return int(QDialog::Rejected);
    };
    {
        // The block ends this script's life before the confirming one is made.
        ui::ModalScript cancel(flip);
        EXPECT_FALSE(ExecuteTablePara(nullptr));
    }
    // The boxes were already flipped when the dialog was rejected, so an early write would show
    // here as "false true".
    EXPECT_EQ(scene.switches(scene.people), before);

    ui::ModalScript confirm([&](QDialog &shown) {
        flip(shown);
        return int(QDialog::Accepted);
    });
    const std::optional<TableParameters> written = ExecuteTablePara(nullptr);

    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->AutoCalcSum);
    EXPECT_TRUE(written->DenyWrite);
    EXPECT_EQ(scene.switches(scene.people), QStringLiteral("false true"));
    // This table holds "true true", so an update that reached it with the new values would change
    // the string.
    EXPECT_EQ(scene.switches(scene.departments), others);
    EXPECT_EQ(Form_TablePara, nullptr);
}

} // namespace
