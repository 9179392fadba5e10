// The data grid's keys and the record moves they make.
//
// OnKeyDown sees every key first and may swallow it (Key := 0). Row moves
// by key write the pending edit, raise OnRowChange and only then move the
// record; Shift extends a multi-selection from its anchor.
#include "TnGrid/DBGridTn.h"

#include "TnGrid/TnGridDataLink.h"

#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"

#include <QKeyEvent>

using namespace DBGridTn;

// Turns keys into cursor moves, record commands and edits, whether they come from the grid itself
// or are handed over by the in-place editor. A key goes through KeyDown first and its character
// then through KeyPress; both run as commands, and CurrentCellChanged follows once they are done.
// Row moves pass through priorRow or nextRow to doSelection, which keeps the multi-selection in
// step with the cursor. The flag selecting and the bookmark selectionAnchor carry a Shift
// selection from one key to the next, and clearSelection ends it.
void TCustomDBGridTn::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    ui::runCommand([&] {
        // KeyDown takes the key by reference, so a handler that sets it to 0 also stops the
        // KeyPress below.
        KeyDown(key, modifiers);
        const QString text = event->text();
        if (key != 0 && !text.isEmpty() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
            QChar character = text.at(0);
            KeyPress(character);
        }
    });
    CurrentCellChanged();
}

void TCustomDBGridTn::EditorKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    ui::runCommand([&] { KeyDown(Key, Shift); });
    CurrentCellChanged();
}

void TCustomDBGridTn::EditorKeyPress(QChar Key)
{
    ui::runCommand([&] { KeyPress(Key); });
    CurrentCellChanged();
}

void TCustomDBGridTn::keyReleaseEvent(QKeyEvent *event)
{
    int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (OnKeyUp)
        ui::runCommand([&] { OnKeyUp(this, key, modifiers); });
}

void TCustomDBGridTn::KeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    // The link must be active before the data set is dereferenced further down.
    if (Key == 0 || !dataLink->isActive())
        return;
    const bool ctrl = Shift & Qt::ControlModifier;
    const bool shift = Shift & Qt::ShiftModifier;
    const bool oneColumn = ColCount() - indicatorOffset <= 1;
    const bool rowSelect = gridOptions & dgRowSelect;
    db::DataSet &data = *DataSet();
    auto toBufferStart = [&] {
        clearSelection();
        // Moves within the records the link has buffered, not to the start of the data: from
        // active record 4 the step is -4, to record 0.
        moveLinkBy(-dataLink->activeRecord());
    };
    auto toBufferEnd = [&] {
        clearSelection();
        // With 10 buffered records and record 3 active the step is 10 - 1 - 3 = 6, to record 9.
        moveLinkBy(dataLink->recordCount() - 1 - dataLink->activeRecord());
    };
    switch (Key) {
    case Qt::Key_Up:
        ctrl ? toBufferStart() : priorRow(true, Shift);
        break;
    case Qt::Key_Down:
        ctrl ? toBufferEnd() : nextRow(true, Shift);
        break;
    case Qt::Key_PageUp:
        if (ctrl) {
            toBufferStart();
        } else {
            clearSelection();
            moveLinkBy(-VisibleDataRowCount());
        }
        break;
    case Qt::Key_PageDown:
        if (ctrl) {
            toBufferEnd();
        } else {
            clearSelection();
            moveLinkBy(VisibleDataRowCount());
        }
        break;
    case Qt::Key_Left:
        if (ctrl)
            moveCol(indicatorOffset, 1);
        else if (rowSelect)
            priorRow(false, Shift);
        else
            moveCol(Col() - 1, -1);
        break;
    case Qt::Key_Right:
        if (ctrl)
            moveCol(ColCount() - 1, -1);
        else if (rowSelect)
            nextRow(false, Shift);
        else
            moveCol(Col() + 1, 1);
        break;
    case Qt::Key_Home:
        // With a single column or whole-row selection, Home has no column to go to and moves to
        // the first record even without Ctrl. End works the same way with the last.
        if (ctrl || oneColumn || rowSelect) {
            clearSelection();
            cancelUntouchedInsert();
            data.first();
        } else {
            moveCol(indicatorOffset, 1);
        }
        break;
    case Qt::Key_End:
        if (ctrl || oneColumn || rowSelect) {
            clearSelection();
            cancelUntouchedInsert();
            data.last();
        } else {
            moveCol(ColCount() - 1, -1);
        }
        break;
    case Qt::Key_Tab:
        if (!(Shift & Qt::AltModifier))
            tab(!shift);
        break;
    case Qt::Key_Return: case Qt::Key_Enter:
        if (optionExs & dghEnterAsTab)
            tab(!shift);
        break;
    case Qt::Key_Insert:
        if (!ctrl && canModifyDataSet() && !readOnly && (gridOptions & dgEditing)) {
            clearSelection();
            data.insert();
        }
        break;
    case Qt::Key_Delete:
        // Plain Delete does nothing on the grid; a record is only deleted with Ctrl held, and
        // never in a read-only grid or an empty data set.
        if (ctrl && !readOnly && !data.isEmpty() && canModifyDataSet())
            deleteRecords();
        break;
    case Qt::Key_Escape:
        dataLink->Reset();
        clearSelection();
        if (!(gridOptions & dgAlwaysShowEditor))
            HideEditor();
        break;
    case Qt::Key_F2:
        SetEditorMode(true);
        break;
    default:
        return;
    }
}

