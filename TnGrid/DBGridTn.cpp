// The data grid: construction, properties, layout and the reactions to the
// data link (record window, current row, scroll bar).
#include "TnGrid/DBGridTn.h"

#include "TnGrid/DBGridTnInplaceEdit.h"
#include "TnGrid/TnGridDataLink.h"

#include "platform/db/DataSource.h"
#include "platform/ui/CommandDispatcher.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>

using namespace DBGridTn;

namespace {

const QColor buttonFace(240, 240, 240); // clBtnFace
const QColor windowColor(Qt::white);    // clWindow
constexpr int indicatorWidth = 11;
// The layout counts the rows that fit by asking for this many first.
constexpr int probeRowCount = 1000;

// Options whose change lays the grid out again.
constexpr TDBGridTnOptions layoutOptions = dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColLines |
                                           dgRowLines | dgRowSelect | dgAlwaysShowSelection;

} // namespace

TCustomDBGridTn::TCustomDBGridTn(QWidget *parent)
    : DataGridCore(parent), columns(std::make_unique<TDBGridTnColumns>(*this)),
      dataLink(std::make_unique<TTnGridDataLink>(*this)), bookmarks(std::make_unique<TTnBookmarkList>(*this)),
      frozenColor(buttonFace), lineColor(Qt::black), footerColor(buttonFace), color(windowColor),
      fixedColor(buttonFace), gridFont(QWidget::font()), titleFont(QWidget::font())
{
    SetColCount(2);
    SetRowCount(2);
    // SetOptions returns early when nothing changes, so the options are emptied first to make it
    // pass the defaults on to the base grid.
    gridOptions = {};
    SetOptions(defaultOptions);
    // Qt emits actionTriggered for actions on the bar, not for setValue, so the updates made by
    // updateScrollBar do not come back as scroll commands.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { ui::runCommand([&] { scrollBarAction(action); }); });
    LayoutChanged();
}

TCustomDBGridTn::~TCustomDBGridTn()
{
    // The editor outlives this part of the grid (Qt deletes children
    // later); it must not call back. The link leaves its source silently.
    if (InplaceEditor())
        Editor()->Detach();
}

// --- properties

db::DataSource *TCustomDBGridTn::GetDataSource() const { return dataLink->dataSource(); }

void TCustomDBGridTn::SetDataSource(db::DataSource *source)
{
    if (source == dataLink->dataSource())
        return;
    // Bookmarks point into the old data set, so they go before the source changes. Setting the
    // same source again returns above and keeps them.
    bookmarks->Clear();
    dataLink->setDataSource(source);
}

db::DataSet *TCustomDBGridTn::DataSet() const { return dataLink->dataSet(); }

void TCustomDBGridTn::SetFixedCols(int count)
{
    if (count == fixedColsProperty)
        return;
    fixedColsProperty = count;
    applyFixedCols();
}

void TCustomDBGridTn::applyFixedCols()
{
    // Leaves at least one column that can scroll: with 5 grid columns a wish for 7 fixed ones
    // gives 4. The property keeps the 7, so the wish is applied again at the next layout with more
    // columns.
    SetBaseFixedCols(fixedColsProperty < ColCount() ? fixedColsProperty : ColCount() - 1);
}

void TCustomDBGridTn::SetFooterColor(const QColor &value)
{
    footerColor = value;
    if (footerRowCount > 0)
        InvalidateGrid();
}

void TCustomDBGridTn::SetFooterRowCount(int count)
{
    if (count < 0 || count == footerRowCount)
        return;
    footerRowCount = count;
    LayoutChanged();
}

void TCustomDBGridTn::SetColor(const QColor &value)
{
    color = value;
    InvalidateGrid();
}

void TCustomDBGridTn::SetFixedColor(const QColor &value)
{
    fixedColor = value;
    InvalidateGrid();
}

void TCustomDBGridTn::SetFont(const QFont &value)
{
    gridFont = value;
    LayoutChanged();
}

void TCustomDBGridTn::SetTitleFont(const QFont &value)
{
    titleFont = value;
    LayoutChanged();
}

