// The page-setup dialog's two pages and its own handlers.
#include "designer/RCReportSetup.h"

#include "report/RCVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds the two pages once in the constructor and afterwards keeps two things in step: the size
// edits follow the paper list, and the orientation picture follows the radio buttons. The edits
// hold free text in millimetres without a validator, so a reader has to parse what was typed. The
// paper list gets no entries here, and its row number is used directly as an index into
// RCVar::PaperSizes, so entries must be added in that table's order.
QLineEdit *addEdit(QFormLayout *form, const QString &label, const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    form->addRow(label, edit);
    return edit;
}

} // namespace

TForm_ReportSetup::TForm_ReportSetup(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_ReportSetup"));
    setWindowTitle(QStringLiteral("页面设置"));
    auto *layout = new QVBoxLayout(this);
    auto *pages = new QTabWidget(this);
    layout->addWidget(pages);

    auto *paperPage = new QWidget;
    auto *paperLayout = new QVBoxLayout(paperPage);
    auto *sizeGroup = new QGroupBox(QStringLiteral("纸张大小"));
    auto *sizeForm = new QFormLayout(sizeGroup);
    PaperNames_ComboBox = new QComboBox;
    PaperNames_ComboBox->setObjectName(QStringLiteral("PaperNames_ComboBox"));
    sizeForm->addRow(PaperNames_ComboBox);
    Width_Edit = addEdit(sizeForm, QStringLiteral("宽度（毫米）"), QStringLiteral("Width_Edit"));
    Height_Edit = addEdit(sizeForm, QStringLiteral("高度（毫米）"), QStringLiteral("Height_Edit"));
    AutoPgHeightCBX = new QCheckBox(QStringLiteral("自动调整纸高,即打即停"));
    sizeForm->addRow(AutoPgHeightCBX);
    paperLayout->addWidget(sizeGroup);
    auto *directionGroup = new QGroupBox(QStringLiteral("方向"));
    auto *directionLayout = new QVBoxLayout(directionGroup);
    // Once in the group's layout, RB1 and RB2 share one parent, and that alone makes Qt treat them
    // as exclusive.
    RB1 = new QRadioButton(QStringLiteral("纵向"));
    RB2 = new QRadioButton(QStringLiteral("横向"));
    Portrait_Image = new QLabel(QStringLiteral("▯"));
    Landscape_Image = new QLabel(QStringLiteral("▭"));
    // The casts give the braced list a single element type; mixed button and label pointers would
    // not compile.
    for (QWidget *widget : {static_cast<QWidget *>(RB1), static_cast<QWidget *>(RB2),
                            static_cast<QWidget *>(Portrait_Image), static_cast<QWidget *>(Landscape_Image)})
        directionLayout->addWidget(widget);
    paperLayout->addWidget(directionGroup);
    pages->addTab(paperPage, QStringLiteral("纸张"));

    auto *marginPage = new QWidget;
    auto *marginLayout = new QVBoxLayout(marginPage);
    auto *marginGroup = new QGroupBox(QStringLiteral("页边距设置"));
    auto *marginForm = new QFormLayout(marginGroup);
    Top_Edit = addEdit(marginForm, QStringLiteral("上边距（毫米）"), QStringLiteral("Top_Edit"));
    Bottom_Edit = addEdit(marginForm, QStringLiteral("下边距（毫米）"), QStringLiteral("Bottom_Edit"));
    Left_Edit = addEdit(marginForm, QStringLiteral("左边距（毫米）"), QStringLiteral("Left_Edit"));
    Right_Edit = addEdit(marginForm, QStringLiteral("右边距（毫米）"), QStringLiteral("Right_Edit"));
    marginLayout->addWidget(marginGroup);
    pages->addTab(marginPage, QStringLiteral("页边距"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Adding the first entry to the empty list selects row 0 and fires this signal, so custom
    // sizes must be written to the edits after the list is filled and its row chosen.
    connect(PaperNames_ComboBox, &QComboBox::currentIndexChanged, this, &TForm_ReportSetup::PaperNames_ComboBoxChange);
    connect(RB1, &QRadioButton::clicked, this, &TForm_ReportSetup::RB1Click);
    connect(RB2, &QRadioButton::clicked, this, &TForm_ReportSetup::RB2Click);
    // setChecked does not emit clicked, so the handler is called by hand; otherwise both pictures
    // would show. Code that checks RB2 must likewise call RB2Click itself.
    RB1->setChecked(true);
    RB1Click();
}

void TForm_ReportSetup::PaperNames_ComboBoxChange(int index)
{
    // Qt passes -1 when no row is current. For that, or for a row past the end of the table, the
    // edits keep their text.
    if (index < 0 || index >= PaperNames_ComboBox->count() || index >= RCVar::PaperTableSize)
        return;
    // The table holds tenths of a millimetre: 2159 becomes "215.9" and 2100 becomes "210".
    // Dividing by 10.0 rather than 10 keeps the fraction.
    const QPoint size = RCVar::PaperSizes[size_t(index)];
    Width_Edit->setText(QString::number(size.x() / 10.0));
    Height_Edit->setText(QString::number(size.y() / 10.0));
}

// Only the pictures change; width and height are not swapped, so the orientation has to be read
// from the radio buttons.
void TForm_ReportSetup::RB1Click()
{
    Portrait_Image->show();
    Landscape_Image->hide();
}

void TForm_ReportSetup::RB2Click()
{
    Portrait_Image->hide();
    Landscape_Image->show();
}
