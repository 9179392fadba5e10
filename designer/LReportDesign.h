// The report designer: a maximised window in which the user edits a report
// sheet of its own (never the global sheet) between two rulers and a column
// of band labels, and writes it to report files.
//
// Promises: opening a file that cannot be read leaves the document, its
// file name and the caption as they were; saving writes through the
// engine's temporary file, so a failed write leaves the earlier file whole,
// and Save As hands the path to the global sheet only once the file is
// written; the sheet's undo ring is emptied whenever another document takes
// its place. The recent-file list EReport.ini lies in the program folder
// (OldiesFolder). Dialogs and boxes go through the platform/ui seams.
#pragma once

#include "report/RCBands.h"
#include "report/RCReportControl.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QToolBar;
class TCustToolForm;
class TLReprot_Ruler;

class TForm_LReportDesign : public QDialog, public report::PrivateSheetOwner {
    Q_OBJECT
public:
    explicit TForm_LReportDesign(QWidget *owner = nullptr);
    ~TForm_LReportDesign() override;

    // --- documents
    void OpenReport(const QString &path);
    void CloseFile();
    void UpdateOldies(const QString &path);
    void NewClick();
    void CreateColumnClick();
    void OpenClick();
    void CloseClick();
    void SaveClick();
    void SaveAsClick();
    void PageSetupClick();
    void PreviewClick();
    void PrintClick();
    void ExitClick();

    // --- rows, cells and columns (their band bookkeeping), undo and redo
    void InsertRowClick();
    void AddRowClick();
    void DeleteRowClick();
    void InsertCellClick();
    void AddCellClick();
    void DeleteCellClick();
    void DeleteLastCell();
    void N7Click();
    void N11Click();
    void N13Click();
    void UndoClick();
    void RedoClick();
    void UndoItem(const TRCReportColumnsInfo &snapshot);
    void RedoItem(const TRCReportColumnsInfo &snapshot);
    void MainMenu1Change();
    // The bookkeeping the commands and the replays share: a row joins the
    // band of its kind, which counts it; a band that loses its last row is
    // turned off, to be dropped by ReportBandDelete.
    void bandGained(unsigned char kind);
    void bandLost(unsigned char kind);
    // A row before the first selected cell's row, in that row's band.
    bool insertRowInBand();
    // A row after the last, in the last row's band.
    bool appendRowInBand();
    // The rows of the selection go; each lowers its own band's count.
    void deleteRowsInBands();
    // The selected cells go; a row left without cells lowers its band's count.
    void deleteCellsInBands();
    void connectRowCommands();
    void connectUndoCommands();
    void undoRingChanged(report::RingChange change);
    void replayStep(int slot, bool undo);
    // --- sizes, merge and split, clipboard, fonts, alignment, borders,
    // diagonals, group field, band choice, and the window's events
    void RowHeightClick();
    void ColumnWidthClick();
    void ConnectClick();
    void VSplitClick();
    void HSplitClick();
    void CutClick();
    void CopyClick();
    void PasteClick();
    void DeleteClick();
    void N5Click();
    void Report_AreaClick();
    void Font_ComboBoxChange();
    void FontSize_ComboBoxChange();
    void Left_ToolButtonClick();
    void Center_ToolButtonClick();
    void Right_ToolButtonClick();
    void Up_ToolButtonClick();
    void Middle_ToolButtonClick();
    void Down_ToolButtonClick();
    void ToolButton9Click();
    void ToolButton11Click();
    void LeftFrame_ToolButtonClick();
    void RightFrame_ToolButtonClick();
    void UpFrame_ToolButtonClick();
    void DownFrame_ToolButtonClick();
    void SBLeft1_ToolButtonClick();
    void SBLeft2_ToolButtonClick();
    void SBLeft3_ToolButtonClick();
    void SBRight1_ToolButtonClick();
    void SBRight2_ToolButtonClick();
    void SBRight3_ToolButtonClick();
    void SetupFrameClick();
    void RCReportControl1MouseDown(QMouseEvent *event);
    void RCReportControl1MouseUp();
    void RCReportControl1Resize();
    void Report_ScrollBoxMouseUp();
    void Report_ScrollBoxResize();
    void FormResize();
    // The format tool bar shows the current cell's alignment and font.
    void MirrorCurrentCell();
    void connectEditCommands();
    void connectFormatCommands();
    void connectWindowEvents();
    // --- contents of a cell: data field, statistics function, variable,
    // expression, picture
    void connectContentsCommands();
    void InsertFieldClick();
    void InsertFunctionClick();
    void InsertVariableClick();
    void InsertExprClick();
    void InsertBmpClick();