void TCustomDBGridTn::SetOptions(TDBGridTnOptions value)
{
    // Row selection excludes editing. The editing bits go before the comparison below, so asking
    // for both again counts as no change.
    if (value & dgRowSelect)
        value &= ~TDBGridTnOptions(dgEditing | dgAlwaysShowEditor);
    if (value == gridOptions)
        return;
    // Holds the bits that differ, which decide at the end whether a new layout is needed.
    const TDBGridTnOptions changed = value ^ gridOptions;
    if ((gridOptions & dgMultiSelect) && !(value & dgMultiSelect))
        bookmarks->Clear();
    gridOptions = value;
    // Built from nothing at each change, so a base flag disappears together with the option that
    // called for it.
    GridOptions base;
    if (value & dgColLines)
        base |= goFixedVertLine | goVertLine;
    if (value & dgRowLines)
        base |= goFixedHorzLine | goHorzLine;
    if (value & dgColumnResize)
        base |= goColSizing | goColMoving;
    if (value & dgTabs)
        base |= goTabs;
    if (value & dgRowSelect)
        base |= goRowSelect;
    if (value & dgEditing)
        base |= goEditing;
    if (value & dgAlwaysShowEditor)
        base |= goAlwaysShowEditor;
    SetBaseOptions(base);
    // The base options are already in place here, as the layout works with them. Changing dgTabs
    // alone ends without a layout, while changing dgTitles causes one.
    if (changed & layoutOptions)
        LayoutChanged();
}

void TCustomDBGridTn::SetOptionExs(TDBGridOptionExs value)
{
    // Other bits are dropped without notice.
    optionExs = value & (dghEnterAsTab | dghAppendAsTab);
}

void TCustomDBGridTn::SetTitleImages(const QList<QPixmap> *images)
{
    // Keeps the pointer, not a copy, so the list must live as long as the grid uses it.
    titleImages = images;
    LayoutChanged();
}

void TCustomDBGridTn::SetReadOnly(bool value)
{
    readOnly = value;
    InvalidateGrid();
    UpdateEditor();
}

// Column indexes leave out the indicator: with it shown, index 0 is grid column 1.
void TCustomDBGridTn::SetSelectedIndex(int index) { moveCol(index + indicatorOffset, 0); }

TColumnTn *TCustomDBGridTn::ColumnAtGridCol(int ACol) const
{
    // The reverse of SetSelectedIndex. The indicator column gives -1 and so null, which callers
    // must expect.
    const int index = ACol - indicatorOffset;
    if (index < 0 || index >= columns->Count())
        return nullptr;
    return &columns->GetColumn(index);
}

db::Field *TCustomDBGridTn::SelectedField() const
{
    TColumnTn *column = ColumnAtGridCol(Col());
    return column ? column->GetField() : nullptr;
}

int TCustomDBGridTn::FieldCount() const { return dataLink->FieldCount(); }

db::Field *TCustomDBGridTn::Fields(int index) const
{
    // The link translates a position in its map into a field number of the data set; a negative
    // number means that no field stands there.
    const int fieldIndex = dataLink->FieldIndex(index);
    db::DataSet *data = DataSet();
    if (fieldIndex < 0 || !data || fieldIndex >= data->fieldCount())
        return nullptr;
    return &data->field(fieldIndex);
}

int TCustomDBGridTn::VisibleDataRowCount() const
{
    const int visible = VisibleRowCount();
    if (footerRowCount <= 0)
        return visible;
    // VisibleRowCount() of 10 with 2 footer rows leaves 7 for records. The lower limit of 1 keeps
    // the record window from becoming empty in a very low grid.
    return std::max(1, visible - footerRowCount - 1);
}

// The first grid row after the records: with 10 rows, of which 1 is the title and 2 are footers,
// this is 8, and the records take rows 1 to 7.
int TCustomDBGridTn::recordRowLimit() const { return RowCount() - footerRowCount; }

// --- layout

void TCustomDBGridTn::LayoutChanged()
{
    // Does nothing inside a BeginLayout and EndLayout pair. The outermost EndLayout lays out in
    // any case, so several property changes between the two cost one layout.
    if (updateLock == 0 && layoutLock == 0) {
        BeginLayout();
        EndLayout();
    }
}

void TCustomDBGridTn::BeginLayout()
{
    ++updateLock;
    ++layoutLock;
}