void TCustomDBGridTn::KeyPress(QChar &Key)
{
    // KeyDown has already treated this Enter as a Tab. Changing the character keeps it from
    // toggling the editor as well, since a tab is below 32 and is dropped further down.
    if ((optionExs & dghEnterAsTab) && Key == u'\r')
        Key = u'\t';
    if (Key == u'\r' && !(gridOptions & dgAlwaysShowEditor)) {
        UpdateData();
        // Enter opens the editor, or closes it after writing its text.
        SetEditorMode(!EditorMode());
        return;
    }
    if (Key.unicode() < 32 || !(gridOptions & dgEditing) || EditorMode())
        return;
    // A character typed on the grid starts editing the cell with it.
    if (!CanEditShow() || !CanEditAcceptKey(Key) || !CanEditModify())
        return;
    ShowEditor();
    if (ui::MaskEdit *editor = InplaceEditor(); editor && editor->isVisible()) {
        // Selecting everything first makes the typed character replace the cell's text instead of
        // joining it.
        editor->selectAll();
        editor->insert(QString(Key));
        // The text is read back from the editor, so the grid gets it as the mask shaped it.
        SetEditText(Col(), Row(), editor->maskedText());
    }
}

void TCustomDBGridTn::deleteRecords()
{
    if (gridOptions & dgConfirmDelete) {
        // One marked record gets the singular question, just like none. With none marked the
        // current record is the one deleted.
        const QString question = bookmarks->Count() > 1 ? QStringLiteral("Delete all selected records?")
                                                        : QStringLiteral("Delete record?");
        const ui::Button answer = ui::showMessage(question, QStringLiteral("Confirm"), ui::Icon::Question,
                                                  ui::Button::Ok | ui::Button::Cancel);
        if (answer != ui::Button::Ok)
            return;
    }
    if (bookmarks->Count() > 0)
        bookmarks->Delete();
    else
        DataSet()->deleteRecord();
}

void TCustomDBGridTn::clearSelection()
{
    // Forgets the anchor even without multi-select, so the next Shift move sets a new one.
    selecting = false;
    if (gridOptions & dgMultiSelect)
        bookmarks->Clear();
}

void TCustomDBGridTn::priorRow(bool select, Qt::KeyboardModifiers shift)
{
    const db::DataSet &data = *DataSet();
    // Cancelling an untouched new record at the end takes the place of the step up; doing both
    // would go one record too far.
    if (insertUntouched() && data.eof())
        DataSet()->cancel();
    else
        doSelection(select, -1, shift);
}

void TCustomDBGridTn::nextRow(bool select, Qt::KeyboardModifiers shift)
{
    db::DataSet &data = *DataSet();
    if (insertUntouched()) {
        // Going down from an untouched new record at the end stays there, so holding the key does
        // not pile up empty records.
        if (data.eof())
            return;
        data.cancel();
    } else {
        doSelection(select, 1, shift);
    }
    // Tested after the step, so a new record is appended only when the move has run into the end
    // of the data.
    if (data.eof() && canModifyDataSet() && !readOnly && (gridOptions & dgEditing) && (optionExs & dghAppendAsTab))
        data.append();
}

void TCustomDBGridTn::doSelection(bool select, int direction, Qt::KeyboardModifiers shift)
{
    BeginUpdate();
    struct Unlock {
        TCustomDBGridTn *grid;
        // Ends the update on every way out, also when writing the edit or a row-change handler
        // throws.
        ~Unlock() { grid->EndUpdate(); }
    } unlock{this};
    bool addAfter = false;
    if ((gridOptions & dgMultiSelect) && dataLink->isActive()) {
        if (select && (shift & Qt::ShiftModifier)) {
            if (!selecting) {
                // The first Shift move marks the row it starts from as the anchor and then also
                // the row it reaches.
                selectionAnchor = DataSet()->bookmark();
                bookmarks->SetCurrentRowSelected(true);
                selecting = true;
                addAfter = true;
            } else {
                const int order = DataSet()->compareBookmarks(DataSet()->bookmark(), selectionAnchor);
                // False only when the step leads back towards the anchor. Two rows below it, order
                // is positive: a step down gives 1 != -1 and marks the new row, a step up gives 1
                // != 1, which is false, and unmarks the row being left. On the anchor itself order
                // is 0, so either direction extends.
                addAfter = (order > 0) - (order < 0) != -direction;
                if (!addAfter)
                    bookmarks->SetCurrentRowSelected(false);
            }
        } else {
            clearSelection();
        }
    }
    UpdateData();
    RowChange();
    moveLinkBy(direction);
    // Marking acts on the current record, so the new row can only be marked after the move, just
    // as the old one had to be unmarked before it.
    if (addAfter)
        bookmarks->SetCurrentRowSelected(true);
}

void TCustomDBGridTn::tab(bool forward)
{
    BeginUpdate();
    struct Unlock {
        TCustomDBGridTn *grid;
        ~Unlock() { grid->EndUpdate(); }
    } unlock{this};
    const int start = Col();
    int col = start;
    for (;;) {
        col += forward ? 1 : -1;
        // With 4 grid columns and an indicator offset of 1, Tab from column 3 reaches 4, goes to
        // the next row and continues at column 1. At the end of the data, without appending, it
        // wraps within the same row.
        if (col >= ColCount()) {
            if (!DataSet()->eof() || (optionExs & dghAppendAsTab))
                nextRow(false, {});
            col = indicatorOffset;
        } else if (col < indicatorOffset) {
            priorRow(false, {});
            col = ColCount() - 1;
        }
        // Back at the starting column no other tab stop was found. This ends the search, though a
        // wrap on the way may already have changed the row.
        if (col == start)
            return;
        if (isTabStop(col)) {
            moveCol(col, 0);
            return;
        }
    }
}
