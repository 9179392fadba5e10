// The scene of the sort, find and replace tests: a system opened in the real
// main window whose table 职工 has a match field (部门, shown as 名称 of
// 部门表) beside text, integer, real, date and logical fields, with a few
// rows, shown in the grid in the order of 年龄 (the order it remembers);
// and ways to read what the commands leave.
#pragma once

#include "tests/shell/TableScene.h"

#include "platform/db/Connection.h"
#include "platform/ui/CommandDispatcher.h"
#include "store/Unit_Initialize.h"

#include <QMap>
#include <QStringList>

class QueryScene : public TableScene {
public:
    static inline const QString staff = QStringLiteral("职工");
    static inline const QString departments = QStringLiteral("部门表");

    struct Person {
        QString name;
        QString department;
        int age;
        double pay;
        QDate birthday;
        bool working;
    };
    static inline const Person people[] = {
        {QStringLiteral("张三"), QStringLiteral("D1"), 30, 50.5, QDate(1990, 1, 2), true},
        {QStringLiteral("李四"), QStringLiteral("D2"), 40, 20.25, QDate(1980, 3, 4), false},
        {QStringLiteral("王五"), QStringLiteral("D1"), 25, 30, QDate(1995, 5, 6), true},
        {QStringLiteral("赵六"), QStringLiteral("D2"), 35, 40, QDate(1985, 7, 8), true},
    };

    QueryScene()
    {
        departmentTable = system.createTable(departments, {{QStringLiteral("编号"), 0, 4}, {QStringLiteral("名称"), 0, 10}});
        staffTable = system.createTable(staff, {{QStringLiteral("姓名"), 0, 8},
                                                {QStringLiteral("部门"), 0, 4},
                                                {QStringLiteral("年龄"), 5},
                                                {QStringLiteral("工资"), 8, 5, 2},
                                                {QStringLiteral("生日"), 1},
                                                {QStringLiteral("在职"), 6}});
        system.setFieldInput(staffTable, fieldNumber(staffTable, QStringLiteral("部门")),
                             {{QStringLiteral("IsMatch"), true},
                              {QStringLiteral("MatchTID"), departmentTable},
                              {QStringLiteral("MatchFID"), fieldNumber(departmentTable, QStringLiteral("名称"))},
                              {QStringLiteral("MatchRFID"), fieldNumber(departmentTable, QStringLiteral("编号"))},
                              {QStringLiteral("ReplaceF"), 0}});
        for (const auto &[code, name] : {std::pair{QStringLiteral("D1"), QStringLiteral("财务")},
                                         std::pair{QStringLiteral("D2"), QStringLiteral("人事")}})
            system.appendRow(departments, {{QStringLiteral("编号"), code}, {QStringLiteral("名称"), name}});
        for (const Person &person : people)
            system.appendRow(staff, {{QStringLiteral("姓名"), person.name},
                                     {QStringLiteral("部门"), person.department},
                                     {QStringLiteral("年龄"), person.age},
                                     {QStringLiteral("工资"), person.pay},
                                     {QStringLiteral("生日"), person.birthday},
                                     {QStringLiteral("在职"), person.working}});
        system.addSort(staffTable, fieldNumber(staffTable, QStringLiteral("年龄")), QStringLiteral("ASC"));
        open();
        selectTable(staff);
    }

    // Runs a command as its menu item does: what stops or fails it ends in
    // its box, not in the test.
    void run(void (TForm_Tablinum::*handler)())
    {
        ui::runCommand([&] { (window().*handler)(); });
    }

    db::DataSet &grid() { return *window().GridQuery; }

    // The field's texts of the grid's rows, in the order it shows them.
    static QStringList column(const db::DataSet &rows, const QString &fieldName)
    {
        const int index = rows.fieldByName(fieldName).index();
        QStringList texts;
        for (int row = 0; row < rows.recordCount(); ++row)
            texts << rows.textAt(row, index);
        return texts;
    }
    QStringList column(const QString &fieldName) { return column(grid(), fieldName); }
    // The field's texts by the name of their row, whatever the order.
    QMap<QString, QString> byName(const QString &fieldName)
    {
        const QStringList names = column(QStringLiteral("姓名"));
        const QStringList values = column(fieldName);
        QMap<QString, QString> map;
        for (int row = 0; row < names.size(); ++row)
            map.insert(names[row], values[row]);
        return map;
    }

    // The stored sort rows of 职工: field name and sort type, in store order.
    QStringList storedSort()
    {
        const db::ResultSet rows = system.connection().query(
            QStringLiteral("select [FieldNumber], [SortType] from [TableSort] where [TableNumber] = ?"), {staffTable});
        QStringList keys;
        for (const auto &row : rows.rows)
            keys << TIM().GetFieldName(system.connectionString(), SystemFixture::systemNumber, staffTable,
                                       row.at(0).toInt()) +
                        u' ' + row.at(1).toString();
        return keys;
    }

    // Log rows of the module.
    static int logged(const QString &module)
    {
        return db::Connection(Unit_Initialize::SysConnStr)
            .query(QStringLiteral("select count(*) from SysLog where OperatModule = ?"), {module})
            .rows.at(0)
            .at(0)
            .toInt();
    }

    int departmentTable = 0;
    int staffTable = 0;
};
