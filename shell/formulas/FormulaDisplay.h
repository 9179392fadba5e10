// What the formula dialogs share: the list of targets, the display of the
// chosen formula ("[" target "]=" expression, its condition and its table)
// and the gauges that report each step through the progress seam.
#pragma once

#include "store/Unit_DM.h"

#include <QString>
#include <vector>

class QDialog;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;

namespace formulacommands {

struct FormulaDisplay {
    QListWidget *Column_ListBox;
    QLineEdit *TablesName_Edit;
    QPlainTextEdit *Expression_Memo;
    QPlainTextEdit *Condition_Memo;

    // Made as children of the dialog; the memos are read-only.
    explicit FormulaDisplay(QDialog &dialog);
    // Lists every target of the formulas (an entry without one, such as the
    // empty entry of an empty list, is left out) and shows the first.
    void list(const Unit_DM::TablesExpression &formulas);
    // Shows the formula of the selected row, or nothing.
    void show(const Unit_DM::TablesExpression &formulas);
    // The list and the display with their captions in rows 0 to 6 of the form.
    void place(QGridLayout &form) const;

private:
    std::vector<size_t> listed; // the formula of each row of the list
};

// A gauge named so, standing at 0.
QProgressBar *gauge(QDialog &dialog, const char *name);
// Moves the gauge and tells the progress seam.
void moveGauge(QDialog &dialog, QProgressBar &gauge, int position, int maximum);

} // namespace formulacommands
