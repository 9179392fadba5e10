// The quick report the report tests make of 职工: 工资月报, grouped by 部门,
// over the clerks paid more than 1000, its dialog filled as a user fills it,
// and the thirty clerks in three departments it is made of.
#pragma once

#include "designer/Unit_QuickReport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QStringList>

#include <vector>

struct Clerk {
    QString name;
    QString department;
    double wage;
};

// 职工1 to 职工30 of 财务部, 人事部 and 后勤部 in turn, paid 500 and 50 more each.
inline std::vector<Clerk> thirtyClerks()
{
    const QStringList departments = {QStringLiteral("财务部"), QStringLiteral("人事部"), QStringLiteral("后勤部")};
    std::vector<Clerk> staff;
    for (int i = 0; i < 30; ++i)
        staff.push_back({QStringLiteral("职工%1").arg(i + 1), departments[i % 3], 500.0 + 50 * i});
    return staff;
}

// Fills the dialog and presses 创建报表.
inline void createWageReport(TForm_QuickReport &form)
{
    form.ReportName_Edit->setText(QStringLiteral("工资月报"));
    form.Group_RadioButton->setChecked(true);
    form.GroupFieldName_ComboBox->setCurrentText(QStringLiteral("部门"));
    form.Field_ComboBox->setCurrentText(QStringLiteral("工资"));
    form.Condition_ComboBox->setCurrentText(QStringLiteral(">"));
    form.Content_MaskEdit->setText(QStringLiteral("1000"));
    form.Append_ButtonClick();
    form.CreateReport_ButtonClick();
}
