// The designer's answers to what happens to its sheet, its scroll box and
// itself: a left press on the sheet mirrors the current cell in the format
// tool bar, a release brings the side panels and the inspector's node up to
// date, and resizes keep the panels and the rulers in step with the scroll
// position.
//
// The sheet reports its presses, releases and resizes as signals after its
// own handling, so the current cell is already the one pressed (and, on a
// release, the one the shown inspector selects in its tree); the scroll
// box and the window are watched through an event filter of their own.
#include "designer/LReportDesign.h"

#include "designer/LReportRuler.h"
#include "designer/RCInspector.h"
#include "platform/ui/CommandDispatcher.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace {

// Hands one kind of event of the object it watches to a handler and lets
// it go on to the object.
class EventRelay : public QObject {
public:
    EventRelay(QObject *watched, QEvent::Type type, std::function<void()> handler)
        : QObject(watched), type(type), handler(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type)
            ui::runCommand(handler);
        return false;
    }

private:
    QEvent::Type type;
    std::function<void()> handler;
};

} // namespace

void TForm_LReportDesign::connectWindowEvents()
{
    connect(RCReportControl1, &TRCReportControl::MouseDown, this,
            ui::guarded([this](QMouseEvent *event) { RCReportControl1MouseDown(event); }));
    connect(RCReportControl1, &TRCReportControl::MouseUp, this, ui::guarded([this] { RCReportControl1MouseUp(); }));
    connect(RCReportControl1, &TRCReportControl::Resized, this, ui::guarded([this] { RCReportControl1Resize(); }));
    new EventRelay(Report_ScrollBox->viewport(), QEvent::MouseButtonRelease, [this] { Report_ScrollBoxMouseUp(); });
    new EventRelay(Report_ScrollBox, QEvent::Resize, [this] { Report_ScrollBoxResize(); });
    new EventRelay(this, QEvent::Resize, [this] { FormResize(); });
}

void TForm_LReportDesign::RCReportControl1MouseDown(QMouseEvent *event)
{
    // The right button opens no menu here.
    if (event->button() != Qt::LeftButton || !RCReportControl1->CurrentCell)
        return;
    MirrorCurrentCell();
    ObjectRefresh();
}

void TForm_LReportDesign::RCReportControl1MouseUp()
{
    ReportBandChange();
    // The inspector follows the click to the node of the cell it made current.
    if (Inspector && Inspector->isVisible())
        Inspector->SelectCellNode();
}

void TForm_LReportDesign::RCReportControl1Resize()
{
    MarkPresentBands();
    if (Report_ScrollBox->verticalScrollBar()->value() != 0)
        ReportBandChange();
}

void TForm_LReportDesign::Report_ScrollBoxMouseUp()
{
    if (Report_ScrollBox->verticalScrollBar()->value() != 0)
        ReportBandChange();
}

void TForm_LReportDesign::Report_ScrollBoxResize()
{
    RCReportControl1->move(0, 0);
    HorzRuler->SetOffset(Report_ScrollBox->horizontalScrollBar()->value());
    VertRuler->SetOffset(Report_ScrollBox->verticalScrollBar()->value());
    ReportBandChange();
}

void TForm_LReportDesign::FormResize() { MarkPresentBands(); }