    // --- bands, side panels and the object tree
    void InitBandFlags();
    void MarkPresentBands();
    void ReportBandCreate();
    void ReportBandDelete();
    void ReportBandChange();
    void ReportItemChange();
    void ObjectRefresh();
    void ObjectManagerClick();
    bool bandFlag(unsigned char kind) const { return BandFlags[size_t(kind)]; }
    void setBandFlag(unsigned char kind, bool on) { BandFlags[size_t(kind)] = on; }
    QFrame *bandPanel(unsigned char kind) const { return BandPanels[size_t(kind)]; }
    static QString bandCaption(unsigned char kind);
    // The caption of the tree node of sheet row `index`: "第1行" for row 0.
    static QString rowCaption(int index) { return QStringLiteral("第%1行").arg(index + 1); }
    // The tree nodes carry the index of their image.
    static constexpr int ImageIndexRole = Qt::UserRole;
    static constexpr int BandImage = 0;
    static constexpr int ReportImage = 12;
    static constexpr int RowImage = 13;
    static constexpr int CellImage = 14;

    // The folder of EReport.ini: the program folder unless a caller chose
    // another.
    static QString OldiesFolder;
    static QString oldiesPath();

    TRCReportControl *RCReportControl1 = nullptr;
    TLReprot_Ruler *HorzRuler = nullptr;
    TLReprot_Ruler *VertRuler = nullptr;
    QString FileName;
    int UndoCursor = -1;
    int UndoDepth = 0;

    QToolBar *Common_ToolBar = nullptr;
    QToolBar *Format_ToolBar = nullptr;
    QToolBar *Expression_ToolBar = nullptr;
    QComboBox *Font_ComboBox = nullptr;
    QComboBox *FontSize_ComboBox = nullptr;
    QWidget *HorizontalRuler = nullptr;
    QWidget *VerticalRuler = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QWidget *Panel2 = nullptr;
    QScrollArea *Report_ScrollBox = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    // The property inspector with the object tree of the bands, rows and
    // cells; made by the first ReportItemChange, shown by 对象管理器.
    TCustToolForm *Inspector = nullptr;

    QAction *New1 = nullptr;
    QAction *Open1 = nullptr;
    QAction *Close1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *SaveAs1 = nullptr;
    QAction *PageSetup1 = nullptr;
    QAction *Preview1 = nullptr;
    QAction *Print1 = nullptr;
    QAction *ReportArea1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Undo1 = nullptr;
    QAction *Redo1 = nullptr;
    QAction *CreateColumn1 = nullptr;
    QAction *ObjectManager1 = nullptr;
    // 编辑, 插入, 表格 and 格式; the row, cell, merge and split items also
    // stand on the format tool bar.
    QAction *Cut1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *Delete1 = nullptr;
    QAction *Group1 = nullptr;
    QAction *InsertVariable1 = nullptr;
    QAction *InsertFunction1 = nullptr;
    QAction *InsertField1 = nullptr;
    QAction *InsertExpr1 = nullptr;
    QAction *InsertBmp1 = nullptr;
    QAction *InsertRow1 = nullptr;
    QAction *AddRow1 = nullptr;
    QAction *DeleteRow1 = nullptr;
    QAction *InsertCell1 = nullptr;
    QAction *AddCell1 = nullptr;
    QAction *DeleteCell1 = nullptr;
    QAction *InsertColumn1 = nullptr;
    QAction *AddColumn1 = nullptr;
    QAction *DeleteColumn1 = nullptr;
    QAction *RowHeight1 = nullptr;
    QAction *ColumnWidth1 = nullptr;
    QAction *SetupFrame1 = nullptr;
    QAction *Connect1 = nullptr;
    QAction *VSplit1 = nullptr;
    QAction *HSplit1 = nullptr;
    // Buttons of the tool bars alone: styles and alignments (check
    // buttons), borders and diagonals.
    QAction *Bold_ToolButton = nullptr;
    QAction *Italic_ToolButton = nullptr;
    QAction *Underline_ToolButton = nullptr;
    QAction *Left_ToolButton = nullptr;
    QAction *Center_ToolButton = nullptr;
    QAction *Right_ToolButton = nullptr;
    QAction *Up_ToolButton = nullptr;
    QAction *Middle_ToolButton = nullptr;
    QAction *Down_ToolButton = nullptr;
    QAction *NoFrame_ToolButton = nullptr;
    QAction *OuterFrame_ToolButton = nullptr;
    QAction *LeftFrame_ToolButton = nullptr;
    QAction *RightFrame_ToolButton = nullptr;
    QAction *UpFrame_ToolButton = nullptr;
    QAction *DownFrame_ToolButton = nullptr;
    std::array<QAction *, 3> SBLeft_ToolButtons{};
    std::array<QAction *, 3> SBRight_ToolButtons{};

private:
    void createMenus();
    void createToolBars();
    void createRulersAndPanels();
    // Connects a command to its handler and enables it; each group of
    // commands binds its own actions.
    void bindCommand(QAction *action, void (TForm_LReportDesign::*handler)());
    static QAction *toolButton(QToolBar *bar, const QString &hint, const QString &name, bool checkable = false);
    QAction *addCommand(QMenu *menu, const QString &caption, const QString &name, void (TForm_LReportDesign::*handler)(),
                        const QKeySequence &shortcut = {});
    void resetScrollRanges();
    void setZoomHidden(int percent);
    void writeReport(const QString &path);

    std::array<bool, report::highestBandKind + 1> BandFlags{};
    std::array<QFrame *, report::highestBandKind + 1> BandPanels{};
};

extern QPointer<TForm_LReportDesign> Form_LReportDesign;
