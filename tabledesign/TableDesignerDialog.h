// The table designer's window: the table's name, its fields in a list, and
// the editors of the selected field (name, kind, width, decimals, column
// title, display width), with buttons to add, delete and move fields.
//
// The window only binds its controls to a TableDesign; every change goes
// into the design at once, and 确定 writes it (DesignWriting.h). A refused
// design is told in a warning box and the window stays open with the
// user's work, so nothing is written until the design passes. Each method
// a button or editor runs is public, so a test can play the user without a
// screen. Shown through ui::execModal only.
#pragma once

#include "tabledesign/TableDesign.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tabledesign {

class TableDesignerDialog : public QDialog {
    Q_OBJECT

public:
    TableDesignerDialog(TableDesign design, QWidget *parent);

    const TableDesign &design() const { return designed; }
    // What the designer hands back once 确定 succeeded; empty before.
    const QString &answer() const { return answerText; }
    // The selected field; -1 when none.
    int currentField() const;

    QLineEdit *TableName_Edit;
    QTableWidget *Fields_Grid;
    QLineEdit *FieldName_Edit;
    QComboBox *FieldKind_ComboBox;
    QSpinBox *FieldWidth_SpinBox;
    QSpinBox *FieldDecimals_SpinBox;
    QLineEdit *FieldTitle_Edit;
    QSpinBox *DisplayWidth_SpinBox;
    QPushButton *AddField_Button;
    QPushButton *DeleteField_Button;
    QPushButton *MoveUp_Button;
    QPushButton *MoveDown_Button;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

    // What the controls run.
    void selectField(int index);
    void addField();
    void deleteField();
    void moveUp();
    void moveDown();
    // Writes the design; accepts the window when it was written, else tells
    // why and returns false.
    bool confirm();

private:
    void buildControls();
    void connectEditors();
    void showFields();
    void showRow(int index);
    void showEditors();
    void moveCurrent(int step);
    // Runs an edit of the selected field and shows its row again.
    template <typename Edit>
    void editCurrent(Edit edit);

    TableDesign designed;
    QString answerText;
    bool showing = false; // the editors are being filled, not edited
};

} // namespace tabledesign
