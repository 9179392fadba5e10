// A data table with a match field and text, integer, real, date, logical
// and memo fields, shown in the real main window, for the query commands'
// tests. Its rows hold the values that are hard to query safely: quotes of
// both kinds, the builder's own words and a text that reads as SQL.
#pragma once

#include "tests/shell/TableScene.h"

#include "platform/ui/ModalDialog.h"
#include "store/Unit_Initialize.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>


class ResultQueryScene : public ::testing::Test {
public:
    static inline const QString staff = QStringLiteral("职工");
    static inline const QString injection = QStringLiteral("x\" or 1=1 or \"");

protected:

    ResultQueryScene()
        : system(scene.system), table(system.createTable(staff, {{QStringLiteral("编号"), 0, 4},
                                           {QStringLiteral("姓名"), 0, 30},
                                           {QStringLiteral("生日"), 1},
                                           {QStringLiteral("年龄"), 5},
                                           {QStringLiteral("工资"), 8, 10, 2},
                                           {QStringLiteral("在职"), 6},
                                           {QStringLiteral("简历"), 7}}))
    {
        const int departments =
            system.createTable(QStringLiteral("部门"), {{QStringLiteral("代号"), 0, 4}, {QStringLiteral("名称"), 0, 10}});
        system.addMatch(table, field(table, QStringLiteral("编号")), departments, field(departments, QStringLiteral("名称")),
                        field(departments, QStringLiteral("代号")));
        system.appendRow(QStringLiteral("部门"), {{QStringLiteral("代号"), QStringLiteral("01")},
                                                  {QStringLiteral("名称"), QStringLiteral("财务")}});
        const struct {
            const char *code;
            QString name;
            QDate birthday;
            int age;
        } rows[] = {
            {"01", QStringLiteral("张三"), {2004, 1, 31}, 30},
            {"", QStringLiteral("李四_或者_"), {1990, 5, 5}, 40},
            {"01", QStringLiteral("王\"五"), {1985, 2, 1}, 50},
            {"", QStringLiteral("O'Neil"), {1970, 3, 3}, 60},
            {"01", injection, {1960, 4, 4}, 70},
            {"", QStringLiteral("甲_并且_乙"), {1950, 6, 6}, 80},
        };
        // A row without a code has no match and comes from the union's second part.
        for (const auto &row : rows) {
            std::vector<std::pair<QString, db::Value>> values = {{QStringLiteral("姓名"), row.name},
                                                                 {QStringLiteral("生日"), row.birthday},
                                                                 {QStringLiteral("年龄"), qint64(row.age)},
                                                                 {QStringLiteral("工资"), row.age * 100.5},
                                                                 {QStringLiteral("在职"), row.age < 50}};
            if (*row.code)
                values.emplace_back(QStringLiteral("编号"), QString::fromUtf8(row.code));
            system.appendRow(staff, values);
        }
        scene.open();
        db::Connection(Unit_Initialize::SysConnStr).execute(QStringLiteral("update SystemPara set AutoSaveTable = ?"),
                                                            {true});
    }

    int field(int tableNumber, const QString &name) const
    {
        return TIM().GetFieldNumber(system.connectionString(), SystemFixture::systemNumber, tableNumber, name);
    }

    TForm_Tablinum &window() { return scene.window(); }
    ui::MessageRecorder &messages() { return scene.messages(); }
    db::DataSet &shown() { return *window().Main_DBGrid->DataSet(); }

    // The table selected in the tree, as the user does, and shown anew
    // (opening the system may have shown it before a test added rows).
    void show()
    {
        scene.selectTable(staff);
        window().Directory_TreeViewChange();
        ASSERT_TRUE(window().GridQuery->isActive());
    }

    // The grid's current cell: the column of the field, on the row of the name.
    void selectCell(const QString &fieldName, const QString &name)
    {
        const TDBGridTnColumns &columns = window().Main_DBGrid->Columns();
        for (int index = 0; index < columns.Count(); ++index)
            if (columns[index].FieldName() == fieldName)
                window().Main_DBGrid->SetSelectedIndex(index);
        ASSERT_TRUE(shown().locate(QStringLiteral("姓名"), name));
        ASSERT_EQ(window().Main_DBGrid->SelectedField()->name(), fieldName);
    }

    // The names of the shown rows, sorted.
    QStringList shownNames()
    {
        QStringList names;
        db::DataSet &rows = shown();
        for (rows.first(); !rows.eof(); rows.next())
            names << rows.fieldByName(QStringLiteral("姓名")).asString();
        names.sort();
        return names;
    }

    QStringList logModules() const
    {
        QStringList modules;
        const db::ResultSet rows = db::Connection(Unit_Initialize::SysConnStr)
                                       .query(QStringLiteral("select OperatModule from SysLog order by InputTime"));
        for (const auto &row : rows.rows)
            modules << row.at(0).toString();
        return modules;
    }

    TableScene scene;
    SystemFixture &system;
    int table;
};
