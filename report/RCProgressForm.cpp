// The export's progress window.
#include "report/RCProgressForm.h"

#include "platform/ui/ProgressSeam.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TFromProgress::TFromProgress(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FromProgress"));
    setWindowTitle(QStringLiteral("FromProgress"));
    Label1 = new QLabel(QStringLiteral("正在处理0/0页"), this);
    PrgBarPg = new QProgressBar(this);
    // The object name is what moved() reports, so it tells the receiver which of the two bars has
    // changed.
    PrgBarPg->setObjectName(QStringLiteral("PrgBarPg"));
    PrgBarAll = new QProgressBar(this);
    PrgBarAll->setObjectName(QStringLiteral("PrgBarAll"));
    // A starting range only: SetTotalPages replaces it for the overall bar and StartPage for the
    // page bar.
    for (QProgressBar *bar : {PrgBarPg, PrgBarAll})
        bar->setRange(0, 100);
    CntLab = new QLabel(QStringLiteral("0"), this);
    Abort_Button = new QPushButton(QStringLiteral("中止"), this);
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("当前页进度"), this), 1, 0);
    layout->addWidget(PrgBarPg, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("全部进度"), this), 2, 0);
    layout->addWidget(PrgBarAll, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("处理对象数:"), this), 3, 0);
    layout->addWidget(CntLab, 3, 1);
    layout->addWidget(Abort_Button, 4, 1, Qt::AlignRight);
}

void TFromProgress::SetTotalPages(int pages)
{
    // Kept besides the bar's range because the label text and the Shown report need the count too.
    totalPages = pages;
    PrgBarAll->setRange(0, pages);
}

void TFromProgress::ShowProgress()
{
    // Until this is set, moved() and FinishProgress report nothing, though the bars themselves
    // still change.
    shown = true;
    ui::reportProgress(*this, {ui::ProgressStep::Kind::Shown, objectName(), {}, 0, totalPages});
}

void TFromProgress::StartPage(int page, int rows)
{
    Label1->setText(QStringLiteral("正在处理第%1/%2页").arg(page).arg(totalPages));
    // The overall bar counts the page as it starts, not when it is done. On page 3 of 3 it is full
    // at once, so SetPagePosition has to look at the page bar as well before closing.
    PrgBarAll->setValue(page);
    PrgBarPg->setRange(0, rows);
    PrgBarPg->setValue(0);
    moved(*PrgBarAll);
}

void TFromProgress::SetPagePosition(int position)
{
    // QProgressBar ignores a value outside its range, so the closing test below uses the position
    // passed in. With 3 pages and 20 rows on the last, position 20 or more closes the window on
    // page 3 but not on page 2.
    PrgBarPg->setValue(position);
    moved(*PrgBarPg);
    // The last page done is the end of the export: the window goes at once.
    if (PrgBarAll->value() >= PrgBarAll->maximum() && position >= PrgBarPg->maximum())
        FinishProgress();
}

void TFromProgress::FinishProgress()
{
    // Makes a second call harmless, such as an explicit finish after the last page has already
    // closed the window.
    if (!shown)
        return;
    shown = false;
    ui::reportProgress(*this, {ui::ProgressStep::Kind::Closed, objectName(), {}, 0, 0});
}

void TFromProgress::moved(const QProgressBar &gauge)
{
    if (shown)
        ui::reportProgress(*this, {ui::ProgressStep::Kind::Moved, objectName(), gauge.objectName(), gauge.value(),
                                   gauge.maximum()});
}
