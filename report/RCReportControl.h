// The report sheet: the rows of a report with their cells and bands, its
// page geometry, its binding to data, and the control that shows it as a
// page of paper (the main window's hidden engine, the preview's page).
//
// The sheet owns its rows, bands, printer info and undo ring; rows own their
// cells. Everything it keeps of a cell outside the cell's row (selection,
// current, last selected and editing cell) is cleared when the cell dies.
// Geometry is in page pixels (96 per inch at zoom 100); every operation that
// changes widths, heights, texts, fonts or borders ends with UpdateLayout.
//
// Report files: ReadReport builds the whole new report apart and hands it
// over only when every byte made sense, so a damaged file leaves the sheet
// as it was; writing goes through QSaveFile, so a failed save leaves the old
// file. The sheet keeps the bytes it last loaded (LoadStored rereads them).
// The files of this class: the document here and in RCReportControl.cpp,
// the band creators, editing, selection, painting, reading and writing; the
// mouse, the in-place editor, the clipboard, the cell commands and the cell
// looks.
#pragma once

#include "report/RCBands.h"
#include "report/RCPrinterInfo.h"
#include "report/RCSystemVar.h"
#include "report/RCReportFileBlob.h"
#include "report/RCReportLine.h"
#include "report/RCUndo.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <vector>

class QIODevice;
class QTextEdit;
class QPainter;
class TRCReport;

namespace db {
class DataSet;
class Field;
}

namespace report {

// What a form that owns data sets tells the report files: its data sets,
// each named with DataSet::setName. The global sheet's owner implements it.
class DataSetOwner {
public:
    virtual ~DataSetOwner() = default;
    virtual std::vector<db::DataSet *> reportDataSets() const = 0;
};

// Forms whose sheets never become the global sheet (the preview, the
// designer) mark themselves with this.
class PrivateSheetOwner {
public:
    virtual ~PrivateSheetOwner() = default;
};

[[noreturn]] void throwIndexError(int index);



using Rows = std::vector<std::unique_ptr<TRCReportLine>>;

// Draws the cells of rows that meet `area` (page pixels), pictures first.
void paintRows(QPainter &painter, const Rows &rows, const QRect &area, bool printing);

} // namespace report

class TRCReportControl : public QWidget {
    Q_OBJECT
public:
    explicit TRCReportControl(QWidget *owner = nullptr);
    ~TRCReportControl() override;

    // --- document
    int RowCount() const { return int(Rows.size()); }
    TRCReportLine *GetRow(int index) const;
    TRCReportCell *GetCell(int row, int column) const;
    int RowHeight(int index) const;
    int RowTop(int index) const;
    const QImage &GetPicture(const TRCReportCell &cell) const { return cell.Picture; }
    void SetDefaultColumns(int count) { DefaultColumns = count; }
    void SetMasterDataSet(db::DataSet *dataSet) { MasterDataSet = dataSet; }
    void SetDetailDataSet(db::DataSet *dataSet) { DetailDataSet = dataSet; }
    int MmToPixels(double millimetres) const;
    void UpdatePageSize();
    void UpdateLayout();

    TRCBand *Band(unsigned char kind) const;
    // Drops the band object of a kind; its rows, if any, keep their kind.
    void DetachBand(unsigned char kind);
    TRCPageHeader *PageHeader() const;
    TRCReportHeader *ReportHeader() const;
    TRCPageLayoutHeader *PageLayoutHeader() const;
    TRCMasterData *MasterData() const;
    TRCDetailGrid *DetailGrid() const;
    TRCPageLayoutTail *PageLayoutTail() const;
    TRCReportTail *ReportTail() const;
    TRCPageFooter *PageFooter() const;
    TRCGroupHeader *GroupHeader() const;
    TRCGroupTail *GroupTail() const;
    TRCTotalHeader *TotalHeader() const;
    TRCTotalTail *TotalTail() const;

    // --- band creators (DefaultColumns set first)
    void AddPageHeader(int rows);
    void AddReportHeader(int rows);
    void AddPageLayoutHeader(int rows);
    void AddMasterData(int rows);
    void AddDetailGrid(int rows);
    void AddPageLayoutTail(int rows);
    void AddReportTail(int rows);
    void AddPageFooter(int rows);
    void AddTotalHeader(int rows);
    void AddGroupHeader(int rows);
    void AddGroupTail(int rows);
    void AddTotalTail(int rows);

    // --- editing
    void AppendRow();
    void InsertRow();
    void MergeCells();
    void SplitHorizontally(int count);
    void ClearReport();
    // Makes row `ordinal` (0 the first) of a band `count` cells of equal
    // width, as report builders lay their rows out.
    void SetRowCells(int ordinal, unsigned char bandKind, int count);
    bool CanAppendRow() const { return Selection.size() <= 1; }
    bool CanInsertRow() const { return !Selection.empty(); }

