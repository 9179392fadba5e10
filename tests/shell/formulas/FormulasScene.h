// The scene of the recalculation and summary tests: the pay system opened
// in the real main window, its table 工资 shown in the grid, a few rows,
// and the formula 合计=工资.奖金+工资.补贴 under the condition 工资.奖金>100
// stored as the formula manager stores it.
#pragma once

#include "tests/shell/formulas/PayScene.h"

#include "platform/db/Connection.h"
#include "platform/ui/CommandDispatcher.h"
#include "store/Unit_Initialize.h"

#include <QListWidget>
#include <QMap>
#include <QStringList>

// Ticks (or clears) the list's entry of that text, as a click on its box does.
inline void checkItem(QListWidget &list, const QString &text, bool checked = true)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == text)
            list.item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

class FormulasScene : public PayScene {
public:
    struct Person {
        const char *name;
        const char *department; // null for none
        double bonus;
        double allowance;
    };
    static inline const Person people[] = {
        {"AbC", "D1", 150, 10}, {"abc", "D1", 200, 20}, {"AbC", "D2", 50, 5}, {"AbC", nullptr, 300, 30}, {"李四", "D2", 120, 1},
    };

    explicit FormulasScene(bool withFormula = true)
    {
        countSubField = subFields.at(0);
        amountSubField = subFields.at(1);
        for (const Person &person : people) {
            std::vector<std::pair<QString, db::Value>> values{{QStringLiteral("姓名"), QString::fromUtf8(person.name)},
                                                              {QStringLiteral("奖金"), person.bonus},
                                                              {QStringLiteral("补贴"), person.allowance}};
            if (person.department)
                values.emplace_back(QStringLiteral("部门编号"), QString::fromUtf8(person.department));
            rowKeys << system.appendRow(pay, values);
        }
        if (withFormula)
            addFormula(0, QStringLiteral("合计"), {}, reference(QStringLiteral("奖金")) + u'+' + reference(QStringLiteral("补贴")),
                       reference(QStringLiteral("奖金")) + QStringLiteral(">100"));
        open();
        selectTable(pay);
    }

    // "table.field" in number form.
    QString reference(const QString &field)
    {
        return QString::number(payTable) + u'.' + QString::number(fieldNumber(payTable, field));
    }
    // A formula row as the formula manager stores it; subField 0 for a field of the table.
    void addFormula(int expressionId, const QString &field, const db::Value &subField, const QString &expression,
                    const db::Value &condition = {})
    {
        system.insert(QStringLiteral("TablesExpressionManager"),
                      {QStringLiteral("SystemNumber"), QStringLiteral("TableNumber"), QStringLiteral("FieldNumber"),
                       QStringLiteral("MemoTableFieldNumber"), QStringLiteral("ExpressionID"),
                       QStringLiteral("TablesNumber"), QStringLiteral("Expression"),
                       QStringLiteral("Expression_Condition")},
                      {SystemFixture::systemNumber, payTable, fieldNumber(payTable, field), subField, expressionId,
                       payTable, expression, condition});
    }

    void run(void (TForm_Tablinum::*handler)())
    {
        ui::runCommand([&] { (window().*handler)(); });
    }

    db::DataSet &grid() { return *window().GridQuery; }
    // The field's texts of the grid's rows, in its order.
    QStringList column(const QString &fieldName)
    {
        const int index = grid().fieldByName(fieldName).index();
        QStringList texts;
        for (int row = 0; row < grid().recordCount(); ++row)
            texts << grid().textAt(row, index);
        return texts;
    }

    int countSubField = 0;
    int amountSubField = 0;
    QList<qint32> rowKeys;
};
