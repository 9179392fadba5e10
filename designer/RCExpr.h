// The expression dialog: a box the user writes an expression into, with
// buttons that put operators, data fields and report variables at the
// caret, each in place of the selected text.
//
// "数据字段..." lists the data sets RCVar::MasterDataSet and
// RCVar::DetailDataSet name, which the caller sets before showing it.
#pragma once

#include <QDialog>

#include <array>

class QPlainTextEdit;
class QPushButton;

class TForm_Expr : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Expr(QWidget *owner = nullptr);

    // The operator button `index` (0 "+" to 12 "Not"): its caption and a
    // blank.
    void OperatorButtonClick(int index);
    // "数据字段...": the chosen field as "#" name "#".
    void InsDBBtnClick();
    // "变量...": the chosen variable as "#[" name "]".
    void InsVarBtnClick();
    QString expression() const;

    static constexpr int OperatorCount = 13;
    QPlainTextEdit *ExprMemo = nullptr;
    QPushButton *InsDBBtn = nullptr;
    QPushButton *InsVarBtn = nullptr;
    QPushButton *InsTableBtn = nullptr;
    std::array<QPushButton *, OperatorCount> frSpeedButtons{};

private:
    void insertAtCaret(const QString &text);
};
