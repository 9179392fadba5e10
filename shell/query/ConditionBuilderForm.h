// The form that the dialogs building a condition share: the two modes
// (a field comparison or a symbol), the field, comparison, value and
// connector boxes with the date format chooser, the symbol box, the memo
// and the buttons 增加, 清除, 确定 and 取消, laid out alike in each.
//
// Promises: each component carries its object name; a member dialog gives
// what differs (which fields, kinds and comparisons it offers, what a piece
// becomes, what 确定 does) by overriding the four handlers below, which the
// form's controls call.
#pragma once

#include "platform/db/FieldValue.h"
#include "shell/OpeningDialog.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class MaskEdit;
}

class ConditionBuilderForm : public OpeningDialog {
    Q_OBJECT

public:
    static inline const QString dateMask = QStringLiteral("!9999-99-99;1;_");

    // Field mode: the field, comparison and connector boxes, 增加 and 清除.
    void addField_RadioButtonClick();
    // Either mode as checked, then the memo takes the focus.
    void AddQueto_RadioButtonClick();
    // "格式": the date format chooser, preselecting the value edit's present
    // format; the chosen one becomes the value edit's mask.
    void Format_ButtonClick();
    virtual void Field_ComboBoxChange() = 0;
    virtual void Append_ButtonClick() = 0;
    virtual void Modify_ButtonClick() = 0;
    virtual void Ok_ButtonClick() = 0;

    QLabel *Label1;
    QGroupBox *GroupBox1;
    QRadioButton *addField_RadioButton;
    QRadioButton *AddQueto_RadioButton;
    QGroupBox *GroupBox2;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QComboBox *Field_ComboBox;
    QComboBox *Condition_ComboBox;
    ui::MaskEdit *Content_MaskEdit;
    QComboBox *Content_ComboBox;
    QComboBox *Connect_ComboBox;
    QPushButton *Format_Button;
    QGroupBox *GroupBox3;
    QLabel *Label7;
    QComboBox *Queto_ComboBox;
    QPlainTextEdit *Memo1;
    QPushButton *Append_Button;
    QPushButton *Modify_Button;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

protected:
    // The form below the first `top` pixels of the dialog, which are the
    // member's own; `memoTitle` is the label above the memo.
    ConditionBuilderForm(QWidget *owner, const QString &memoTitle, int top);

    // The form as it opens: the fields offered (none chosen), the
    // connectors (the first chosen) and the symbols, in field mode.
    void startBuilding(const QStringList &fields);
    // A logical field shows the value box with 真 and 假 (none chosen); any
    // other shows the value edit without a mask, a date one with the date
    // mask and today's date. The comparison box then offers the
    // comparisons, none chosen.
    void setUpValueBoxes(db::FieldCategory kind, const QStringList &comparisons);
    // The value box's text for a logical field, else the value edit's with
    // the literals of its mask.
    QString typedValue(db::FieldCategory kind) const;

private:
    void layOut(int top);
};
