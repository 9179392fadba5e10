// The field-table designer: the sub-fields of the field table that the
// current column's field owns, or of the one it is about to own, with
// buttons to add, change, delete and move them; 确定 makes or changes the
// field table.
//
// The list is the design. Beside it, Unit_Initialize::FieldTableFields
// keeps one record per sub-field the designer has known since it opened
// (what is stored and what the user made of it; a sub-field added since
// has no OldName), found by its NewName; deleting a row marks its record.
// 确定 saves the final state of the list in one step: a new field table
// through CreateFieldTable (its file name asked first), a changed one
// through AlterFieldTable; either writes all or nothing. 确定 closes the
// dialog whatever its save did; the user has seen why a save failed.
//
// A field table whose file is missing is neither made nor changed: the
// designer says so and closes at once.
#pragma once

#include "shell/OpeningDialog.h"

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Unit_DM {
struct Field_NameList;
}

class TForm_MemoTableSetup : public OpeningDialog {
    Q_OBJECT

public:
    enum ListColumn { NameColumn, KindColumn, WidthColumn, DecimalsColumn };

    // The designer of the field table of that field of the current table.
    TForm_MemoTableSetup(QWidget *parent, int fieldNumber);

    // Reads the stored design: caption, list and pending records.
    void FormActivate() override;
    // 增加 and 修改 (with a row selected) open the sub-field dialog.
    void Button1Click();
    void Modify_ButtonClick();
    // Marks the selected row's record deleted and removes the row.
    void Button2Click();
    void Up_BitBtnClick();
    void Down_BitBtnClick();
    // Saves the design.
    void BitBtn1Click();
    // Forgets the pending records once the dialog has closed.
    void FormClose();

    QTreeWidgetItem *SelectedRow() const;
    // The captions of the list rows, in list order.
    QStringList Captions() const;
    // The pending record of a list row: the first not deleted whose NewName
    // is the caption; -1 when there is none.
    static int RecordIndexOf(const QString &caption);
    // Adds a list row at the end.
    void AddRow(const QString &name, int kind, int width, int decimals);

    QTreeWidget *Field_ListView;
    QPushButton *Up_BitBtn;
    QPushButton *Down_BitBtn;
    QPushButton *Button1;
    QPushButton *Modify_Button;
    QPushButton *Button2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    // Set during a save when a sub-field got a new name.
    bool FieldRenamed = false;

private:
    // The records of the list rows, in list order.
    std::vector<Unit_DM::Field_NameList> listedRecords() const;
    void saveNewTable();
    void moveSelectedRow(int step);
    void openSubFieldDialog(quint8 mode);

    const int fieldNumber;
};