void TCustomDBGridTn::EndLayout()
{
    if (layoutLock == 0)
        return;
    const bool last = layoutLock == 1;
    // A guard object, so both locks are released even if the layout throws. They are still held
    // while internalLayout runs, which makes calls to LayoutChanged from inside it return at once.
    struct Unlock {
        TCustomDBGridTn *grid;
        ~Unlock()
        {
            --grid->layoutLock;
            --grid->updateLock;
        }
    };
    {
        Unlock unlock{this};
        if (last)
            internalLayout();
    }
    // An inner pair only lowers the counters; the editor and the current cell are dealt with once,
    // after the outermost one.
    if (last && layoutLock == 0) {
        // The editor can show again only once the layout lock is gone.
        UpdateEditor();
        CurrentCellChanged();
    }
}

void TCustomDBGridTn::DefineFieldMap()
{
    // Customized columns are mapped one by one, even when their name has no field, so that
    // position i in the link stands for column i. Otherwise the map holds the visible fields in
    // the data set's order. The data set must be open here.
    if (columns->GetState() == TDBGridTnColumns::State::Customized) {
        dataLink->SetSparseMap(true);
        for (int i = 0; i < columns->Count(); ++i)
            dataLink->AddMapping(columns->GetColumn(i).FieldName());
    } else {
        dataLink->SetSparseMap(false);
        const db::DataSet &data = *DataSet();
        for (int i = 0; i < data.fieldCount(); ++i) {
            if (data.field(i).isVisible())
                dataLink->AddMapping(data.field(i).name());
        }
    }
}

void TCustomDBGridTn::bindColumns()
{
    // Finds a stored column standing after a default one, as when a window adds its own column to
    // a grid that the layout has already filled. The default columns then give way.
    bool seenDefault = false;
    bool mixed = false;
    for (int i = 0; i < columns->Count(); ++i) {
        if (!columns->GetColumn(i).IsStored())
            seenDefault = true;
        else if (seenDefault)
            mixed = true;
    }
    if (mixed)
        columns->RemoveDefaults();

    db::DataSet *data = dataLink->isActive() ? DataSet() : nullptr;
    if (columns->GetState() == TDBGridTnColumns::State::Customized) {
        for (int i = 0; i < columns->Count(); ++i) {
            TColumnTn &column = columns->GetColumn(i);
            // Without an open data set the index is -1 and the column is unbound, so no column
            // keeps a reference to a field of a closed data set.
            const int fieldIndex = data ? dataLink->FieldIndex(i) : -1;
            column.Bind(fieldIndex >= 0 ? &data->field(fieldIndex) : nullptr);
        }
        return;
    }
    // Default columns are matched to fields by name and reused, so a colour or font set on them
    // survives the layout. New ones are made just for fields without a column, and the list
    // records the order of the fields.
    std::vector<TColumnTn *> order;
    if (data) {
        for (int i = 0; i < dataLink->FieldCount(); ++i) {
            db::Field &field = data->field(dataLink->FieldIndex(i));
            TColumnTn *column = nullptr;
            for (int c = 0; c < columns->Count() && !column; ++c) {
                if (columns->GetColumn(c).FieldName() == field.name())
                    column = &columns->GetColumn(c);
            }
            if (!column)
                column = &columns->AddDefault();
            column->Bind(&field);
            order.push_back(column);
        }
    }
    columns->Reorder(std::move(order));
    // The grid keeps one empty column when there are no fields to show.
    if (columns->Count() == 0)
        columns->AddDefault();
}

void TCustomDBGridTn::internalLayout()
{
    // The order of the steps matters. The indicator offset comes first because column positions
    // are counted from it; the map is cleared before DefineFieldMap, which only adds to it; and
    // bindColumns needs the finished map to find the fields.
    indicatorOffset = (gridOptions & dgIndicator) ? 1 : 0;
    dataLink->ClearMapping();
    if (dataLink->isActive())
        DefineFieldMap();
    bindColumns();
    titleOffset = (gridOptions & dgTitles) ? 1 : 0;
    SetColCount(columns->Count() + indicatorOffset);
    // A plain starting value for the new column count; SetColumnAttributes applies the wanted
    // number of fixed columns after the widths.
    SetBaseFixedCols(indicatorOffset);

    const int lineWidth = (gridOptions & dgRowLines) ? GridLineWidth() : 0;
    // A font 16 pixels high with a line of 1 pixel gives rows of 20.
    SetDefaultRowHeight(QFontMetrics(gridFont).height() + 3 + lineWidth);
    if (titleOffset > 0) {
        int titleHeight = 0;
        // Titles can have fonts of their own, so the tallest one sets the height of the whole
        // title row.
        for (int i = 0; i < columns->Count(); ++i)
            titleHeight = std::max(titleHeight, QFontMetrics(columns->GetColumn(i).Title().Font()).height() + 4);
        if (titleHeight == 0)
            titleHeight = QFontMetrics(titleFont).height() + 4;
        SetRowHeights(0, titleHeight);
    } else {
        // Without titles row 0 is a record row and must lose the height it may still have from a
        // title.
        SetRowHeights(0, DefaultRowHeight());
    }
    // Comes after bindColumns, because default widths are computed from the bound fields.
    SetColumnAttributes();
    updateRowCount();
    // Showing the indicator can leave the cursor on column 0, which no longer holds data; it moves
    // to the first data column.
    if (Col() < indicatorOffset)
        MoveColRow(indicatorOffset, Row(), true, false);
    updateActive();
    updateScrollBar();
    InvalidateGrid();
}

