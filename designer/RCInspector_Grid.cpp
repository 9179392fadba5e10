// The inspector's grid of property rows: the rows and their slots, the
// painting into the window's bitmap, the choice of a row and the placing of
// its editor, and the in-place edit with its keys and typing filter.
#include "designer/RCInspector.h"

#include "report/RCReportControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Keeps the property rows, paints them and places the editor over the current one. A row holds
// only a slot number; its text lives in ValueSlots, which painting and editors both read. Clicks
// and arrow keys go through SelectProp, which moves CurrentRow and shows either the value list or
// the edit. Typing reaches the cell or band through EditChange, while SetPropValue stores into the
// slot. Painting goes into the window's bitmap first and from there to the widget.
const QString textCaption = QStringLiteral("文本");
// Both have to equal the captions passed to addProperty; otherwise typing would no longer reach
// the cell's text, or the digit filter would not apply.
const QString columnsCaption = QStringLiteral("分栏数");

} // namespace

void TCustToolForm::addProperty(const QString &caption, int slot, unsigned char kind)
{
    // The position in the vector is the row number on screen. The slot must be below SlotCount,
    // since GetPropValue uses it unchecked.
    Properties.push_back({caption, TProp(slot, kind)});
}

// Leaves the slots and CurrentRow alone. showBandProperties relies on this, as it fills the slots
// before it calls here.
void TCustToolForm::ClearProperties() { Properties.clear(); }

// Null when no row is current or CurrentRow points past the present rows. The pointer leads into
// the vector, so it must not be kept across a call that clears or adds rows.
TProp *TCustToolForm::CurrentProp()
{
    return CurrentRow >= 0 && CurrentRow < PropCount() ? &Properties[size_t(CurrentRow)].Prop : nullptr;
}

QString TCustToolForm::GetPropValue(int row) const
{
    return row >= 0 && row < PropCount() ? ValueSlots[size_t(Properties[size_t(row)].Prop.Value)] : QString();
}

QString TCustToolForm::CaptionOf(int row) const
{
    return row >= 0 && row < PropCount() ? Properties[size_t(row)].Caption : QString();
}

void TCustToolForm::HideEditors()
{
    Insp_ComboBox->hide();
    Edit->hide();
    Button->hide();
}

void TCustToolForm::SetPropValue(const QString &text)
{
    const TProp *prop = CurrentProp();
    if (Busy || !prop)
        return;
    // The slot keeps the whole text: a long cell text must survive an edit.
    ValueSlots[size_t(prop->Value)] = text;
    // setText does not emit textEdited, so storing a value does not come back through EditChange.
    Edit->setText(text);
    Edit->selectAll();
    Edit->setModified(false);
}

void TCustToolForm::SelectProp(int row)
{
    // A click below the last row takes the last one: with 14 rows, row 20 becomes 13. Without rows
    // the result is -1 and nothing happens.
    row = std::min(row, PropCount() - 1);
    if (row < 0 || !Properties[size_t(row)].Prop.Enabled)
        return;
    const TProp &prop = Properties[size_t(row)].Prop;
    if (prop.Kind == TProp::Listed) {
        if (row != CurrentRow) {
            Edit->hide();
            Button->hide();
            // Set before fillList, which finds the row to fill for through CurrentRow.
            CurrentRow = row;
            Insp_ComboBox->showText(GetPropValue(row));
            // The list is the row's own however the row was reached, so no
            // entry of another row's list can be chosen for it.
            fillList();
            Insp_ComboBox->move(CaptionWidth, row * RowHeight + 1);
            Insp_ComboBox->show();
        }
        Grid->update();
        return;
    }
    Insp_ComboBox->hide();
    Edit->setVisible(!Busy);
    // Choosing the same typed or dialog row again only shows the edit once more and keeps its text
    // and cursor.
    if (row == CurrentRow)
        return;
    // Only a typed row can leave a modified text behind.
    if (const TProp *current = CurrentProp(); current && current->Kind == TProp::Typed && Edit->isModified())
        SetPropValue(Edit->text());
    CurrentRow = row;
    const bool withButton = prop.Kind == TProp::Dialog && !Busy;
    Button->setVisible(withButton);
    Edit->setReadOnly(prop.Kind == TProp::Dialog);
    const int top = row * RowHeight + 3;
    // With a button the edit ends at 122 + 104 = 226 and the button covers 229 to 243, inside the
    // grid's 245. Without one the edit reaches 241.
    Edit->setGeometry(CaptionWidth, top, withButton ? 104 : ValueWidth, RowHeight - 2);
    Button->setGeometry(229, top, 14, RowHeight - 2);
    Edit->setText(GetPropValue(row));
    Edit->selectAll();
    Edit->setModified(false);
    Grid->update();
}

