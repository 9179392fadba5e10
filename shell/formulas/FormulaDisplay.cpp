// The formula dialogs' shared display and gauges; see FormulaDisplay.h.
#include "shell/formulas/FormulaDisplay.h"

#include "platform/ui/ProgressSeam.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace formulacommands {
namespace {

// Returns the widget with its own type, so a member can be created and named in one step of an
// initializer list.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

FormulaDisplay::FormulaDisplay(QDialog &dialog)
    : Column_ListBox(named(new QListWidget(&dialog), "Column_ListBox")),
      TablesName_Edit(named(new QLineEdit(&dialog), "TablesName_Edit")),
      Expression_Memo(named(new QPlainTextEdit(&dialog), "Expression_Memo")),
      Condition_Memo(named(new QPlainTextEdit(&dialog), "Condition_Memo"))
{
    TablesName_Edit->setReadOnly(true);
    Expression_Memo->setReadOnly(true);
    Condition_Memo->setReadOnly(true);
}

// Entries without a target get no row, so row numbers and formula indexes can differ; listed maps
// one to the other. Targets "A", "" and "B" give two rows and listed = {0, 2}, so row 1 stands for
// formula 2.
void FormulaDisplay::list(const Unit_DM::TablesExpression &formulas)
{
    Column_ListBox->clear();
    listed.clear();
    for (size_t k = 0; k < formulas.size(); ++k) {
        if (formulas[k].TargetField.isEmpty())
            continue;
        listed.push_back(k);
        Column_ListBox->addItem(formulas[k].TargetField);
    }
    if (Column_ListBox->count() > 0)
        Column_ListBox->setCurrentRow(0);
    // Called directly so that the display is also cleared when the list is empty and no row can be
    // selected.
    show(formulas);
}

void FormulaDisplay::show(const Unit_DM::TablesExpression &formulas)
{
    const int row = Column_ListBox->currentRow();
    // Covers no selected row, a row not yet in listed while the list is being refilled, and a
    // formula list shorter than the one that was listed.
    if (row < 0 || size_t(row) >= listed.size() || listed[size_t(row)] >= formulas.size()) {
        TablesName_Edit->clear();
        Expression_Memo->clear();
        Condition_Memo->clear();
        return;
    }
    const Unit_DM::TablesExpressionList &formula = formulas[listed[size_t(row)]];
    Expression_Memo->setPlainText(u'[' + formula.TargetField + QStringLiteral("]=") + formula.Expression);
    Condition_Memo->setPlainText(formula.Condition);
    TablesName_Edit->setText(formula.TableName);
}

// The list box spans rows 1 to 6 beside the captions and fields in rows 0 to 5. A dialog adds its
// own rows from 7 on.
void FormulaDisplay::place(QGridLayout &form) const
{
    QWidget *dialog = Column_ListBox->parentWidget();
    form.addWidget(new QLabel(QStringLiteral("公式列表"), dialog), 0, 0);
    form.addWidget(Column_ListBox, 1, 0, 6, 1);
    form.addWidget(new QLabel(QStringLiteral("数据表"), dialog), 0, 1);
    form.addWidget(TablesName_Edit, 1, 1, 1, 2);
    form.addWidget(new QLabel(QStringLiteral("公式"), dialog), 2, 1);
    form.addWidget(Expression_Memo, 3, 1, 1, 2);
    form.addWidget(new QLabel(QStringLiteral("计算条件"), dialog), 4, 1);
    form.addWidget(Condition_Memo, 5, 1, 1, 2);
}

QProgressBar *gauge(QDialog &dialog, const char *name)
{
    auto *bar = named(new QProgressBar(&dialog), name);
    bar->setRange(0, 1);
    bar->setValue(0);
    return bar;
}

void moveGauge(QDialog &dialog, QProgressBar &gauge, int position, int maximum)
{
    // A range of 0 would make the bar a busy indicator.
    gauge.setRange(0, qMax(maximum, 1));
    gauge.setValue(position);
    // The seam is told the maximum as given, not the adjusted one: a reset with 0 and 0 sets the
    // bar's range to 0 to 1 but reports a maximum of 0.
    ui::reportProgress(dialog, {ui::ProgressStep::Kind::Moved, dialog.objectName(), gauge.objectName(), position,
                                maximum});
}

} // namespace formulacommands