void TCustomDBGridTn::SetColumnAttributes()
{
    // A hidden column hands over -1 as its width.
    for (int i = 0; i < columns->Count(); ++i)
        SetColWidths(i + indicatorOffset, columns->GetColumn(i).Width());
    if (indicatorOffset > 0)
        SetColWidths(0, indicatorWidth);
    applyFixedCols();
}

void TCustomDBGridTn::updateRowCount()
{
    // Makes sure that a row exists below the titles before the title row is made fixed.
    if (RowCount() <= titleOffset)
        SetRowCount(titleOffset + 1);
    SetFixedRows(titleOffset);
    db::DataSet *data = DataSet();
    if (dataLink->isActive() && data->recordCount() > 0) {
        // Visible rows cannot be counted beyond the rows that exist, so the grid is first made far
        // too long, then the link's window is set to what fits, and last the real count is taken
        // from the link. If 7 records fit but the link holds 3, one title and two footers give 6
        // rows.
        SetRowCount(probeRowCount);
        dataLink->setBufferCount(VisibleDataRowCount());
        SetRowCount(dataLink->recordCount() + titleOffset + footerRowCount);
        updateActive();
    } else {
        // Without records one blank row remains, and no footer rows are added.
        SetRowCount(titleOffset + 1);
    }
}

void TCustomDBGridTn::updateActive()
{
    if (!dataLink->isActive())
        return;
    const int active = dataLink->activeRecord();
    if (active < 0)
        return;
    // The active record is counted within the link's window: record 4 under a title row is grid
    // row 5.
    const int row = titleOffset + active;
    // A row beyond the grid is left alone; updateRowCount calls this again once the count is
    // right.
    if (row == Row() || row >= RowCount())
        return;
    // The editor is closed before the cursor leaves its row, unless it is meant to stay open.
    if (!(gridOptions & dgAlwaysShowEditor))
        HideEditor();
    MoveColRow(Col(), row, true, false);
}

void TCustomDBGridTn::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    // Keeps the changes below from being reported as if the user had moved the bar.
    const QSignalBlocker blocker(bar);
    db::DataSet *data = DataSet();
    // The data set is not touched unless the link is active, as it may be null without one.
    if (!dataLink->isActive() || data->recordCount() == 0) {
        bar->setRange(0, 0);
        return;
    }
    const int count = data->recordCount();
    const int page = std::max(1, VisibleDataRowCount());
    const db::DataSetState state = data->state();
    // During an insert the bar stays where it is instead of following recNo().
    const int position = state == db::DataSetState::Insert ? bar->value() : data->recNo();
    if (bar->minimum() != 1 || bar->maximum() != count)
        bar->setRange(1, count);
    if (bar->pageStep() != page)
        bar->setPageStep(page);
    if (bar->value() != position)
        bar->setValue(position);
}

void TCustomDBGridTn::scrollBarAction(int action)
{
    if (!dataLink->isActive())
        return;
    setFocus();
    db::DataSet &data = *DataSet();
    QScrollBar *bar = verticalScrollBar();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        // Goes one record above the top of the window, wherever the cursor stands in it: from
        // record 4 this is -5, four steps to the top and one more to scroll.
        moveLinkBy(-dataLink->activeRecord() - 1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        // The same at the lower end: with 7 records in the window and the cursor on record 4, 3
        // steps lead to the first record below it.
        moveLinkBy(dataLink->recordCount() - dataLink->activeRecord());
        break;
    case QAbstractSlider::SliderPageStepSub:
        moveLinkBy(-VisibleDataRowCount());
        break;
    case QAbstractSlider::SliderPageStepAdd:
        moveLinkBy(VisibleDataRowCount());
        break;
    case QAbstractSlider::SliderMove:
        cancelUntouchedInsert();
        // Qt has updated the slider position but not yet the value when the action arrives, so the
        // position is the one to read.
        data.setRecNo(bar->sliderPosition());
        break;
    case QAbstractSlider::SliderToMinimum:
        cancelUntouchedInsert();
        data.first();
        break;
    case QAbstractSlider::SliderToMaximum:
        cancelUntouchedInsert();
        data.last();
        break;
    default:
        break;
    }
    // The bar shows where the cursor went, not where the click pointed.
    if (data.recNo() > 0)
        bar->setSliderPosition(data.recNo());
}