void TCustToolForm::PaintRow(int row, bool selected)
{
    // A disabled row is skipped but keeps its place, since positions follow from the row number.
    if (row < 0 || row >= PropCount() || !Properties[size_t(row)].Prop.Enabled)
        return;
    QPainter painter(&Bitmap);
    painter.setFont(font());
    const QPalette &colours = palette();
    const QColor shadow = colours.color(QPalette::Dark);
    const QColor highlight = colours.color(QPalette::Light);
    const int top = row * RowHeight;
    // The last pixel line of the row: with a height of 20, row 2 runs from 40 to 59.
    const int bottom = top + RowHeight - 1;
    const int right = Bitmap.width() - 1;
    const QRect captionArea(7, top + 3, CaptionWidth - 9, RowHeight - 3);
    painter.setPen(Qt::black);
    painter.drawText(captionArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Properties[size_t(row)].Caption);
    if (selected) {
        // Sunken: dark edges above and left, light below; the editor covers
        // the value column.
        painter.setPen(shadow);
        painter.drawLine(0, top, right, top);
        painter.drawLine(0, top, 0, bottom);
        painter.drawLine(CaptionWidth, top, CaptionWidth, bottom);
        painter.setPen(Qt::black);
        painter.drawLine(1, top + 1, right, top + 1);
        painter.drawLine(1, top + 1, 1, bottom);
        painter.setPen(highlight);
        // This line lies in the first pixel line of the next row, so the selected row has to be
        // painted after its neighbours.
        painter.drawLine(0, bottom + 1, right, bottom + 1);
        painter.drawLine(CaptionWidth + 1, top, CaptionWidth + 1, bottom);
        return;
    }
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QRect(CaptionWidth + 2, top + 3, ValueWidth - 2, RowHeight - 3),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, GetPropValue(row));
    painter.setPen(shadow);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(CaptionWidth - 1, top, CaptionWidth - 1, bottom);
    painter.setPen(highlight);
    painter.drawLine(CaptionWidth, top, CaptionWidth, bottom);
}

void TCustToolForm::GridClick(int y)
{
    if (Busy)
        return;
    // Kept to tell a newly chosen row from a repeated click. SelectProp does not refill the list
    // for the same row, so that is done below.
    const int before = CurrentRow;
    SelectProp(y / RowHeight);
    const TProp *prop = CurrentProp();
    if (!prop)
        return;
    if (prop->Kind == TProp::Typed) {
        Edit->setFocus();
        return;
    }
    // A listed row that just became current has had its list filled.
    if (prop->Kind == TProp::Listed && CurrentRow == before)
        fillList();
}

void TCustToolForm::fillList()
{
    // The same test as in ApplyChoice, so the list is filled from the very band or cell that a
    // choice will change. For other nodes the list stays as it is.
    if (const unsigned char kind = bandOfNode(Tree->currentItem()))
        fillBandList(kind);
    else if (const TRCReportCell *cell = cellNodeSelected() ? ShownCell() : nullptr)
        fillCellList(*cell);
}

