// The program's data-aware grid: one grid row per record of the data
// link's window, title rows on top, an indicator column on the left,
// footer rows under the last record, frozen data columns that can hold the
// current cell, check-box cells for Boolean fields and pictures in titles.
//
// Promises:
// - Painting reads records through the link's window (never moving the
//   data set's cursor) and changes no property: the layout brings the
//   window in line (UpdateRowCount) whenever the data set or the size
//   changes, before anything is painted, so the current record always sits
//   on a record row above the footer rows.
// - The vertical scroll bar counts records: minimum 1, maximum the record
//   count, position the current record number; dragging the thumb to n
//   makes record n current.
// - Every handler that reaches the data set runs through the command
//   dispatcher: a refused edit or post ends that action with an error box
//   and never escapes into Qt's event loop.
// - A check-box cell never shows the text editor: keys typed there change
//   nothing, and only a left press toggles it (never in a read-only grid,
//   column or field). Nor does a memo or picture cell (nor one of raw
//   bytes): no click or key edits it, and a double click on it, also right
//   after a click, raises OnDblClick, whose handler shows the value in a
//   window of its own.
// - Events are raised through overridable hooks named like the event
//   without "On" (RowChange raises OnRowChange); keyboard row moves raise
//   OnRowChange before the record moves, mouse moves after.
//
// Editing, keys, mouse and the selected records are in DBGridTnEditing.cpp,
// DBGridTnKeys.cpp and DBGridTnMouse.cpp; painting in DBGridTnPaint.cpp.
#pragma once

#include "TnGrid/DBGridTnColumns.h"
#include "TnGrid/DataGridCore.h"
#include "TnGrid/TnBookmarkList.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <memory>

class TTnGridDataLink;
class TDBGridTnInplaceEdit;
namespace db {
class DataSource;
class DataSet;
}

class TCustomDBGridTn : public DataGridCore {
    Q_OBJECT

public:
    explicit TCustomDBGridTn(QWidget *parent = nullptr);
    ~TCustomDBGridTn() override;

    // --- properties
    TDBGridTnColumns &Columns() const { return *columns; }
    db::DataSource *GetDataSource() const;
    // Nothing happens for the source already attached; another source
    // clears the selected records.
    void SetDataSource(db::DataSource *source);
    db::DataSet *DataSet() const;

    // Non-scrolling grid columns counting the indicator; 1 = no frozen column.
    int FixedCols() const { return fixedColsProperty; }
    void SetFixedCols(int count);
    const QColor &FrozenColor() const { return frozenColor; }
    void SetFrozenColor(const QColor &color) { frozenColor = color; }
    const QColor &LineColor() const { return lineColor; }
    void SetLineColor(const QColor &color) { lineColor = color; }
    const QColor &FooterColor() const { return footerColor; }
    void SetFooterColor(const QColor &color);
    int FooterRowCount() const { return footerRowCount; }
    void SetFooterRowCount(int count);
    const QColor &Color() const { return color; }
    void SetColor(const QColor &value);
    const QColor &FixedColor() const { return fixedColor; }
    void SetFixedColor(const QColor &value);
    const QFont &Font() const { return gridFont; }
    void SetFont(const QFont &value);
    const QFont &TitleFont() const { return titleFont; }
    void SetTitleFont(const QFont &value);
    bool Modified() const { return modified; }
    void SetModified(bool value) { modified = value; }
    DBGridTn::TDBGridTnOptions Options() const { return gridOptions; }
    void SetOptions(DBGridTn::TDBGridTnOptions value);
    DBGridTn::TDBGridOptionExs OptionExs() const { return optionExs; }
    void SetOptionExs(DBGridTn::TDBGridOptionExs value);
    // Pictures of one size; the list must outlive its use by the grid.
    const QList<QPixmap> *TitleImages() const { return titleImages; }
    void SetTitleImages(const QList<QPixmap> *images);
    bool ReadOnly() const { return readOnly; }
    void SetReadOnly(bool value);
    bool DefaultDrawing() const { return defaultDrawing; }
    void SetDefaultDrawing(bool value) { defaultDrawing = value; }

