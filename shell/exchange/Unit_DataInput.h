// The import wizard "数据导入": brings the rows of a table of an outside
// file (Access, FoxPro, Excel, Paradox) into the data table the grid shows,
// appending them (all, or those meeting conditions) or updating the table's
// rows from them (joined by conditions, or by related columns too).
//
// Promises:
// - A file of the Access type is refused, unopened, unless it is an Access
//   database.
// - Each page's checks stop the wizard on that page with their message;
//   完成 writes nothing until every chosen name is a column of its table,
//   every column to be written may be changed by the user and every source
//   column can be staged.
// - The rows reach the table by one statement of the free-table engine over
//   a staging table (store/ImportStaging.h), whose files are gone after
//   every 完成, a failed one too; appended rows get keys unique in their
//   table, drawn into the open system's registry.
// - Source names are only shown and mapped: statements name the staging
//   table's positional columns and the shown table's own, quoted.
// - After an import the grid shows the table anew and the wizard closes; a
//   failed one leaves the wizard open with the error shown.
#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/MemoryDataSet.h"
#include "platform/db/Table.h"
#include "shell/OpeningDialog.h"
#include "store/ImportSource.h"
#include "store/ImportStatements.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TDBGridPro;
class TDBGridTn;
class TForm_Tablinum;
class ImportStaging;

class TForm_DataInput : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_DataInput(TForm_Tablinum *owner);
    ~TForm_DataInput() override;

    enum Page { FilePage, SourcePage, MappingPage, ConditionPage, RelationPage };
    // The columns of the mapping and relation grids.
    static inline const QString Selected = QStringLiteral("栏目选择");
    static inline const QString ColumnName = QStringLiteral("栏目名称");
    static inline const QString ColumnType = QStringLiteral("栏目类型");
    static inline const QString SourceName = QStringLiteral("来源字段名称");
    static inline const QString RelatedColumn = QStringLiteral("本表关联栏目");
    static inline const QString Connector = QStringLiteral("连接符");
    static inline const QString RelatedSource = QStringLiteral("源表关联字段");

    void FormActivate() override;

    // The wizard's warning box; Refuse then ends the handler (db::Abort).
    static void Warn(const QString &text);
    [[noreturn]] static void Refuse(const QString &text);

    // --- page 0
    void File_ButtonClick();
    void NoPassword_CheckBoxClick();
    void AppendData_RadioButtonClick();
    void UpdateData_RadioButtonClick();
    bool CheckFileName();
    // Builds the source's connection text and tries it; a source that
    // cannot be opened is told, and the wizard goes on.
    void SetODBC();

    // --- moving through the pages of the mode
    void Next_ButtonClick();
    void Previous_ButtonClick();
    std::vector<int> PageSequence() const;
    // The mode with neither conditions nor relations.
    bool AppendsAll() const;

    // --- page 1: the source table
    void Get_SourceTable();
    // Another table chosen: shown and used from then on.
    void Source_ComboBoxChange();
    void BuildFieldGrids();

    // --- page 3: the conditions
    void QueryCondition_initialize();
    bool ValidateCondition();
    void Append_ButtonClick();
    void Delete_ButtonClick();

    // --- page 4 and 完成
    bool CheckRelation();
    bool CheckFieldSelection();
    void Finish_ButtonClick();
    // Copies the source's rows into the staging table, an append's with
    // their new keys.
    void FillTempTable(ImportStaging &staging);
    // The key of the next appended row: unused in the shown table and
    // registered at once, so no two rows of one import share it.
    static qint32 NumberTempRows();

    const db::Table *SourceTable() const { return sourceTable.get(); }
    db::MemoryDataSet *FieldSelection() const { return fieldSelection.get(); }
    db::MemoryDataSet *Relations() const { return relations.get(); }

    QPushButton *Previous_Button;
    QPushButton *Next_Button;
    QPushButton *Finish_Button;
    QPushButton *Cancel_Button;
    QStackedWidget *Notebook1;
    // page 0
    QGroupBox *GroupBox1;
    QLineEdit *File_Edit;
    QPushButton *File_Button;
    QLineEdit *UserName_Edit;
    QLineEdit *Password_Edit;
    QCheckBox *NoPassword_CheckBox;
    QGroupBox *FillMode_GroupBox;
    QRadioButton *AppendData_RadioButton;
    QRadioButton *UpdateData_RadioButton;
    QGroupBox *AppendMode_GroupBox;
    QRadioButton *AppendAlldata_RadioButton;
    QRadioButton *AppendContinue_RadioButton;
    QGroupBox *UpdateMode_GroupBox;
    QRadioButton *UpDateAll_RadioButton;
    QRadioButton *UpdateCondition_RadioButton;
    // page 1
    QGroupBox *GroupBox2;
    QComboBox *Source_ComboBox;
    QGroupBox *GroupBox3;
    TDBGridTn *Source_DBgrid;
    // page 2
    QGroupBox *GroupBox4;
    TDBGridTn *SelectField_DBGridTn;
    // page 3
    QGroupBox *GroupBox5;
    QTreeWidget *Field_ListView;
    QComboBox *Field_ComboBox;
    QComboBox *Condition_ComboBox;
    QLineEdit *Content_Edit;
    QComboBox *Connect_ComboBox;
    QPushButton *Append_Button;
    QPushButton *Delete_Button;
    // page 4
    QGroupBox *GroupBox6;
    TDBGridPro *Update_DBGridPro;

private:
    void layOut();
    void showPage(int page);
    // Opens the named table of the source and shows it; false when it cannot be read.
    void openSourceTable(const QString &name);
    QStringList sourceColumnNames() const;
    // The 0-based position of the source column of that name; -1 when none.
    int sourcePosition(const QString &name) const;
    db::FieldKind sourceKind(int position) const;
    // Rows of the relation grid with both columns set.
    std::vector<ImportStatements::Relation> completeRelations() const;
    std::vector<ImportStatements::Condition> conditions() const;
    // The selected rows of the mapping grid; db::Abort after its box when a
    // source name is no source column or a column may not be changed.
    std::vector<ImportStatements::TargetColumn> selectedColumns() const;
    void runImport();

    TForm_Tablinum &window;
    QString sourceFile; // with its folder
    std::optional<ImportSource::Kind> kind;
    std::unique_ptr<db::Table> sourceTable;
    db::DataSource sourceSource;
    std::unique_ptr<db::MemoryDataSet> fieldSelection;
    db::DataSource fieldSelectionSource;
    std::unique_ptr<db::MemoryDataSet> relations;
    db::DataSource relationSource;
};

extern TForm_DataInput *Form_DataInput;
