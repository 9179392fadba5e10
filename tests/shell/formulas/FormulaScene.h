// The scene of the formula-definition tests: the system 工资 opened in the
// real main window with its table 工资 shown (姓名, 部门编号 matched to
// 部门名称 of 部门, 奖金, 补贴, 合计, and 明细 with the field table 工资明细 of
// 数量 and 金额, one row), a few rows, and ways to play the formula manager and its
// dialogs as a user does and to read back what they stored.
#pragma once

#include "tests/shell/TableScene.h"

#include "platform/db/Connection.h"
#include "platform/ui/ModalDialog.h"
#include "shell/formulas/Unit_TablesExpression.h"
#include "shell/formulas/Unit_TablesExpression_Condition.h"
#include "shell/formulas/Unit_TablesExpression_Manager.h"
#include "store/Unit_Initialize.h"

#include <QListWidget>
#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

class FormulaScene : public ::testing::Test, public TableScene {
public:
    static inline const QString pay = QStringLiteral("工资");
    static inline const QString departments = QStringLiteral("部门");

    struct Person {
        QString name, department;
        double bonus, allowance;
    };
    static inline const Person people[] = {
        {QStringLiteral("张三"), QStringLiteral("D1"), 150, 20},
        {QStringLiteral("AbC"), QStringLiteral("D2"), 50, 30},
        {QStringLiteral("abc"), QStringLiteral("D1"), 300, 5},
    };

    FormulaScene()
    {
        departmentTable = system.createTable(departments, {{QStringLiteral("编号"), 0, 4}, {QStringLiteral("部门名称"), 0, 10}});
        payTable = system.createTable(pay, {{QStringLiteral("姓名"), 0, 8},
                                            {QStringLiteral("部门编号"), 0, 4},
                                            {QStringLiteral("奖金"), 8, 8, 2},
                                            {QStringLiteral("补贴"), 8, 8, 2},
                                            {QStringLiteral("合计"), 8, 10, 2},
                                            {QStringLiteral("明细"), 0, 10}});
        system.setFieldInput(payTable, fieldNumber(payTable, QStringLiteral("部门编号")),
                             {{QStringLiteral("IsMatch"), true},
                              {QStringLiteral("MatchTID"), departmentTable},
                              {QStringLiteral("MatchFID"), fieldNumber(departmentTable, QStringLiteral("部门名称"))},
                              {QStringLiteral("MatchRFID"), fieldNumber(departmentTable, QStringLiteral("编号"))},
                              {QStringLiteral("ReplaceF"), 0}});
        system.createMemoTable(payTable, fieldNumber(payTable, QStringLiteral("明细")), QStringLiteral("工资明细"),
                               {{QStringLiteral("数量"), 8, 6, 2}, {QStringLiteral("金额"), 8, 8, 2}}, &subFields);
        for (const auto &[code, name] : {std::pair{QStringLiteral("D1"), QStringLiteral("财务")},
                                         std::pair{QStringLiteral("D2"), QStringLiteral("人事")}})
            system.appendRow(departments, {{QStringLiteral("编号"), code}, {QStringLiteral("部门名称"), name}});
        for (const Person &person : people)
            system.appendRow(pay, {{QStringLiteral("姓名"), person.name},
                                   {QStringLiteral("部门编号"), person.department},
                                   {QStringLiteral("奖金"), person.bonus},
                                   {QStringLiteral("补贴"), person.allowance}});
        system.appendRow(QStringLiteral("工资明细"), {{QStringLiteral("FieldRowID"), 1},
                                                  {QStringLiteral("MRowID"), 1},
                                                  {QStringLiteral("数量"), 2.0},
                                                  {QStringLiteral("金额"), 3.0}});
        open();
        selectTable(pay);
    }

    using Play = std::function<void(QDialog &)>;

    // The manager from its menu item: the k-th dialog shown (the manager
    // first, then what it opens, in turn) is played by plays[k] once its
    // FormActivate has run; a dialog its play did not accept is cancelled.
    // The number of dialogs shown.
    int manage(const std::vector<Play> &plays)
    {
        size_t next = 0;
        ui::ModalScript script([&](QDialog &dialog) {
            if (auto *opening = dynamic_cast<OpeningDialog *>(&dialog))
                opening->FormActivate();
            if (next < plays.size())
                plays[next++](dialog);
            if (dialog.result() != QDialog::Accepted)
                dialog.reject();
            return dialog.result();
        });
        window().TablesExpression_Manager->trigger();
        return int(script.shown().size());
    }

    // "ExpressionID|FieldNumber|MemoTableFieldNumber|TablesNumber|Expression|Expression_Condition"
    // per stored formula of 工资, in ExpressionID order; null as "-".
    QStringList storedFormulas()
    {
        const db::ResultSet rows = system.connection().query(
            QStringLiteral("select [ExpressionID], [FieldNumber], [MemoTableFieldNumber], [TablesNumber], [Expression], "
                           "[Expression_Condition] from [TablesExpressionManager] where [TableNumber] = ? "
                           "order by [ExpressionID]"),
            {payTable});
        QStringList texts;
        for (const auto &row : rows.rows) {
            QStringList columns;
            for (const db::Value &value : row)
                columns << (value.isValid() && !value.isNull() ? value.toString() : QStringLiteral("-"));
            texts << columns.join(u'|');
        }
        return texts;
    }

    // "target|table|expression|condition" of the working list.
    static QStringList listTexts()
    {
        QStringList texts;
        for (const Unit_DM::TablesExpressionList &entry : Unit_Initialize::ExpressionList)
            texts << QStringList{entry.TargetField, entry.TableName, entry.Expression, entry.Condition}.join(u'|');
        return texts;
    }

    QString field(const QString &name) { return QString::number(fieldNumber(payTable, name)); }

    int departmentTable = 0;
    int payTable = 0;
    std::vector<int> subFields;
};
