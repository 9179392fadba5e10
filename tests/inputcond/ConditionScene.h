// A system for the input-condition library's tests: the data table 工资
// with fields of every kind, its string field 说明 owning the field table
// 明细, and 部门, made by the program's own routines; the grid's data sets
// open on the free tables as the program hands them over, and the
// library's working state entered as an export enters it.
#pragma once

#include "tests/support/SystemFixture.h"

#include "inputcond/ConstModule.h"
#include "platform/db/Query.h"
#include "platform/db/SqlName.h"

#include <optional>

class ConditionScene {
public:
    ConditionScene()
    {
        wages = system.createTable(
            QStringLiteral("工资"),
            {{QStringLiteral("在职"), 6}, {QStringLiteral("金额"), 8, 10, 2}, {QStringLiteral("说明"), 0, 20},
             {QStringLiteral("类别"), 0, 8}, {QStringLiteral("部门"), 0, 8}, {QStringLiteral("生日"), 1},
             {QStringLiteral("简历"), 7}, {QStringLiteral("年龄"), 5}});
        departments =
            system.createTable(QStringLiteral("部门"), {{QStringLiteral("代码"), 0, 8}, {QStringLiteral("名称"), 0, 20}});
        note = field(wages, QStringLiteral("说明"));
        std::vector<int> subFields;
        detail = system.createMemoTable(wages, note, QStringLiteral("明细"),
                                        {{QStringLiteral("项目"), 0, 10}, {QStringLiteral("数量"), 8, 10, 2},
                                         {QStringLiteral("合格"), 6}},
                                        &subFields);
        item = subFields.at(0);
        quantity = subFields.at(1);
        system.makeCurrent(wages);
        open(gridData, QStringLiteral("工资"));
        open(detailData, QStringLiteral("明细"));
    }

    int field(int table, const QString &name) const
    {
        return system.connection()
            .query(QStringLiteral("select FieldNumber from TableField where TableNumber = ? and Field_Name = ?"),
                   {table, name})
            .rows.at(0)
            .at(0)
            .toInt();
    }

    // The library's state as an export sets it (the field-table export's
    // when a column is given); left when the scene goes.
    void enter(qint32 fieldColumn = 0)
    {
        scope.reset();
        call = TnBaseCall{};
        call.dataConnection = &connection;
        call.dbfConnection = &dbf;
        call.tableName = &tableName;
        call.systemNumber = &systemNumber;
        call.tableNumber = &wages;
        column = fieldColumn;
        call.fieldNumber = &column;
        call.tableList = &system.tables();
        call.tableData = &grid;
        call.fieldTableData = &details;
        scope.emplace(call);
    }

    // A column of a working or stored row.
    db::Value value(const QString &table, const QString &column, const QString &key, int member) const
    {
        const db::ResultSet rows = system.connection().query(
            QStringLiteral("select [%1] from [%2] where [%3] = ?").arg(column, table, key), {member});
        return rows.rows.empty() ? db::Value(QStringLiteral("(no row)")) : rows.rows.front().front();
    }

    SystemFixture system;
    int wages = 0;
    int departments = 0;
    int note = 0;
    int detail = 0;
    int item = 0;
    int quantity = 0;
    db::Query gridData;
    db::Query detailData;

private:
    void open(db::Query &query, const QString &table)
    {
        query.setConnectionString(system.dbfConnectionString());
        query.setSQL(QStringLiteral("select * from ") + db::quotedName(table));
        query.open();
    }

    QString connection = system.connectionString();
    QString dbf = system.dbfConnectionString();
    QString tableName = QStringLiteral("工资");
    qint32 systemNumber = SystemFixture::systemNumber;
    qint32 column = 0;
    db::DataSet *grid = &gridData;
    db::DataSet *details = &detailData;
    TnBaseCall call;
    std::optional<ConstModule::CallScope> scope;
};
