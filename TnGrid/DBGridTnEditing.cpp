// The data grid's editing: whether and how a cell is edited, the pending
// text and its writing, moves between columns, check-box toggles, and
// leaving the grid.
#include "TnGrid/DBGridTn.h"

#include "TnGrid/DBGridTnInplaceEdit.h"
#include "TnGrid/TnGridDataLink.h"

#include "platform/db/FieldValue.h"
#include "platform/ui/CommandDispatcher.h"

#include <QApplication>
#include <QFocusEvent>

using namespace DBGridTn;

namespace {

bool editableInPlace(db::FieldKind kind)
{
    switch (kind) {
    case db::FieldKind::Memo: case db::FieldKind::Blob: case db::FieldKind::Graphic: case db::FieldKind::Bytes:
        return false;
    default:
        return true;
    }
}

} // namespace

ui::MaskEdit *TCustomDBGridTn::CreateEditor() { return new TDBGridTnInplaceEdit(*this); }

TDBGridTnInplaceEdit *TCustomDBGridTn::Editor() const { return static_cast<TDBGridTnInplaceEdit *>(InplaceEditor()); }

void TCustomDBGridTn::EditorUpdated() { Editor()->UpdateContents(ColumnAtGridCol(Col())); }

// A check-box cell changes by the mouse alone, and a memo or picture cell
// in the window its double click opens: no click, key, option or framed
// grid may put a text editor over either, or the typed text would land in
// the Boolean field or be dropped unseen, and the double click would go to
// the editor instead of the grid.
bool TCustomDBGridTn::CanEditShow() const
{
    return layoutLock == 0 && !IsEditedOutOfPlace(ColumnAtGridCol(Col())) && DataGridCore::CanEditShow();
}

bool TCustomDBGridTn::CanEditModify()
{
    if (readOnly || !dataLink->isActive())
        return false;
    TColumnTn *column = ColumnAtGridCol(Col());
    if (!column || column->ReadOnly())
        return false;
    db::Field *field = column->GetField();
    if (!field || field->isReadOnly() || !editableInPlace(field->kind()))
        return false;
    if (!dataLink->edit())
        return false;
    dataLink->Modified();
    return true;
}

bool TCustomDBGridTn::CanEditAcceptKey(QChar key) const
{
    const db::Field *field = SelectedField();
    if (!field || db::categoryOf(field->kind()) != db::FieldCategory::Numeric)
        return true;
    return key.isDigit() || QStringLiteral("+-.eE").contains(key);
}

QString TCustomDBGridTn::GetEditText(int ACol, int) const
{
    const TColumnTn *column = ColumnAtGridCol(ACol);
    db::Field *field = column ? const_cast<TColumnTn *>(column)->GetField() : nullptr;
    lastEditText = field && dataLink->isActive() ? field->asString() : QString();
    return lastEditText;
}

QString TCustomDBGridTn::GetEditMask(int ACol, int) const
{
    TColumnTn *column = ColumnAtGridCol(ACol);
    db::Field *field = column ? column->GetField() : nullptr;
    return field ? field->editMask() : QString();
}

int TCustomDBGridTn::GetEditLimit() const
{
    const db::Field *field = SelectedField();
    if (!field)
        return 0;
    switch (field->kind()) {
    case db::FieldKind::String: case db::FieldKind::FixedChar: case db::FieldKind::WideString:
        return field->size();
    default:
        return 0;
    }
}

void TCustomDBGridTn::SetEditText(int, int, const QString &Value) { lastEditText = Value; }

void TCustomDBGridTn::UpdateData() { dataLink->WriteTypedText(); }

void TCustomDBGridTn::WriteEditText()
{
    if (db::Field *field = SelectedField())
        field->setAsString(lastEditText);
}

void TCustomDBGridTn::FocusColumn(int ACol)
{
    if (ACol == Col())
        return;
    if (ACol >= indicatorOffset && ACol <= fixedColsProperty - 1)
        MoveColRow(ACol, Row(), false, false);
    else
        MoveColRow(ACol, Row(), true, true);
}

