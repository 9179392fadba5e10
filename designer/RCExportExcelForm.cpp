// The export dialog's parts and its checks.
#include "designer/RCExportExcelForm.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "report/RCFont.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Builds the export dialog from Qt widgets and keeps what the user enters in those widgets, with
// no separate copy. The constructor wires the buttons: browsing writes a chosen path into FileEd,
// and OK hands the current entries to exportEntryError. That function works on plain values and
// returns a message, so its rules can be run without a dialog; an empty message is the sign to
// accept. The page boxes come from one helper and need their upper limit raised before they can
// hold a page number.
QSpinBox *pageBox(QWidget *owner, const QString &name)
{
    auto *box = new QSpinBox(owner);
    box->setObjectName(name);
    box->setMinimum(0);
    // With both limits at 0 the box can hold nothing but 0. Qt clamps values to the range, so
    // setValue(5) still gives 0 until the maximum has been raised to 5 or more.
    box->setMaximum(0);
    box->setWrapping(false);
    return box;
}

} // namespace

// Tests run in a fixed order and the first failure decides the message, so an empty name is
// reported before a bad extension, and that before a bad page range.
QString designer::exportEntryError(const QString &fileName, bool chosenPages, int firstPage, int lastPage)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("请输入文件名！");
    // The extension is what follows the last dot of the file's own name.
    const QString ownName = QFileInfo(name).fileName();
    // The length test refuses a bare extension: "out/.xls" has the own name ".xls", 4 characters,
    // and fails, while "a.XLS" has 5 and passes. A path ending in a slash has an empty own name
    // and fails too.
    if (ownName.size() <= 4 || !ownName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return QStringLiteral("请输入扩展名为.xls的文件名！");
    // The page numbers count only when chosen pages are asked for. From 3 to 3 passes as a single
    // page; from 5 to 3 is refused.
    if (chosenPages && lastPage < firstPage)
        return QStringLiteral("请正确输入选定页面！");
    return {};
}

TForm_ExportExcel::TForm_ExportExcel(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_ExportExcel"));
    setWindowTitle(QStringLiteral("导出Excel文件"));
    // Setting the flags replaces the whole set, so only the hints listed here are asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont look(report::familyOfFace(QStringLiteral("宋体")));
    // The size is in pixels, not points, so it doesn't follow the screen's DPI as a point size
    // would. Child widgets inherit this font from the dialog.
    look.setPixelSize(13);
    setFont(look);
    resize(382, 263);

    FileEd = new QLineEdit(this);
    FileEd->setObjectName(QStringLiteral("FileEd"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("文件"), this));
    fileRow->addWidget(FileEd, 1);
    fileRow->addWidget(SpeedButton1);

    auto *options = new QGroupBox(QStringLiteral("选项"), this);
    OpenExcel = new QCheckBox(QStringLiteral("完成后打开文件"), options);
    OpenExcel->setObjectName(QStringLiteral("OpenExcel"));
    MultSheet = new QCheckBox(QStringLiteral("使用多工作表"), options);
    MultSheet->setObjectName(QStringLiteral("MultSheet"));
    auto *optionsLayout = new QHBoxLayout(options);
    optionsLayout->addWidget(OpenExcel);
    optionsLayout->addWidget(MultSheet);

    auto *range = new QGroupBox(QStringLiteral("导出范围"), this);
    RB1 = new QRadioButton(QStringLiteral("所有页面"), range);
    RB1->setObjectName(QStringLiteral("RB1"));
    // Both radio buttons have the same parent, so Qt makes them exclusive. Checking one here means
    // that a choice exists from the start, and RB2's state alone tells which it is.
    RB1->setChecked(true);
    RB2 = new QRadioButton(QStringLiteral("选定页面 从 "), range);
    RB2->setObjectName(QStringLiteral("RB2"));
    UpDown1 = pageBox(range, QStringLiteral("UpDown1"));
    UpDown2 = pageBox(range, QStringLiteral("UpDown2"));
    auto *rangeLayout = new QGridLayout(range);
    // Spans all five columns that the row below fills with button, box, label, box and label.
    rangeLayout->addWidget(RB1, 0, 0, 1, 5);
    rangeLayout->addWidget(RB2, 1, 0);
    rangeLayout->addWidget(UpDown1, 1, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("至 "), range), 1, 2);
    rangeLayout->addWidget(UpDown2, 1, 3);
    rangeLayout->addWidget(new QLabel(QStringLiteral(" 页"), range), 1, 4);

    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button it also answers Enter, so that key takes the same checked path as a
    // click.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(options);
    layout->addWidget(range);
    layout->addLayout(buttons);

    // OK is tied to the checking handler and not to accept(), which would close the dialog with
    // unchecked entries. Cancel needs no check and rejects directly.
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_ExportExcel::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_ExportExcel::SpeedButton1Click);
}

void TForm_ExportExcel::BitBtn1Click()
{
    const QString error = designer::exportEntryError(FileEd->text(), RB2->isChecked(), UpDown1->value(),
                                                     UpDown2->value());
    if (!error.isEmpty()) {
        ui::showMessage(error, QStringLiteral("提示"), ui::Icon::Information, ui::Button::Ok);
        // Returning before accept() keeps the dialog open with the entries as they were, ready to
        // be corrected.
        return;
    }
    accept();
}

void TForm_ExportExcel::SpeedButton1Click()
{
    ui::SaveFileRequest request;
    request.parent = this;
    request.title = windowTitle();
    // What is already typed is passed along as the file name of the request, without surrounding
    // blanks.
    request.fileName = FileEd->text().trimmed();
    request.types = {{QStringLiteral("Excel文档(*.xls)"), QStringLiteral(".xls")}};
    const ui::SaveFileChoice choice = ui::chooseSaveFile(request);
    // If nothing was chosen, the name typed before stays in the box.
    if (choice.chosen())
        FileEd->setText(choice.path);
}
