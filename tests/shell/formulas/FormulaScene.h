// The scene of the formula-definition tests: the pay system opened in the
// real main window with its table 工资 shown, a few rows and one row of the
// field table 工资明细, and ways to play the formula manager and its
// dialogs as a user does and to read back what they stored.
#pragma once

#include "tests/shell/formulas/PayScene.h"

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

class FormulaScene : public ::testing::Test, public PayScene {
public:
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
        for (const Person &person : people)
            system.appendRow(pay, {{QStringLiteral("姓名"), person.name},
                                   {QStringLiteral("部门编号"), person.department},
                                   {QStringLiteral("奖金"), person.bonus},
                                   {QStringLiteral("补贴"), person.allowance}});
        system.appendRow(details, {{QStringLiteral("FieldRowID"), 1},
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

};