    // --- selection
    bool SelectCell(TRCReportCell *cell);
    bool UnselectCell(TRCReportCell *cell);
    bool IsSelected(const TRCReportCell *cell) const;
    void ClearSelection();
    bool SelectCellAt(int row, int column);
    void SelectRange(int firstRow, int firstColumn, int lastRow, int lastColumn);
    TRCReportCell *CellAtPoint(QPoint point) const;

    // --- view
    void SetZoom(int percent);
    void SetRowHeight(int row, int height);
    void SetMargins(double left, double top, double right, double bottom);
    void SetLeftMarginMM(double millimetres);
    void SetTopMarginMM(double millimetres);
    void SetRightMarginMM(double millimetres);
    void SetBottomMarginMM(double millimetres);
    // Draws the page (template or prepared page) onto any paint device,
    // page pixels mapped onto `target` isotropically from its top left.
    void PaintPage(QPainter &painter, const QRect &target, const QRect &updateArea);

    // --- values of cells on prepared pages
    // The output row of a template row laid out at top..bottom, moved right
    // by `offset`; `withData` is false for a row laid out without a record.
    std::unique_ptr<TRCReportLine> EvaluateRow(const TRCReportLine &templateRow, int top, int bottom, bool withData,
                                               int offset);
    QString EvaluateDataField(const TRCReportCell &templateCell, bool withData, const QString &fieldName) const;
    // The value cell's text by its format, with the report variables in it
    // replaced (the page variables only when `pageVariables`); stored in
    // the output cell and returned.
    QString FormatValue(const TRCReportCell &valueCell, TRCReportCell &output, bool pageVariables);
    QString AggregateText(const TRCReportLine &row, const QString &text, bool withData);
    int GroupRecordCount(const db::Value &groupValue);
    int MasterRecordCount() const;

    // Totals of one field per group value (what the aggregates read).
    struct GroupTotals;

    // --- prepared pages
    void PrepareReport();
    int PageCount() const { return int(PageStreams.size()); }
    void PriorPage();
    void NextPage();
    void ClearPages();
    void SavePageStream(int page);
    int BandHeight(unsigned char kind) const;
    void RecordPageCount(int page, const report::Rows &rows);
    // Loads prepared page `page` into PageRows with its page number and the
    // page count written into the cells that show them.
    void LoadPageForOutput(int page);

    // --- undo ring
    void SaveUndoState(unsigned char kind, unsigned char flag, const std::vector<TRCReportLine *> *rows,
                       const std::vector<TRCReportCell *> &cells);
    void SaveRedoState(unsigned char kind, unsigned char flag, const std::vector<TRCReportLine *> *rows,
                       const std::vector<TRCReportCell *> &cells);
    void PushUndo();
    // Empties the ring (the designer does when a document opens or closes).
    void ClearUndo();
    // The steps in entries from..UndoPosition-1 were undone and will never
    // be redone: the step being built moves down to entry `from` and every
    // entry above it is emptied.
    void DiscardUndoneSteps(int from);
    // Entry `slot` holds a whole step: both its before- and after-snapshot.
    bool StepComplete(int slot) const;

    // --- report files
    void WriteReport(const report::Rows &rows, QIODevice &stream);
    // Reads a whole report from its bytes; throws "报表文件已损坏，无法读取："
    // and `name` for bytes that are not a sound report, leaving the sheet
    // untouched.
    report::Rows ReadReport(QByteArrayView bytes, const QString &name);
    void SaveToStream(QIODevice &stream);
    void SaveToFile(const QString &fileName);
    QByteArray SaveToBlob();
    void LoadFromFile(const QString &fileName);
    void LoadFromStream(QIODevice &stream);
    // Reads the template again from the bytes last loaded; `showPages`
    // makes the control paint the prepared pages instead.
    void LoadStored(bool showPages);
    void LoadPageRows(QByteArrayView page);
    // Loads prepared page `page` (1-based) into PageRows.
    void LoadPageStream(int page);
    static QString DataSetName(QObject *owner, const db::DataSet *dataSet);
    static db::DataSet *FindDataSet(QObject *owner, const QString &name);

    // Called by a dying cell.
    void forgetCell(const TRCReportCell *cell);

    // --- cell editing commands on the selection
    void CopyCells();
    void CutCells();
    void PasteCells();
    void AddCell();
    void InsertCell();
    void DeleteRows();
    void DeleteCells();
    void UnmergeCell();
    void SetColumnWidth(int width);
    void SetAlignment(unsigned char horizontal, unsigned char vertical);
    void SetCellFont(const QFont &font);
    void SetBorders(bool left, bool top, bool right, bool bottom, int leftWidth, int topWidth, int rightWidth,
                    int bottomWidth);
    // Throws "图像文件无法读取！" for a file no picture reader takes; the
    // cell is then unchanged.
    void InsertPicture(TRCReportCell *cell, const QString &fileName);
    bool CanUnmerge() const { return Selection.size() == 1 && !Selection.front()->Slaves.empty(); }
    // The text with its first `find` replaced; without one, `replacement`
    // goes in front of it.
    static QString ReplaceText(const QString &text, const QString &find, const QString &replacement);