// Runs on each change the user makes, not only on Enter. Typed cell text goes straight into the
// cell, and the rebuilt rows follow it.
void TCustToolForm::EditChange()
{
    if (CaptionOf(CurrentRow) == textCaption) {
        if (TRCReportCell *cell = ShownCell()) {
            cell->SetText(Edit->text());
            Sheet->UpdateLayout();
            refreshCell(Edit);
            // The refresh has put the text back with everything selected; without this the next
            // key would replace it all.
            Edit->end(false);
        }
    } else if (const unsigned char kind = bandOfNode(Tree->currentItem())) {
        // Changes the band only. The slot follows when Enter is pressed or another typed or dialog
        // row is chosen.
        applyBandNumber(kind, Edit->text());
    }
    if (Sheet)
        Sheet->update();
}

bool TCustToolForm::EditAccepts(const QString &typed) const
{
    // Keys such as the arrows or Shift carry no text and pass; of the captions, only 分栏数 is
    // limited to digits.
    if (typed.isEmpty() || CaptionOf(CurrentRow) != columnsCaption)
        return true;
    return std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool TCustToolForm::EditKey(int key)
{
    const TProp *prop = CurrentProp();
    switch (key) {
    case Qt::Key_Up:
        if (!Busy && CurrentRow > 0)
            SelectProp(CurrentRow - 1);
        // Counts as handled even at the first row or while Busy, so the line edit does not get the
        // key.
        return true;
    case Qt::Key_Down:
        if (!Busy && CurrentRow < PropCount() - 1)
            SelectProp(CurrentRow + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Busy || !prop)
            return true;
        // Enter on a dialog row opens its dialog; on a typed row it stores a modified text.
        if (prop->Kind == TProp::Dialog) {
            EllipsisClick();
        } else if (Edit->isModified()) {
            SetPropValue(Edit->text());
            Edit->setModified(false);
        }
        Edit->selectAll();
        return true;
    default: return false;
    }
}

TCustPaintBox::TCustPaintBox(TCustToolForm *form, QWidget *parent) : QWidget(parent), Form(form)
{
    setObjectName(QStringLiteral("Grid"));
}

void TCustPaintBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At least one pixel high, because a pixmap of height 0 is null and cannot be painted on. The
    // width stays fixed, whatever the widget's own.
    Form->Bitmap = QPixmap(TCustToolForm::GridWidth, std::max(1, height()));
}

void TCustPaintBox::paintEvent(QPaintEvent *)
{
    QPixmap &bitmap = Form->Bitmap;
    // The whole bitmap is drawn anew each time, so nothing of removed rows remains.
    bitmap.fill(palette().color(QPalette::Button));
    if (!Form->Busy) {
        for (int row = 0; row < Form->PropCount(); ++row)
            if (row != Form->CurrentRow)
                Form->PaintRow(row, false);
        // Painted last because its light edge reaches into the row below. PaintRow ignores -1, so
        // no current row is needed.
        Form->PaintRow(Form->CurrentRow, true);
    }
    {
        // The block ends this painter before the bitmap is drawn from. PaintRow opens its own
        // painter on the same bitmap, and only one may be active at a time.
        QPainter edge(&bitmap);
        qDrawShadePanel(&edge, bitmap.rect(), palette(), true, 1);
    }
    QPainter(this).drawPixmap(0, 0, bitmap);
}

void TCustPaintBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Form->GridClick(int(event->position().y()));
}

TCustEdit::TCustEdit(TCustToolForm *form, QWidget *parent) : QLineEdit(parent), Form(form)
{
    setObjectName(QStringLiteral("Edit"));
    setFrame(false);
    // textEdited reports only the user's changes. With textChanged, the setText calls in
    // SelectProp would enter EditChange again.
    connect(this, &QLineEdit::textEdited, form, &TCustToolForm::EditChange);
}

void TCustEdit::keyPressEvent(QKeyEvent *event)
{
    // Backspace arrives with a control character as its text, which the digit filter would refuse.
    if (event->key() != Qt::Key_Backspace && !Form->EditAccepts(event->text()))
        return;
    if (!Form->EditKey(event->key()))
        QLineEdit::keyPressEvent(event);
}

void TCustEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (const TProp *prop = Form->CurrentProp(); prop && prop->Kind == TProp::Dialog)
        Form->EllipsisClick();
    else
        QLineEdit::mouseDoubleClickEvent(event);
}
