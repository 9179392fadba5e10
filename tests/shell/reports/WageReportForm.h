// The quick report the report tests make of 职工: 工资月报, grouped by 部门,
// over the clerks paid more than 1000, its dialog filled as a user fills it.
#pragma once

#include "designer/Unit_QuickReport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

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
