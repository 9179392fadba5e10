// The field-table editor "编辑字段表": the rows of the field table of the
// main grid's current column that hang off the main grid's current row,
// edited under the sub-fields' input conditions and written in one batch
// when the user saves.
//
// Promises:
// - Only the owner row's rows show (FieldRowID = Unit_Initialize::CurRowID);
//   a new row's MRowID differs from every MRowID in the file and from every
//   key drawn while the editor is open (the field-row registry).
// - Nothing reaches the file before "保存" is answered Yes, except what the
//   query writes at once (the deletions of a query that posts by key).
//   Closing by the frame or Esc with changes asks as "保存" does.
// - A read-only editor (the user may not change the owning field, or the
//   table refuses writes) offers no row command, paste, calculation or save.
// - Unit_Initialize::OperationMode is 5 after "保存", 0 after "放弃"; the
//   field-row registry is the editor's while it lives and null after.
//
// The opening and the commands are here, the rows' commands in
// EditFieldTableRows.cpp, the entry rules in EditFieldTableRules.cpp.
#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Value.h"
#include "shell/OpeningDialog.h"
#include "shell/fieldtables/SubFieldInputRows.h"
#include "store/ADOXQuery.h"

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class TDBGridPro;
class TForm_Tablinum;
namespace RowKeys {
class KeyPairRegistry;
}
namespace db {
class Field;
}

class TForm_EditFieldTable : public OpeningDialog {
    Q_OBJECT

public:
    TForm_EditFieldTable(TForm_Tablinum *mainWindow, bool readOnly);
    ~TForm_EditFieldTable() override;

    TDBGridPro *FieldTable_DBGrid;
    db::DataSource DataSource1;
    std::unique_ptr<TADOXQuery> FieldTable_ADOXQuery;
    QMenu *PopupMenu1;
    QAction *CopyMenu;
    QAction *PasteMenu;
    QAction *Add;
    QAction *Insert;
    QAction *Delete;
    QAction *Frozen_Col;
    QAction *Cancel_Frozen;
    QAction *Sort;
    QAction *Find;
    QAction *Current_CalcNew;
    QPushButton *Button1;
    QPushButton *Button2;

    // --- opening
    void FormActivate() override;
    bool IsReadOnly() const { return readOnly; }

    // --- the context menu's commands
    void AddClick();
    void InsertClick();
    void DeleteClick();
    void CopyMenuClick();
    void PasteMenuClick();
    void Frozen_ColClick();
    void Cancel_FrozenClick();
    void SortClick();
    void FindClick();
    // 数据计算 (logged 字段表数据计算): the calculation dialog of this field table over the rows shown.
    void Current_CalcNewClick();
    // --- the grid's events
    void FieldTable_DBGridColEnter();
    void FieldTable_DBGridRowChange();
    void PopupMenu1Popup();
    void FieldTable_DBGridFixTitleClick();
    void FieldTable_DBGridFixColClick();
    void FieldTable_DBGridSelectCellClick();
    // --- 保存 and 放弃
    void Button1Click();
    void Button2Click();

    // --- the entry rules
    void LoadPickLists();
    void ApplyColumnDefaults(db::DataSet &row);
    // Numbers the new row's sub-field of the rule after the previous row's value.
    void ApplyAutoNumber(const SubFieldInputRows::InputRow &rule, const QString &previous);
    // Fills the rule's sub-field of the current row while it is empty.
    void ApplyFillRule(const SubFieldInputRows::InputRow &rule);
    void FieldChange(db::Field &field);
    bool CheckInputRange(double value);
    void ApplyMatchReplace(const QString &displayField, const QString &newText, const QString &oldText);
    void CalcCurrentRow();

    // The frame's close box and Esc.
    void reject() override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildComponents();
    void connectEvents();
    void buildRegistry();
    void openRows();
    void buildColumns();
    void enableCommands();
    // The one routine every new row goes through (the query's after-insert
    // handler): its key, defaults, automatic numbers and fills.
    void FillNewRow(db::DataSet &rows);
    void addRow(bool append);
    std::vector<SubFieldInputRows::InputRow> rules() const;
    // The asking and writing of 保存; true when the editor may close.
    bool saveAndClose();
    void closeAs(int result);
    // Visits every owner row from the first with the grid's updates held.
    void forEachRow(const std::function<void(int row)> &visit);
    QString subFieldName(int subField) const;
    int subFieldNumber(const QString &name) const;

    TForm_Tablinum *mainWindow;
    bool readOnly;
    int OwnerFieldNumber = 0;
    QString OwnerFieldName;
    QString FieldTableName;
    db::Value EnteredValue;
    std::unique_ptr<RowKeys::KeyPairRegistry> registry;
    // Set while the editor writes fields itself, so the writes run no rule.
    bool writingRows = false;
    bool closing = false;
};

extern TForm_EditFieldTable *Form_EditFieldTable;