    // The current data column (Col − IndicatorOffset) and its field.
    int SelectedIndex() const { return Col() - indicatorOffset; }
    void SetSelectedIndex(int index);
    db::Field *SelectedField() const;
    // Fields mapped by the link; null outside the map or for a missing field.
    int FieldCount() const;
    db::Field *Fields(int index) const;
    TTnBookmarkList &SelectedRecords() const { return *bookmarks; }
    int TitleOffset() const { return titleOffset; }
    int IndicatorOffset() const { return indicatorOffset; }
    // Records the link's window shows: the visible rows less the footer rows.
    int VisibleDataRowCount() const;

    // --- commands
    void LayoutChanged();
    void BeginLayout();
    void EndLayout();
    void BeginUpdate() { ++updateLock; }
    void EndUpdate() { --updateLock; }
    // Moves the current cell to a grid column; a frozen column takes it
    // without scrolling the grid.
    void FocusColumn(int ACol);
    // Writes the editor's pending text into the current field.
    void UpdateData();
    // The link's half of UpdateData: the last editor text into the field.
    void WriteEditText();

    // --- events
    DBGridTn::TDBGridTnClickEvent OnCellClick;
    DBGridTn::TDBGridTnClickEvent OnTitleClick;
    DBGridTn::TNotifyEvent OnColEnter;
    DBGridTn::TNotifyEvent OnColExit;
    DBGridTn::TNotifyEvent OnCellExit;
    DBGridTn::TNotifyEvent OnRowChange;
    DBGridTn::TNotifyEvent OnFixTitleClick;
    DBGridTn::TNotifyEvent OnFixColClick;
    DBGridTn::TSelectCellEvent OnSelectCellClick;
    DBGridTn::TTnDrawDataCellEvent OnDrawDataCell;
    DBGridTn::TTnDrawColumnCellEvent OnDrawColumnCell;
    // Declared for the windows; the grid never raises it.
    DBGridTn::TDrawFooterCellEvent OnDrawFooterCell;
    DBGridTn::TMovedEvent OnColumnMoved;
    DBGridTn::TNotifyEvent OnEditButtonClick;
    DBGridTn::TNotifyEvent OnDblClick;
    DBGridTn::TNotifyEvent OnEnter;
    DBGridTn::TNotifyEvent OnExit;
    DBGridTn::TKeyEvent OnKeyDown;
    DBGridTn::TKeyEvent OnKeyUp;

    // --- used by the data link, the editor and the column objects
    bool CanEditModify();
    bool CanEditAcceptKey(QChar key) const;
    void LinkActive(bool value);
    void DataChanged();
    void Scroll(int distance);
    void EditingChanged();
    void RecordChanged(db::Field *field);
    void InvalidateColumn(const TColumnTn &column);
    void ApplyColumnWidth(const TColumnTn &column);
    // The key handling shared by the grid and its editor (OnKeyDown first).
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void KeyPress(QChar &Key);
    // Keys the editor hands over, handled as commands.
    void EditorKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void EditorKeyPress(QChar Key);
    void EditButtonClick();
    bool FocusInside() const;
    // The focus came from outside the grid and its editor, or went there.
    void FocusEntered();
    void FocusLeft();
    // Writes a cell's text as the default drawing does (margins 2 and 2).
    void DefaultDrawColumnCell(const QRect &Rect, int DataCol, TColumnTn *Column, DBGridTn::TGridDrawState State);
    void DrawCellText(const QRect &Rect, int DX, int DY, const QString &Text, Qt::Alignment Alignment);
    TTnGridDataLink &DataLink() const { return *dataLink; }
    // While a draw event runs: the link-window row of the cell being drawn
    // (painting never moves the data set's cursor to it).
    int PaintingRecord() const { return paintingRecord; }
    // The column's text in that row.
    QString PaintingText(TColumnTn &column) const;

protected:
    // --- event hooks
    virtual void CellClick(TColumnTn *Column);
    virtual void TitleClick(TColumnTn *Column);
    virtual void ColEnter();
    virtual void ColExit();
    virtual void CellExit();
    virtual void RowChange();
    virtual void FixTitleClick();
    virtual void FixColClick();
    virtual void SelectCellClick(int ACol, int ARow);
    virtual void DrawDataCell(const QRect &Rect, db::Field *Field, DBGridTn::TGridDrawState State);
    virtual void DrawColumnCell(const QRect &Rect, int DataCol, TColumnTn *Column, DBGridTn::TGridDrawState State);
    virtual void DblClick();