    // --- in-place editor
    void CancelEdit();
    // The editor while it is open (tests type into it), else null.
    QTextEdit *EditWindow() const { return editor; }

    // What copy and cut took: values, so destroyed cells leave them intact.
    struct ClipboardEntry {
        int Row = 0;
        int Column = 0;
        QString Text;
        QString DisplayFormat;
    };
    std::vector<ClipboardEntry> Clipboard;
    // Start of a mouse drag, then the mouse during it (client pixels).
    QPoint DragPoint;

signals:
    // After the sheet's own handling, for the windows that host it.
    void MouseDown(QMouseEvent *event);
    void MouseUp(QMouseEvent *event);
    void Resized();
    // The undo ring changed: a step got its after-snapshot, the oldest
    // step dropped out, or the ring was emptied.
    void UndoRingChanged(report::RingChange change);

public:
    report::Rows Rows;
    report::Rows PageRows;
    std::vector<TRCReportCell *> Selection;
    int DefaultColumns = 0;
    int UsableWidth = 0;
    int UsableHeight = 0;
    db::DataSet *MasterDataSet = nullptr;
    db::DataSet *DetailDataSet = nullptr;
    QPointer<TRCReport> OwnerReport;
    int CurrentPage = 1;
    TRCReportFileBlob FileBlob;
    TRCUndoBuffer UndoBuffer;
    TRCUndoBuffer RedoBuffer;
    int UndoPosition = 0;
    bool CreportEdit = false;
    bool PrintView = false;
    TRCPrinterInfo PrinterInfo;
    int Zoom = 100;
    int PageWidth = 0;
    int PageHeight = 0;
    double LeftMarginMM = 20.0;
    double RightMarginMM = 20.0;
    double TopMarginMM = 20.0;
    double BottomMarginMM = 20.0;
    int LeftMargin = 0;
    int RightMargin = 0;
    int TopMargin = 0;
    int BottomMargin = 0;
    bool ShowPreparedPage = false;
    int LastPageWidth = 0;
    int LastPageHeight = 0;
    int SavedPaperCode = 0;
    double SavedPaperHeightMM = 0;
    double SavedPaperWidthMM = 0;
    int SelectedRow = 0;
    TRCReportCell *LastSelectedCell = nullptr;
    TRCReportCell *CurrentCell = nullptr;
    TRCReportCell *EditingCell = nullptr;
    QString FileName;
    QByteArray LoadStream;
    // The prepared pages, each a report stream of its rows.
    std::vector<QByteArray> PageStreams;
    std::vector<int> PageRecordCounts;
    std::array<int, report::highestBandKind + 1> BandHeights{};
    // What the report variables read while pages are prepared.
    report::VariableContext Output;
    // Records laid out so far on the page being prepared.
    int RecordsOnPage = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    template <typename Band> Band *bandAs(unsigned char kind) const;
    void addBand(unsigned char kind, int rows);
    void insertBandRows(unsigned char kind, int rows);
    void layoutAndShow(TRCReportLine &row);
    void appendCopyOfLastRow();
    void adoptReport(report::Rows rows);
    void invalidateRect(const TRect &rect);
    bool recording() const;
    // Closes a content step still open (a click and typing that no other
    // click ended) before another step takes the entry, so it stays undoable.
    void closeOpenStep();

    const struct GroupTotals &groupTotals(const QString &field);
    QString fieldText(const TRCReportCell &templateCell, bool withData, const db::Field &field) const;

    std::array<std::unique_ptr<TRCBand>, report::highestBandKind + 1> bands;
    // Totals per group value and field, one pass each per preparation.
    std::shared_ptr<std::map<QString, GroupTotals>> totalsByField;

    // The mouse: what a press started, and what a drag collected.
    enum class Drag { None, Selecting, RowEdge, ColumnEdge };
    void startResize(TRCReportCell *cell, QPoint point);
    void applyRubberBand(QPoint point, bool keep);
    void moveDragLine(QPoint point);
    void endDrag();
    void finishRowDrag();
    void finishColumnDrag();
    QRect dragLine() const;
    void paintDrag(QPainter &painter);
    void recordStep(unsigned char kind, unsigned char flag, const std::vector<TRCReportLine *> *rows,
                    const std::vector<TRCReportCell *> &cells, bool after);
    Drag drag = Drag::None;
    TRCReportCell *dragCell = nullptr;
    std::vector<TRCReportCell *> dragCells;
    int dragLow = 0;
    int dragHigh = 0;

    // The in-place editor.
    void openEditor(TRCReportCell *cell);
    void storeEditorText();
    void editorChanged();
    void closeEditor();
    QTextEdit *editor = nullptr;
};
