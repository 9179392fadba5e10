// The band dialog's two pages and their boxes.
#include "designer/RCArea.h"

#include "designer/RCDialogParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the two tab pages, gives each a single group box, and fills both from one table that ties
// a band kind to its member, object name and caption. Each check box is stored twice, under its
// kind in boxes for bandBox and in its own named member, and both point to the same widget.
// Nothing here sets or reads a check state; callers do that through these pointers.
TForm_ReportARea::TForm_ReportARea(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_ReportARea"));
    setWindowTitle(QStringLiteral("报表区域设置"));
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QTabWidget(this);
    // Returns the group box, not the tab sheet, because the check boxes go inside the group. The
    // group has no layout yet; the loop below adds one.
    const auto page = [&](const QString &title, const QString &groupTitle) {
        auto *sheet = new QWidget(pages);
        auto *sheetLayout = new QVBoxLayout(sheet);
        auto *group = new QGroupBox(groupTitle, sheet);
        sheetLayout->addWidget(group);
        pages->addTab(sheet, title);
        return group;
    };
    QGroupBox *main = page(QStringLiteral("报表区域设置"), QStringLiteral("报表主区域"));
    QGroupBox *groups = page(QStringLiteral("分组设置"), QStringLiteral("分组区域"));
    struct Box {
        unsigned char kind;
        // A pointer to member lets one loop fill the separately named fields.
        QCheckBox *TForm_ReportARea::*member;
        const char *name;
        const char *caption;
    };
    // In the order the pages show them; the master-data box stays hidden.
    static const Box table[] = {
        {report::PageHeaderBand, &TForm_ReportARea::PageHeader_CheckBox, "PageHeader_CheckBox",
         "页眉    在每页的顶部打印"},
        {report::ReportHeaderBand, &TForm_ReportARea::ReportHeader_CheckBox, "ReportHeader_CheckBox",
         "报表头  在每页报表的开始打印"},
        {report::PageLayoutHeaderBand, &TForm_ReportARea::PageLayoutHeader_CheckBox, "PageLayoutHeader_CheckBox",
         "页面头  在每页的数据开始之前打印"},
        {report::MasterDataBand, &TForm_ReportARea::MasterData_CheckBox, "MasterData_CheckBox",
         "主项数据区  报表数据区，每行数据打印一次"},
        {report::DetailBand, &TForm_ReportARea::DetailGrid_CheckBox, "DetailGrid_CheckBox",
         "细节区  报表数据区，每行数据打印一次"},
        {report::PageLayoutTailBand, &TForm_ReportARea::PageLayoutTail_CheckBox, "PageLayoutTail_CheckBox",
         "页面尾  在每页的数据结束之后打印"},
        {report::ReportTailBand, &TForm_ReportARea::ReportTail_CheckBox, "ReportTail_CheckBox",
         "报表尾  在报表每页结束之后打印"},
        {report::PageFooterBand, &TForm_ReportARea::PageFooter_CheckBox, "PageFooter_CheckBox",
         "页脚    在每页的底部开始打印"},
        {report::GroupHeaderBand, &TForm_ReportARea::GroupHeader_CheckBox, "GroupHeader_CheckBox",
         "分组头  在每组数据之前打印"},
        {report::GroupTailBand, &TForm_ReportARea::GroupTail_CheckBox, "GroupTail_CheckBox",
         "分组尾  在每组数据之后打印"},
        {report::TotalHeaderBand, &TForm_ReportARea::TotalHeader_CheckBox, "TotalHeader_CheckBox",
         "总计头  在所有分组之前打印"},
        {report::TotalTailBand, &TForm_ReportARea::TotalTail_CheckBox, "TotalTail_CheckBox",
         "总计尾  在所有分组之后打印"},
    };
    for (const Box &entry : table) {
        // The page follows from the kind's number alone: kinds from GroupHeaderBand upwards go to
        // the group page, so the group and total kinds must be numbered above the main ones.
        QGroupBox *group = entry.kind >= report::GroupHeaderBand ? groups : main;
        // Only the first box of a group creates the layout, since a widget can hold just one.
        if (!group->layout())
            new QVBoxLayout(group);
        auto *box = new QCheckBox(QString::fromUtf8(entry.caption), group);
        box->setObjectName(QString::fromUtf8(entry.name));
        group->layout()->addWidget(box);
        boxes[entry.kind] = box;
        this->*entry.member = box;
    }
    // Hidden but still created, so bandBox and the member give a valid pointer for this kind too.
    MasterData_CheckBox->hide();
    layout->addWidget(pages);
    designer::addDialogButtons(*this, *layout, designer::ButtonCaptions::WithAccelerators);
}
