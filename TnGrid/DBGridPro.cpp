// The framed data grid.
#include "TnGrid/DBGridPro.h"

#include "TnGrid/TnGridDataLink.h"

#include "platform/db/DataSet.h"
#include "platform/ui/MaskEdit.h"

#include <QEvent>
#include <QFrame>
#include <QRegion>

using namespace DBGridTn;

namespace {
// Used both to enlarge the frame round the editor and to cut the hole in its mask, so the two stay
// in step.
constexpr int ringWidth = 2;
}

TDBGridPro::TDBGridPro(QWidget *parent) : TCustomDBGridTn(parent), frame(new QFrame(viewport()))
{
    frame->setObjectName(QStringLiteral("EditorFrame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    frame->setBackgroundRole(QPalette::Window); // not the viewport's Base
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::black);
    frame->setPalette(palette);
    // Clicks on the ring go to the widget below it.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setGeometry(0, 0, 0, 0);
    frame->hide();
    SetDefaultDrawing(true);
}

void TDBGridPro::SetOwnDraw(bool value)
{
    ownDraw = value;
    if (ownDraw)
        HideEditor();
    // Returns at once when OwnDraw was turned on; when it was turned off, this opens the editor on
    // the current cell again.
    CurrentCellChanged();
}

bool TDBGridPro::isBooleanColumn(TColumnTn *column) const
{
    db::Field *field = column ? column->GetField() : nullptr;
    return field && field->kind() == db::FieldKind::Boolean;
}

void TDBGridPro::DrawColumnCell(const QRect &Rect, int DataCol, TColumnTn *Column, TGridDrawState State)
{
    // Boolean cells get neither the default drawing nor the event from here.
    if (isBooleanColumn(Column))
        return;
    if (!ownDraw)
        DefaultDrawColumnCell(Rect, DataCol, Column, State);
    if (OnOwnDrawColumnCell)
        OnOwnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TDBGridPro::CurrentCellChanged()
{
    // The preparing flag is set while the editor is being opened, so a call that comes back here
    // through ShowEditor returns at once.
    if (preparing || ownDraw || !IsActiveControl() || !DataLink().isActive())
        return;
    TColumnTn *column = ColumnAtGridCol(Col());
    if (!column || isBooleanColumn(column) || !CanEditShow())
        return;
    preparing = true;
    if (!EditorMode() || !InplaceEditor() || !InplaceEditor()->isVisible())
        ShowEditor();
    const int recNo = DataSet()->recNo();
    // Notices also arrive when the cell has not changed, for example from DataChanged. Text is
    // selected only when the column or record differs from the last one, so going from record 5 to
    // 6 selects it, but a second notice on record 6 leaves the user's selection alone.
    if (SelectedIndex() != lastColumn || recNo != lastRecNo) {
        lastColumn = SelectedIndex();
        lastRecNo = recNo;
        if (InplaceEditor())
            InplaceEditor()->selectAll();
    }
    placeFrame();
    preparing = false;
}

void TDBGridPro::EditorUpdated()
{
    TCustomDBGridTn::EditorUpdated();
    // Qt does not install the same filter twice, so repeated calls do not add up.
    if (InplaceEditor())
        InplaceEditor()->installEventFilter(this);
}

bool TDBGridPro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == InplaceEditor()) {
        switch (event->type()) {
        case QEvent::Move: case QEvent::Resize: case QEvent::Show: case QEvent::Hide:
            placeFrame();
            break;
        default:
            break;
        }
    }
    // The editor's events are only watched here and still go on to the base class.
    return TCustomDBGridTn::eventFilter(watched, event);
}

void TDBGridPro::placeFrame()
{
    ui::MaskEdit *editor = InplaceEditor();
    if (!frame)
        return;
    if (!editor || !editor->isVisible()) {
        frame->hide();
        return;
    }
    // The editor's geometry is used unconverted, so both widgets must share a parent. An editor at
    // (100, 20) of 80 x 18 gives a frame at (98, 18) of 84 x 22.
    const QRect bounds = editor->geometry().adjusted(-ringWidth, -ringWidth, ringWidth, ringWidth);
    if (frame->isVisible() && frame->geometry() == bounds)
        return;
    const QRect outer(0, 0, bounds.width(), bounds.height());
    const QRect inner = outer.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
    // The mask leaves just the ring, so the editor shows through although the frame is raised
    // above it.
    frame->setMask(QRegion(outer).subtracted(QRegion(inner)));
    frame->setGeometry(bounds);
    frame->show();
    frame->raise();
}
