// The preview window's layout and its buttons.
#include "report/RCPreview.h"

#include "platform/db/DataSet.h"
#include "platform/ui/ModalDialog.h"
#include "report/RCReport.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int zoomStep = 10;
constexpr int smallestZoom = 25;
constexpr int largestZoom = 250;

TForm_Preview::ExportHandler &exportHandler()
{
    static TForm_Preview::ExportHandler handler;
    return handler;
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    return button;
}

// The zoom at which `page` pixels fit into `room`, never above 100.
int fittingZoom(int room, int page)
{
    return room < page ? int(std::trunc(double(room) / page * 100)) : 100;
}

} // namespace

void TForm_Preview::setExportHandler(ExportHandler handler) { exportHandler() = std::move(handler); }

TForm_Preview::TForm_Preview(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_Preview"));
    setWindowTitle(QStringLiteral("打印预览"));
    resize(715, 550);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(64, 128, 128));
    setPalette(colours);
    setAutoFillBackground(true);

    auto *tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("Tool_Panel"));
    tools->setAutoFillBackground(true);
    tools->setPalette(QDialog::style()->standardPalette());
    auto *row = new QHBoxLayout(tools);
    PrintBtn = toolButton(tools, "PrintBtn", QStringLiteral("打印"), QStyle::SP_DialogSaveButton);
    SpeedButton1 = toolButton(tools, "SpeedButton1", QStringLiteral("导出Excel文件"), QStyle::SP_FileDialogDetailedView);
    SpeedButton4 = toolButton(tools, "SpeedButton4", QStringLiteral("放大"), QStyle::SP_ArrowUp);
    SpeedButton5 = toolButton(tools, "SpeedButton5", QStringLiteral("缩小"), QStyle::SP_ArrowDown);
    Previous_SpeedButton = toolButton(tools, "Previous_SpeedButton", QStringLiteral("上一页"), QStyle::SP_ArrowLeft);
    Next_SpeedButton = toolButton(tools, "Next_SpeedButton", QStringLiteral("下一页"), QStyle::SP_ArrowRight);
    Page_Edit = new QLineEdit(tools);
    Page_Edit->setObjectName(QStringLiteral("Page_Edit"));
    Page_Edit->setEnabled(false);
    Page_Edit->setFixedWidth(70);
    Page_Edit->setAlignment(Qt::AlignCenter);
    CloseBtn = new QPushButton(QStringLiteral("关闭"), tools);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    QFont bold = CloseBtn->font();
    bold.setBold(true);
    CloseBtn->setFont(bold);
    for (QWidget *item : std::initializer_list<QWidget *>{PrintBtn, SpeedButton1, SpeedButton4, SpeedButton5,
                                                          Previous_SpeedButton, Next_SpeedButton, Page_Edit, CloseBtn})
        row->addWidget(item);
    row->addStretch();
    SpeedButton1->setEnabled(bool(exportHandler()));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->viewport()->setAutoFillBackground(false);
    RCReportControl1 = new TRCReportControl(this);
    RCReportControl1->setObjectName(QStringLiteral("RCReportControl1"));
    RCReportControl1->CreportEdit = true;
    RCReportControl1->setEnabled(false);
    ScrollBox1->setWidget(RCReportControl1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(15, 0, 14, 0);
    body->addWidget(ScrollBox1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addLayout(body);

    connect(PrintBtn, &QToolButton::clicked, this, &TForm_Preview::PrintBtnClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_Preview::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_Preview::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm_Preview::SpeedButton5Click);
    connect(Previous_SpeedButton, &QToolButton::clicked, this, &TForm_Preview::Previous_SpeedButtonClick);
    connect(Next_SpeedButton, &QToolButton::clicked, this, &TForm_Preview::Next_SpeedButtonClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TForm_Preview::CloseBtnClick);
    RCReportControl1->SetZoom(Zoom);
}

void TForm_Preview::SetPreviewFlag(bool flag)
{
    RCReportControl1->PrintView = flag;
    RCReportControl1->update();
}

int TForm_Preview::ShowPages()
{
    RCReportControl1->ShowPreparedPage = true;
    RCReportControl1->CurrentPage = 1;
    showPageBox();
    setWindowState(windowState() | Qt::WindowMaximized);
    return ui::execModal(*this);
}

void TForm_Preview::showPageBox()
{
    Page_Edit->setText(QStringLiteral("%1/%2").arg(RCReportControl1->CurrentPage).arg(RCReportControl1->PageCount()));
}

// The scroll box centres the sheet, which takes the page's size at the zoom.
void TForm_Preview::applyZoom(int percent)
{
    Zoom = percent;
    RCReportControl1->SetZoom(percent);
}

void TForm_Preview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TForm_Preview::FormResize()
{
    const int byHeight = fittingZoom(height() - 110, RCReportControl1->LastPageHeight);
    const int byWidth = fittingZoom(width() - 170, RCReportControl1->LastPageWidth);
    applyZoom(std::max(1, std::min(byHeight, byWidth)));
}

void TForm_Preview::SpeedButton4Click()
{
    if (Zoom + zoomStep <= largestZoom)
        applyZoom(Zoom + zoomStep);
}

void TForm_Preview::SpeedButton5Click()
{
    if (Zoom - zoomStep >= smallestZoom)
        applyZoom(Zoom - zoomStep);
}

bool TForm_Preview::hasRecords() const
{
    return RCReportControl1->MasterDataSet && !RCReportControl1->MasterDataSet->isEmpty();
}

void TForm_Preview::Previous_SpeedButtonClick()
{
    if (hasRecords())
        RCReportControl1->PriorPage();
    showPageBox();
    RCReportControl1->update();
}

void TForm_Preview::Next_SpeedButtonClick()
{
    if (hasRecords())
        RCReportControl1->NextPage();
    showPageBox();
    RCReportControl1->update();
}

void TForm_Preview::PrintBtnClick()
{
    RCReportControl1->PrintView = true;
    if (RCReportControl1->OwnerReport)
        RCReportControl1->OwnerReport->Print();
}

void TForm_Preview::SpeedButton1Click()
{
    if (exportHandler())
        exportHandler()(*RCReportControl1);
    RCReportControl1->update();
}

void TForm_Preview::CloseBtnClick() { reject(); }