    // --- grid operations
    virtual void DefineFieldMap();
    virtual bool HighlightCell(int DataCol, int DataRow, const QString &Value, DBGridTn::TGridDrawState State) const;
    virtual void SetColumnAttributes();
    // The computed text of a footer; the grid shows Value and calls nothing here.
    virtual QString CalcFooterValue(int DataCol, TColumnTn *Column);

    // --- DataGridCore
    void Paint(const QRect &clip) override;
    void DrawCell(int ACol, int ARow, const QRect &ARect, DBGridTn::TGridDrawState AState) override;
    ui::MaskEdit *CreateEditor() override;
    bool CanEditShow() const override;
    QString GetEditText(int ACol, int ARow) const override;
    QString GetEditMask(int ACol, int ARow) const override;
    int GetEditLimit() const override;
    void SetEditText(int ACol, int ARow, const QString &Value) override;
    void ColWidthsChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    int FooterCellCount() const override { return footerRowCount; }
    int FrozenColCount() const override { return fixedColsProperty - 1; }
    void EditorUpdated() override;

    // --- Qt events
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    TDBGridTnInplaceEdit *Editor() const;
    TColumnTn *ColumnAtGridCol(int ACol) const;
    bool IsCheckBoxColumn(const TColumnTn *column) const;
    // Check boxes, memos and pictures: cells whose values the text editor
    // cannot hold, so it never shows over them.
    bool IsEditedOutOfPlace(TColumnTn *column) const;

private:
    friend class TTnBookmarkList;

    void internalLayout();
    void bindColumns();
    void updateRowCount();
    void updateActive();
    void updateScrollBar();
    void applyFixedCols();
    void scrollBarAction(int action);
    void moveLinkBy(int distance);
    void cancelUntouchedInsert();
    bool insertUntouched() const;
    bool canModifyDataSet() const;
    void clearSelection();
    void priorRow(bool select, Qt::KeyboardModifiers shift);
    void nextRow(bool select, Qt::KeyboardModifiers shift);
    void doSelection(bool select, int direction, Qt::KeyboardModifiers shift);
    void tab(bool forward);
    void moveCol(int rawCol, int direction);
    void deleteRecords();
    bool isTabStop(int ACol) const;
    void toggleCheckBox(TColumnTn &column);
    void mousePress(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    void drawIndicatorCell(const QRect &rect, int dataRow);
    void drawTitleCell(const QRect &rect, TColumnTn &column);
    void drawFooterCell(const QRect &rect, int dataRow, TColumnTn &column);
    void drawCheckBox(const QRect &rect, const TColumnTn &column, int dataRow, bool frozen);
    void drawRaisedEdge(const QRect &rect);
    int recordRowLimit() const; // first grid row that is not a record row

    std::unique_ptr<TDBGridTnColumns> columns;
    std::unique_ptr<TTnGridDataLink> dataLink;
    std::unique_ptr<TTnBookmarkList> bookmarks;
    int fixedColsProperty = 1;
    QColor frozenColor;
    QColor lineColor;
    QColor footerColor;
    QColor color;
    QColor fixedColor;
    QFont gridFont;
    QFont titleFont;
    int footerRowCount = 0;
    bool modified = false;
    DBGridTn::TDBGridTnOptions gridOptions = DBGridTn::defaultOptions;
    DBGridTn::TDBGridOptionExs optionExs = DBGridTn::dghEnterAsTab | DBGridTn::dghAppendAsTab;
    const QList<QPixmap> *titleImages = nullptr;
    bool readOnly = false;
    bool defaultDrawing = true;
    int indicatorOffset = 1;
    int titleOffset = 1;
    int paintingRecord = -1; // window row of the cell being drawn
    int updateLock = 0;
    int layoutLock = 0;
    bool inColExit = false;
    bool selecting = false;          // a Shift extension of the selection is running
    db::Bookmark selectionAnchor;
    bool leavingFocus = false;
    bool entered = false;
    mutable QString lastEditText; // the editor's text as loaded or typed
};

// The published grid of the program's windows and dialogs.
class TDBGridTn : public TCustomDBGridTn {
    Q_OBJECT

public:
    using TCustomDBGridTn::TCustomDBGridTn;
    // The grid row of the current record.
    int ActiveRow() const { return Row(); }
};
