// The quick-report dialog (快速报表制作): the user picks the printed fields
// of the table selected in the main window, their order, widths and
// statistics, grouping, style, paper, fonts, header and footer texts and a
// print condition; 创建报表 builds the report on the main window's sheet,
// saves it in the system folder and records it; 打印预览 shows it over the
// rows that meet the condition.
//
// The dialog initialises once (Initialize, before it is shown), so a later
// activation (after the preview, say) keeps what the user chose.
// Nothing is written until every choice was checked (CheckInput); without
// a printer nothing is measured or saved.
#pragma once

#include "designer/QuickCondition.h"
#include "designer/QuickReportContext.h"
#include "designer/QuickReportLayout.h"
#include "report/PrinterCatalogue.h"

#include <QDialog>
#include <QList>
#include <QSizeF>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TTnStringGrid;

class TForm_QuickReport : public QDialog {
    Q_OBJECT
public:
    TForm_QuickReport(QWidget *owner, quickreport::QuickReportContext context);

    void Initialize();
    bool CheckInput();
    void CollectPrintedFields();
    int PrintedFieldCount() const;
    quickreport::ReportChoices Choices() const;

    // --- events
    void Paper_ComboBoxClick();
    void Orientation_CheckBoxClick();
    void ApplyOptionStates();
    void Up_BitBtnClick();
    void Down_BitBtnClick();
    void SelectAll_CheckBoxClick();
    void Field_ComboBoxChange();
    void Append_ButtonClick();
    void Modify_ButtonClick();
    void CreateReport_ButtonClick();
    void PrintPreview_ButtonClick();
    void GroupCancel_ButtonClick();

    QString ReportPath() const;
    const quickreport::ConditionBuilder &Condition() const { return condition; }

    // 报表信息
    QRadioButton *Grid_RadioButton, *Piece_RadioButton;
    QLineEdit *ReportName_Edit, *Title_Edit;
    QCheckBox *SNAuto_CheckBox, *InsertPageNumber_CheckBox, *Piece_CheckBox, *UnderLine_CheckBox,
        *RepeatTitle_CheckBox;
    QComboBox *HeaderFont_ComboBox, *GridFont_ComboBox, *Paper_ComboBox, *Date_ComboBox;
    QSpinBox *HeaderFontsize_Edit, *GridFontsize_Edit, *LineHeight_MaskEdit;
    QLineEdit *PaperWidth_MaskEdit, *Paperheight_MaskEdit;
    QCheckBox *Orientation_CheckBox, *SelectDate_CheckBox;
    QSpinBox *Top_MaskEdit, *Bottom_MaskEdit, *Left_MaskEdit, *Right_MaskEdit;
    QLineEdit *HeaderLeft_Edit, *HeaderMiddle_Edit, *HeaderRight_Edit, *FooterLeft_Edit, *FooterMiddle_Edit,
        *FooterRight_Edit;
    QDateEdit *Date_DateTimePicker;
    // 字段信息
    TTnStringGrid *ReportAdjust_StringGrid;
    QCheckBox *SelectAll_CheckBox;
    QPushButton *Up_BitBtn, *Down_BitBtn;
    QGroupBox *Collect_GroupBox;
    QRadioButton *Sum_RadioButton, *Avg_RadioButton, *Min_RadioButton, *Max_RadioButton;
    // 分组
    QRadioButton *NoGroup_RadioButton, *Group_RadioButton;
    QGroupBox *Group_GroupBox;
    QComboBox *GroupFieldName_ComboBox;
    QCheckBox *NewPageOnNewGruop_CheckBox, *SNRestNewGroup_CheckBox;
    QLineEdit *GroupBefore_Edit;
    // 打印条件
    QRadioButton *addField_RadioButton, *AddQueto_RadioButton;
    QComboBox *Field_ComboBox, *Condition_ComboBox, *Content_ComboBox, *Connect_ComboBox, *Queto_ComboBox;
    QLineEdit *Content_MaskEdit;
    QPushButton *Append_Button, *Modify_Button, *Format_Button;
    QPlainTextEdit *Memo1;
    // bottom
    QPushButton *CreateReport_Button, *PrintPreview_Button, *GroupCancel_Button;

    QStringList PrintFieldNames, PrintFieldTables, PrintFieldWidths, PrintFieldStats;

private:
    QWidget *buildInfoPage();
    QWidget *buildFieldPage();
    QWidget *buildGroupPage();
    QWidget *buildConditionPage();
    void FillFieldGrid();
    void LoadPaperList();
    void ApplyPaperSetup(TRCReportControl &sheet) const;
    QStringList fieldNamesOfSource() const;
    quickreport::ValueKind kindOf(const QString &field) const;
    void swapRows(int row, int other);
    bool SaveReport();

    quickreport::QuickReportContext context;
    quickreport::ConditionBuilder condition;
    struct GridRow {
        QString name, table;
        int width = 10;
    };
    QList<GridRow> sourceRows;
    QList<report::PaperEntry> papers;
    // The report 创建报表 saved last, which 打印预览 shows.
    QString lastReportPath;
    bool initialised = false;
};

// The dialog of the last quick-report command.
extern TForm_QuickReport *Form_QuickReport;
