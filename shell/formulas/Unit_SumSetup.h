// The dialog "设置汇总模式": a summary of the shown data table defined from
// its group fields, summed fields, one statistic, an optional record count
// and an optional condition, run into its summary table and stored so that
// 数据汇总 can run it again.
//
// Promises:
// - 报表汇总 checks the choices and the name before anything is written:
//   the name must be a table name and may not name a data or field table
//   of the system, and a rights position must be free.
// - The summary table is written first; only then its Collect row (in one
//   transaction), its entry in the system's lists, the system file and the
//   tree. A statement the engine refuses leaves no Collect row behind.
// - Values typed for the condition enter the stored statement only after
//   its names were lower-cased and numbered, so they keep their letters.
// - With 自动生成报表 checked the summary's report is made after its table
//   (Unit_SumSetup_Report.cpp): never without a printer, the report name
//   checked as a file name before anything is written, an existing report
//   file replaced only when the user says so; file first, then its row.
// - Columns reordered or resized with 调整报表属性 keep their order and
//   width for as long as they stay checked.
// The dialog frees itself when it closes.
#pragma once

#include "designer/ReplaceReportFile.h"
#include "formula/CollectCondition.h"
#include "formula/CollectSql.h"
#include "report/PrinterCatalogue.h"
#include "shell/OpeningDialog.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TForm_Tablinum;
class TRCReportControl;
namespace ui {
class MaskEdit;
}

class TForm_SumSetup : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_SumSetup(TForm_Tablinum *owner);

    static inline const QString noGroupField = QStringLiteral("没有选择分组字段，请检查！");
    static inline const QString noName = QStringLiteral("汇总数据文件名不可为空，请检查！");
    static inline const QString noReportName = QStringLiteral("报表文件名不可为空，请检查！");
    static inline const QString tableName = QStringLiteral("汇总数据文件名不能与数据表或字段表同名，请检查！");
    static inline const QString noPosition = QStringLiteral("汇总表已达999个，无法再建立汇总表！");
    static inline const QString badExpression = QStringLiteral("查询表达式错误，请检查！");
    static inline const QString notANumber = QStringLiteral("查询值必须是数字，请检查！");
    static inline const QString quoteInValue = QStringLiteral("查询值不能含有双引号，请检查！");
    static inline const QString finished = QStringLiteral("数据表汇总完毕！");
    static inline const QString dateMask = QStringLiteral("!9999-99-99;1;_");

    void FormActivate() override;
    void LoadFieldLists();
    // A group field checked or unchecked: GroupOrder follows.
    void Group_CheckListBoxClickCheck(QListWidgetItem *item);
    void Field_ComboBoxChange();
    void Format_ButtonClick();
    // 增加: a comparison (field mode) or a symbol (symbol mode); a field
    // name that is not in the list raises the field-not-found error.
    void Append_ButtonClick();
    // 清除
    void Modify_ButtonClick();
    // The condition builder's controls follow 汇总所有数据 / 自定义数据汇总条件.
    void ConditionModeClick();
    // 报表汇总
    void GroupOk_ButtonClick();
    bool CheckNames();
    // Whether the symbol may go at the memo's caret; else the warning and false.
    bool CheckExpression(const QString &symbol);
    // The statement in names form for the dialog's choices.
    QString BuildCollectSql(const QString &connection, const QString &tableName, const QString &condition) const;
    // The summary's report, when 自动生成报表 is checked.
    static inline const QString noPrinter = QStringLiteral("未安装打印机");
    static inline const QString &reportExists = designer::replaceReportFileQuestion;
    void CreateCollectReport();
    void Paper_Initialize();
    // The report columns from the check lists (adjusted ones keep their place).
    void GetReportFields();
    void PrintPreview_ButtonClick();
    void Adujst_ButtonClick();
    QStringList ReportFields;
    QStringList ReportWidths;
    // The current printer's papers, parallel to Paper_ComboBox.
    std::vector<report::PaperEntry> Papers;

    collect::SummaryChoice Choice() const;
    static QStringList CheckedTexts(const QListWidget &list);
    const collect::CollectCondition &Condition() const { return condition; }

    QStringList OwnFields;
    std::vector<collect::MatchField> MatchFields;
    QStringList MatchTables;
    QStringList GroupOrder;
    QString LastEditText;

    QGroupBox *Group_GroupBox;
    QRadioButton *Group_RadioButton;
    QRadioButton *NoGroup_RadioButton;
    QListWidget *Group_CheckListBox;
    QGroupBox *Collect_GroupBox;
    QListWidget *Sum_CheckListBox;
    QCheckBox *Count_CheckBox;
    QRadioButton *Sum_RadioButton;
    QRadioButton *Avg_RadioButton;
    QRadioButton *Min_RadioButton;
    QRadioButton *Max_RadioButton;
    QRadioButton *AllData_RadioButton;
    QRadioButton *Custom_RadioButton;
    QGroupBox *Condition_GroupBox;
    QRadioButton *addField_RadioButton;
    QRadioButton *AddQueto_RadioButton;
    QComboBox *Field_ComboBox;
    QComboBox *Condition_ComboBox;
    ui::MaskEdit *Content_MaskEdit;
    QComboBox *Content_ComboBox;
    QComboBox *Connect_ComboBox;
    QPushButton *Format_Button;
    QComboBox *Queto_ComboBox;
    QPlainTextEdit *Memo1;
    QPushButton *Append_Button;
    QPushButton *Modify_Button;
    QComboBox *Paper_ComboBox;
    QCheckBox *Landscape_CheckBox;
    QCheckBox *AutoReport_CheckBox;
    QLineEdit *ReportName_Edit;
    QLineEdit *CollectName_Edit;
    QPushButton *GroupOk_Button;
    QPushButton *PrintPreview_Button;
    QPushButton *Adujst_Button;
    QPushButton *Cancel_Button;

protected:
    // Leaves the report commands a fresh data set (FormClose).
    void done(int result) override;

private:
    void layOut();
    void readMatchFields();
    bool nameIsUsable(const QString &name);
    void insertIntoMemo(const QString &piece);
    int fieldWidth(const QString &column) const;
    bool recordReport(TRCReportControl &sheet);
    // Main_ADOQuery, named so, over the summary table.
    void openSummaryQuery(const QString &queryName, const QString &summary);

    TForm_Tablinum &window;
    collect::CollectCondition condition;
    // What 调整报表属性 last set, until its columns are unchecked.
    QStringList adjustedFields;
    QStringList adjustedWidths;
    // The report recorded last in this dialog, which 打印预览 shows.
    QString previewFile;
    QString previewSummary;
};

extern TForm_SumSetup *Form_SumSetup;