void TCustomDBGridTn::resizeEvent(QResizeEvent *event)
{
    DataGridCore::resizeEvent(event);
    ui::runCommand([this] {
        // A new height changes how many records fit, so the window and the bar are computed again
        // without a full layout. During a layout this is skipped, since internalLayout does both
        // itself.
        if (layoutLock == 0) {
            updateRowCount();
            updateScrollBar();
        }
    });
}

// --- reactions to the data link

void TCustomDBGridTn::LinkActive(bool value)
{
    // The editor closes before the layout below unbinds the columns from their fields.
    if (!value)
        HideEditor();
    bookmarks->Clear();
    LayoutChanged();
    // Repeated here because LayoutChanged returns without doing anything while a layout lock is
    // held.
    updateScrollBar();
    if (value && (gridOptions & dgAlwaysShowEditor))
        ShowEditor();
    CurrentCellChanged();
}

void TCustomDBGridTn::DataChanged()
{
    // The row count comes first, since updateActive refuses a row beyond the end of the grid.
    updateRowCount();
    updateScrollBar();
    updateActive();
    bookmarks->Refresh();
    UpdateEditor();
    InvalidateGrid();
    CurrentCellChanged();
}

void TCustomDBGridTn::Scroll(int distance)
{
    // Remembered before updateActive moves the cursor, so that both the row it left and the row it
    // reached are repainted.
    const int oldRow = Row();
    // A distance of 0 means that the cursor moved inside the window and the records stayed in
    // their rows; otherwise the cell under the editor is about to show another record.
    if (distance != 0)
        HideEditor();
    // The active record lies outside the rows set aside for records, so they must be counted
    // again. With a limit of 8 and one title row this happens from record 7 on.
    if (dataLink->activeRecord() >= recordRowLimit() - titleOffset)
        updateRowCount();
    updateScrollBar();
    updateActive();
    InvalidateRow(oldRow);
    InvalidateRow(Row());
    if (distance == 0) {
        CurrentCellChanged();
        return;
    }
    // The step from one row to the next, including the line between them.
    const int rowHeight = DefaultRowHeight() + ((gridOptions & dgRowLines) ? GridLineWidth() : 0);
    const QRect first = CellRect(0, titleOffset);
    // After a jump of more than a window no row on screen can be reused, so everything is
    // repainted.
    if (std::abs(distance) > VisibleDataRowCount() || first.isEmpty()) {
        InvalidateGrid();
    } else {
        // Only the record rows move; titles and footers stay where they are.
        const QRect records(0, first.top(), viewport()->width(),
                            (recordRowLimit() - titleOffset) * rowHeight);
        // A positive distance moves the picture up: one record with a step of 21 pixels shifts it
        // by -21. Qt repaints the strip that comes free.
        viewport()->scroll(0, -rowHeight * distance, records);
        // The shift also moved the old highlight, so both rows are marked again after it.
        InvalidateRow(oldRow);
        InvalidateRow(Row());
    }
    // Opens the editor again that was closed above for the scroll.
    if (gridOptions & dgAlwaysShowEditor)
        ShowEditor();
    CurrentCellChanged();
}

void TCustomDBGridTn::EditingChanged()
{
    // Column 0 is the indicator only with this option; without it the column holds data.
    if (gridOptions & dgIndicator)
        InvalidateCell(0, Row());
}

