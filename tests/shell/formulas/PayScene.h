// The pay system that the formula tests share: the system 工资 with its
// table 部门 (编号, 部门名称) holding D1 财务 and D2 人事, and its table 工资
// (姓名, 部门编号 matched to 部门名称 by 编号, 奖金, 补贴, 合计, and 明细
// owning the field table 工资明细 of 数量 and 金额). Each scene adds its rows.
#pragma once

#include "tests/shell/TableScene.h"

#include <utility>
#include <vector>

class PayScene : public TableScene {
public:
    static inline const QString pay = QStringLiteral("工资");
    static inline const QString departments = QStringLiteral("部门");
    static inline const QString details = QStringLiteral("工资明细");

    PayScene()
    {
        departmentTable = system.createTable(departments, {{QStringLiteral("编号"), 0, 4}, {QStringLiteral("部门名称"), 0, 10}});
        payTable = system.createTable(pay, {{QStringLiteral("姓名"), 0, 8},
                                            {QStringLiteral("部门编号"), 0, 4},
                                            {QStringLiteral("奖金"), 8, 10, 2},
                                            {QStringLiteral("补贴"), 8, 10, 2},
                                            {QStringLiteral("合计"), 8, 10, 2},
                                            {QStringLiteral("明细"), 0, 10}});
        system.setFieldInput(payTable, fieldNumber(payTable, QStringLiteral("部门编号")),
                             {{QStringLiteral("IsMatch"), true},
                              {QStringLiteral("MatchTID"), departmentTable},
                              {QStringLiteral("MatchFID"), fieldNumber(departmentTable, QStringLiteral("部门名称"))},
                              {QStringLiteral("MatchRFID"), fieldNumber(departmentTable, QStringLiteral("编号"))},
                              {QStringLiteral("ReplaceF"), 0}});
        system.createMemoTable(payTable, fieldNumber(payTable, QStringLiteral("明细")), details,
                               {{QStringLiteral("数量"), 8, 10, 2}, {QStringLiteral("金额"), 8, 10, 2}}, &subFields);
        for (const auto &[code, name] : {std::pair{QStringLiteral("D1"), QStringLiteral("财务")},
                                         std::pair{QStringLiteral("D2"), QStringLiteral("人事")}})
            system.appendRow(departments, {{QStringLiteral("编号"), code}, {QStringLiteral("部门名称"), name}});
    }

    int departmentTable = 0;
    int payTable = 0;
    std::vector<int> subFields;
};
