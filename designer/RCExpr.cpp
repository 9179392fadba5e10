// The expression dialog. "数据表..." has nothing to offer yet and so does
// nothing.
#include "designer/RCExpr.h"

#include "designer/RCDialogParts.h"
#include "designer/RCInsertField.h"
#include "designer/RCSetupSystemVar.h"
#include "platform/ui/ModalDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lets the user compose an expression as plain text, all of which lives in ExprMemo. Each
// connected button ends in insertAtCaret: operators add their caption, while the field and
// variable buttons first run a modal dialog and wrap the chosen name in marks. A cancelled dialog
// or an empty choice leaves the text alone. The captions here are matched to buttons by index, so
// their order fixes both the grid position and the number that OperatorButtonClick receives.
const std::array<const char *, TForm_Expr::OperatorCount> operatorCaptions = {
    "+", "-", "*", "/", "=", "<>", ">", "<", ">=", "<=", "And", "Or", "Not"};

} // namespace

TForm_Expr::TForm_Expr(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_Expr"));
    setWindowTitle(QStringLiteral("Form_Expr"));
    auto *layout = new QVBoxLayout(this);
    auto *expressionGroup = new QGroupBox(QStringLiteral("表达式"), this);
    auto *expressionLayout = new QVBoxLayout(expressionGroup);
    ExprMemo = new QPlainTextEdit(expressionGroup);
    ExprMemo->setObjectName(QStringLiteral("ExprMemo"));
    expressionLayout->addWidget(ExprMemo);
    layout->addWidget(expressionGroup);

    auto *insertGroup = new QGroupBox(QStringLiteral("插入"), this);
    auto *insertLayout = new QVBoxLayout(insertGroup);
    auto *sources = new QHBoxLayout;
    // Captures the layout and group by reference, which is fine because it is called only while
    // the constructor runs.
    const auto sourceButton = [&](const QString &caption, const QString &name) {
        auto *button = new QPushButton(caption, insertGroup);
        button->setObjectName(name);
        sources->addWidget(button);
        return button;
    };
    InsDBBtn = sourceButton(QStringLiteral("数据字段..."), QStringLiteral("InsDBBtn"));
    InsVarBtn = sourceButton(QStringLiteral("变量..."), QStringLiteral("InsVarBtn"));
    InsTableBtn = sourceButton(QStringLiteral("数据表..."), QStringLiteral("InsTableBtn"));
    connect(InsDBBtn, &QPushButton::clicked, this, &TForm_Expr::InsDBBtnClick);
    connect(InsVarBtn, &QPushButton::clicked, this, &TForm_Expr::InsVarBtnClick);
    insertLayout->addLayout(sources);
    auto *operators = new QGridLayout;
    for (int i = 0; i < OperatorCount; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(operatorCaptions[size_t(i)]), insertGroup);
        // Object names count from 1 while indexes count from 0: index 0 is frSpeedButton1 and
        // index 12 is frSpeedButton13.
        button->setObjectName(QStringLiteral("frSpeedButton%1").arg(i + 1));
        // The index is captured by value; a reference to the loop variable would dangle by the
        // time of a click.
        connect(button, &QPushButton::clicked, this, [this, i] { OperatorButtonClick(i); });
        // Seven buttons to a row: index 6 (">") lands in row 0, column 6, index 7 ("<") in row 1,
        // column 0.
        operators->addWidget(button, i / 7, i % 7);
        frSpeedButtons[size_t(i)] = button;
    }
    insertLayout->addLayout(operators);
    layout->addWidget(insertGroup);
    designer::addDialogButtons(*this, *layout, designer::ButtonCaptions::WithAccelerators);
}

void TForm_Expr::insertAtCaret(const QString &text)
{
    ExprMemo->insertPlainText(text);
    // Clicking a button can take the focus from the box; giving it back lets the user go on typing
    // after the inserted text.
    ExprMemo->setFocus();
}

// The index must lie within 0 to 12, as the array access is unchecked. Index 10 inserts "And" and
// a blank.
void TForm_Expr::OperatorButtonClick(int index)
{
    insertAtCaret(frSpeedButtons[size_t(index)]->text() + QLatin1Char(' '));
}

void TForm_Expr::InsDBBtnClick()
{
    // Created on the heap because this dialog deletes itself after closing; a local object would
    // be destroyed twice.
    const QPointer<TForm_InsertField> dialog = new TForm_InsertField(this);
    dialog->ListDataSets();
    // The pointer is tested after the modal run, since the dialog may have been destroyed
    // meanwhile, for instance along with its owner.
    if (ui::execModal(*dialog) != QDialog::Accepted || !dialog)
        return;
    const QString field = designer::chosenEntry(*dialog->SourceField_ListBox);
    // A field named qty is inserted as "#qty#".
    if (!field.isEmpty())
        insertAtCaret(QLatin1Char('#') + field + QLatin1Char('#'));
}

void TForm_Expr::InsVarBtnClick()
{
    // A local object will do here, unlike in InsDBBtnClick, and its list is filled by this method
    // before it is shown.
    TForm_SystemVar dialog(this);
    dialog.SystemVar_ListBox->addItems({QStringLiteral("页码"), QStringLiteral("总页数"), QStringLiteral("时间"),
                                        QStringLiteral("日期"), QStringLiteral("行号"), QStringLiteral("记录号")});
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    const QString variable = designer::chosenEntry(*dialog.SystemVar_ListBox);
    // Choosing "页码" inserts "#[页码]"; the bracket after the first mark sets a variable apart from a
    // field.
    if (!variable.isEmpty())
        insertAtCaret(QStringLiteral("#[") + variable + QLatin1Char(']'));
}

// Hands back the text as it stands, with no check of its syntax.
QString TForm_Expr::expression() const { return ExprMemo->toPlainText(); }