bool TCustomDBGridTn::isTabStop(int ACol) const
{
    TColumnTn *column = ColumnAtGridCol(ACol);
    if (!column || !column->Visible() || ColWidths(ACol) <= 0 || column->ReadOnly() || !dataLink->isActive())
        return false;
    const db::Field *field = column->GetField();
    return field && !field->isReadOnly();
}

void TCustomDBGridTn::moveCol(int rawCol, int direction)
{
    UpdateData();
    rawCol = std::clamp(rawCol, indicatorOffset, ColCount() - 1);
    if (direction != 0) {
        while (rawCol >= indicatorOffset && rawCol < ColCount() && ColWidths(rawCol) <= 0)
            rawCol += direction;
        if (rawCol < indicatorOffset || rawCol >= ColCount())
            return;
    }
    if (rawCol == Col()) {
        CellExit();
        return;
    }
    if (!inColExit) {
        const int before = Col();
        inColExit = true;
        struct Guard {
            bool &flag;
            ~Guard() { flag = false; }
        } guard{inColExit};
        ColExit();
        CellExit();
        if (Col() != before)
            return;
    }
    if (!(gridOptions & dgAlwaysShowEditor))
        HideEditor();
    FocusColumn(rawCol);
    ColEnter();
}

bool TCustomDBGridTn::IsCheckBoxColumn(const TColumnTn *column) const { return column && column->CheckBox(); }

bool TCustomDBGridTn::IsEditedOutOfPlace(TColumnTn *column) const
{
    if (IsCheckBoxColumn(column))
        return true;
    const db::Field *field = column ? column->GetField() : nullptr;
    return field && !editableInPlace(field->kind());
}

void TCustomDBGridTn::toggleCheckBox(TColumnTn &column)
{
    db::Field *field = column.GetField();
    if (!field || field->kind() != db::FieldKind::Boolean || column.ReadOnly() || readOnly || field->isReadOnly() ||
        !dataLink->isActive())
        return;
    dataLink->edit();
    modified = true;
    field->setAsBoolean(!field->asBoolean());
    InvalidateCell(Col(), Row());
}

bool TCustomDBGridTn::canModifyDataSet() const { return dataLink->isActive(); }

bool TCustomDBGridTn::insertUntouched() const
{
    const db::DataSet *data = DataSet();
    return data && data->state() == db::DataSetState::Insert && !dataLink->InsertTouched() && !dataLink->IsModified();
}

// A new record nobody wrote into is dropped when the cursor leaves it,
// rather than posted empty.
void TCustomDBGridTn::cancelUntouchedInsert()
{
    if (insertUntouched())
        DataSet()->cancel();
}

void TCustomDBGridTn::moveLinkBy(int distance)
{
    cancelUntouchedInsert();
    DataSet()->moveBy(distance);
}

bool TCustomDBGridTn::FocusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void TCustomDBGridTn::FocusLeft()
{
    if (leavingFocus)
        return;
    leavingFocus = true;
    ui::runCommand([this] {
        try {
            if (dataLink->isActive()) {
                if ((gridOptions & dgCancelOnExit) && insertUntouched())
                    DataSet()->cancel();
                else
                    UpdateData();
            }
        } catch (...) {
            setFocus();
            throw;
        }
    });
    leavingFocus = false;
    entered = false;
    if (OnExit)
        OnExit(this);
}

void TCustomDBGridTn::FocusEntered()
{
    if (entered)
        return;
    entered = true;
    if (OnEnter)
        OnEnter(this);
}

void TCustomDBGridTn::focusInEvent(QFocusEvent *event)
{
    DataGridCore::focusInEvent(event);
    if (EditorMode() && InplaceEditor() && InplaceEditor()->isVisible())
        InplaceEditor()->setFocus();
    InvalidateRow(Row());
    FocusEntered();
    if (!EditorHandingFocus())
        CurrentCellChanged();
}

void TCustomDBGridTn::focusOutEvent(QFocusEvent *event)
{
    DataGridCore::focusOutEvent(event);
    InvalidateRow(Row());
    if (!FocusInside())
        FocusLeft();
}