void TCustomDBGridTn::RecordChanged(db::Field *field)
{
    if (!dataLink->isActive())
        return;
    // A null field stands for a change that may touch the whole record.
    if (!field) {
        InvalidateGrid();
    } else {
        // Runs through to the end, as several columns can show the same field.
        for (int i = 0; i < columns->Count(); ++i) {
            if (columns->GetColumn(i).GetField() == field)
                InvalidateCol(i + indicatorOffset);
        }
    }
    db::Field *current = SelectedField();
    // The open editor is reloaded only if the current field may have changed and its text differs
    // from lastEditText; otherwise it is left alone.
    if ((!field || field == current) && current && EditorMode() &&
        current->displayText() != lastEditText) {
        UpdateEditor();
        if (InplaceEditor())
            InplaceEditor()->deselect();
    }
}

void TCustomDBGridTn::InvalidateColumn(const TColumnTn &column)
{
    InvalidateCol(column.Index() + indicatorOffset);
}

void TCustomDBGridTn::ApplyColumnWidth(const TColumnTn &column)
{
    const int index = column.Index();
    // During a layout SetColumnAttributes sets the widths itself, and ColWidthsChanged holds the
    // same lock while it hands widths to the columns. A negative index is a column that the
    // collection does not hold.
    if (layoutLock > 0 || index < 0 || index + indicatorOffset >= ColCount())
        return;
    SetColWidths(index + indicatorOffset, column.Width());
    applyFixedCols();
}

void TCustomDBGridTn::ColWidthsChanged()
{
    // The grid already shows the new widths; the columns only take them.
    ++layoutLock;
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnTn &column = columns->GetColumn(i);
        const int width = ColWidths(i + indicatorOffset);
        // Equal widths are skipped because SetWidth would fix the width of a stored column that
        // still follows its default. Hidden columns, with no positive width, are skipped too.
        if (width > 0 && width != column.Width())
            column.SetWidth(width);
    }
    // Lowered directly, since EndLayout would run a whole layout. Calls to LayoutChanged made in
    // between are dropped, not postponed.
    --layoutLock;
    applyFixedCols();
}

void TCustomDBGridTn::ColumnMoved(int FromIndex, int ToIndex)
{
    // Turns grid positions into column indexes, which the event receives as well: with the
    // indicator shown, a move from 3 to 1 is reported as 2 to 0. A move that touches the indicator
    // is ignored.
    const int from = FromIndex - indicatorOffset;
    const int to = ToIndex - indicatorOffset;
    if (from < 0 || to < 0)
        return;
    columns->Move(from, to);
    if (OnColumnMoved)
        OnColumnMoved(this, from, to);
}

// --- event hooks

void TCustomDBGridTn::CellClick(TColumnTn *Column)
{
    // This and the following hooks raise their event if a handler is set; an override that does
    // not call the base version silences the event.
    if (OnCellClick)
        OnCellClick(Column);
}

void TCustomDBGridTn::TitleClick(TColumnTn *Column)
{
    if (OnTitleClick)
        OnTitleClick(Column);
}

void TCustomDBGridTn::ColEnter()
{
    if (OnColEnter)
        OnColEnter(this);
}

void TCustomDBGridTn::ColExit()
{
    if (OnColExit)
        OnColExit(this);
}

void TCustomDBGridTn::CellExit()
{
    if (OnCellExit)
        OnCellExit(this);
}

void TCustomDBGridTn::RowChange()
{
    if (OnRowChange)
        OnRowChange(this);
}

void TCustomDBGridTn::FixTitleClick()
{
    if (OnFixTitleClick)
        OnFixTitleClick(this);
}

void TCustomDBGridTn::FixColClick()
{
    if (OnFixColClick)
        OnFixColClick(this);
}

void TCustomDBGridTn::SelectCellClick(int ACol, int ARow)
{
    if (OnSelectCellClick)
        OnSelectCellClick(ACol, ARow);
}

void TCustomDBGridTn::DrawDataCell(const QRect &Rect, db::Field *Field, TGridDrawState State)
{
    if (OnDrawDataCell)
        OnDrawDataCell(this, Rect, Field, State);
}

void TCustomDBGridTn::DrawColumnCell(const QRect &Rect, int DataCol, TColumnTn *Column, TGridDrawState State)
{
    // TDBGridPro overrides this without calling it and raises OnOwnDrawColumnCell instead.
    if (OnDrawColumnCell)
        OnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TCustomDBGridTn::EditButtonClick()
{
    if (OnEditButtonClick)
        OnEditButtonClick(this);
}

void TCustomDBGridTn::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

// The first argument is not used: the text comes from the column's single Footer, not from its
// Footers collection. The column must not be null.
QString TCustomDBGridTn::CalcFooterValue(int, TColumnTn *Column) { return Column->Footer().Value(); }
