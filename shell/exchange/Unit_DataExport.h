// The export dialog "数据导出": the columns the grid shows, checked by the
// user, written with the grid's rows (its filter and sort, unsaved changes
// included) into a new dBase or FoxPro table, an Excel workbook or a text
// file, through the batch copier.
//
// Promises:
// - Nothing is written without a checked column, into an Access database
//   (which nothing here can write), or as a table into a folder that holds
//   a system; a workbook or text file goes there only under its own
//   extension, so it never takes the place of a file of the system.
// - An existing table of the shown table's name in the chosen folder is
//   replaced only after the user agreed ("存盘提示"); an existing workbook
//   or text file only after the save form asked.
// - "数据导出完毕！" is said only when the rows were written; the dialog
//   then closes.
#pragma once

#include "shell/OpeningDialog.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class TForm_Tablinum;

class TForm_ExportData : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_ExportData(TForm_Tablinum *owner);

    QGroupBox *GroupBox1;
    QListWidget *SelectField_CheckListBox;
    QCheckBox *SelectAll_CheckBox;
    QPushButton *CreateTable_Button;
    QPushButton *Cancel_Button;

    static inline const QString noColumns = QStringLiteral("没有选择导出的数据栏目，请检查！");
    static inline const QString systemFolder =
        QStringLiteral("所选文件夹中存放着一个系统，不能把数据导出到这里，请另选文件夹！");
    static inline const QString systemFile = QStringLiteral("不能用导出的文件替换系统的文件，请另选文件名！");
    static inline const QString done = QStringLiteral("数据导出完毕！");
    // The question before a table of the same name is replaced.
    static QString replaceQuestion(const QString &tableName);

    // The grid's columns but the row key, in grid order, none checked, the
    // first one current.
    void FormActivate() override;
    // Checking it checks every column; clearing it changes nothing.
    void SelectAll_CheckBoxClick(bool checked);
    // "全选" follows the list: checked exactly when every column is.
    void SelectField_CheckListBoxClick();
    // The extension a name typed without one gets under the save form's type.
    static QString SaveDialog1TypeChange(int type);
    void CreateTable_ButtonClick();

    QStringList checkedColumns() const;

private:
    TForm_Tablinum &window;
};

extern TForm_ExportData *Form_ExportData;
