// The system of the export tests: the data table 工资 with text, integer,
// real, date, logical and memo fields and five rows, shown in the real main
// window in the order it remembers (年龄 descending); a folder outside the
// system to export into; and a way to run 数据导出 as the user does, the
// dialog played through the modal seam and the save form answered by a
// script.
#pragma once

#include "tests/shell/TableScene.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/ModalDialog.h"
#include "shell/exchange/Unit_DataExport.h"
#include "store/TextFormat.h"
#include "store/Unit_Initialize.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

class ExportScene : public ::testing::Test {
public:
    static inline const QString salary = QStringLiteral("工资");
    // The save form's types, by index.
    enum Type { Access, Dbase, Foxpro, Excel, Text };

protected:
    ExportScene() : system(scene.system)
    {
        table = system.createTable(salary, {{QStringLiteral("姓名"), 0, 8},
                                            {QStringLiteral("年龄"), 5},
                                            {QStringLiteral("工资"), 8, 10, 2},
                                            {QStringLiteral("生日"), 1},
                                            {QStringLiteral("在职"), 6},
                                            {QStringLiteral("简历"), 7}});
        const struct {
            QString name;
            int age;
            double pay;
            QDate birthday;
            bool working;
            db::Value memo;
        } rows[] = {
            {QStringLiteral("张三"), 30, 1000.5, {1990, 1, 2}, true, QStringLiteral("一九九九年入职")},
            {QStringLiteral("李四"), 45, 2000.25, {1980, 3, 4}, false, QStringLiteral("说,明")},
            {QStringLiteral("王五"), 25, 1500, {1995, 5, 6}, true, db::Value()},
            {QStringLiteral("赵六"), 50, 3000.75, {1975, 7, 8}, true, QStringLiteral("甲\"乙")},
            {QStringLiteral("钱七"), 35, 1200, {1988, 9, 10}, false, QStringLiteral("x")},
        };
        for (const auto &row : rows)
            system.appendRow(salary, {{QStringLiteral("姓名"), row.name},
                                      {QStringLiteral("年龄"), qint64(row.age)},
                                      {QStringLiteral("工资"), row.pay},
                                      {QStringLiteral("生日"), row.birthday},
                                      {QStringLiteral("在职"), row.working},
                                      {QStringLiteral("简历"), row.memo}});
        system.addSort(table, scene.fieldNumber(table, QStringLiteral("年龄")), QStringLiteral("DESC"));
        scene.open();
        scene.selectTable(salary);
        window().Directory_TreeViewChange();
    }

    TForm_Tablinum &window() { return scene.window(); }
    ui::MessageRecorder &messages() { return scene.messages(); }
    QString target(const QString &name) const { return QDir(outside.path()).filePath(name); }

    // Only the rows whose 在职 is true, as the quick query 等于 on a cell
    // of that column leaves the grid.
    void filterWorking()
    {
        TDBGridPro &grid = *window().Main_DBGrid;
        const TDBGridTnColumns &columns = grid.Columns();
        for (int index = 0; index < columns.Count(); ++index)
            if (columns[index].FieldName() == QStringLiteral("在职"))
                grid.SetSelectedIndex(index);
        ASSERT_TRUE(grid.DataSet()->locate(QStringLiteral("姓名"), QStringLiteral("张三")));
        window().Equal->trigger();
        ASSERT_TRUE(grid.DataSet()->isFiltered());
    }

    // 数据导出 from the menu: the listed columns are checked, 导出数据表 is
    // pressed and the save form answered with the choice; a separator
    // window is answered with a comma. `play` may do more with the dialog
    // before the button is pressed.
    void exportRows(const QStringList &columns, const ui::SaveFileChoice &choice,
                    const std::function<void(TForm_ExportData &)> &play = {})
    {
        ui::SaveFileScript files{choice};
        ui::ModalScript modal([&](QDialog &dialog) {
            if (auto *form = qobject_cast<TForm_ExportData *>(&dialog)) {
                form->FormActivate();
                for (int row = 0; row < form->SelectField_CheckListBox->count(); ++row) {
                    QListWidgetItem *item = form->SelectField_CheckListBox->item(row);
                    if (columns.contains(item->text()))
                        item->setCheckState(Qt::Checked);
                }
                if (play)
                    play(*form);
                form->CreateTable_Button->click();
                return form->result();
            }
            if (auto *separator = qobject_cast<TFrmTextFormat *>(&dialog)) {
                separator->Comma_RadioButton->setChecked(true);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        window().Data_export->trigger();
        saveRequests = files.requests();
        shown = modal.shown();
    }

    QStringList messageTexts()
    {
        QStringList texts;
        for (const ui::Message &message : messages().messages())
            texts << message.caption + u':' + message.text;
        return texts;
    }

    TableScene scene;
    SystemFixture &system;
    int table = 0;
    QTemporaryDir outside;
    QList<ui::SaveFileRequest> saveRequests;
    QStringList shown;
};
