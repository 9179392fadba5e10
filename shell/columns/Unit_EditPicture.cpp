// The picture editor; see Unit_EditPicture.h.
#include "shell/columns/Unit_EditPicture.h"

#include "platform/db/Field.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PictureCodec.h"
#include "shell/FormLook.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// Qt's filter form; file names are case-sensitive here, so both cases are offered.
const QString TForm_EditPicture::PictureFilter =
    QStringLiteral("Bmp格式图片(*.bmp *.BMP);;jpg格式图片(*.jpg *.JPG);;jpeg格式图片(*.jpeg *.JPEG)");

TForm_EditPicture::TForm_EditPicture(QWidget *parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("当前列："), this)), ColName_Label(new QLabel(this)),
      Image1(new QLabel(this)), Button1(new QPushButton(QStringLiteral("选择图片"), this)),
      Button2(new QPushButton(QStringLiteral("删除图片"), this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)),
      Cancel_Button(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("Form_EditPicture"));
    setWindowTitle(QStringLiteral("编辑图片"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(420, 360);
    FormLook::centreOnDesktop(*this);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 10, 60, 24);
    ColName_Label->setObjectName(QStringLiteral("ColName_Label"));
    ColName_Label->setGeometry(72, 10, 336, 24);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(12, 40, 396, 264);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    // The pixmap is stretched to fill the label, so a picture's proportions are not kept.
    Image1->setScaledContents(true);

    int left = 12;
    for (const auto &[button, name] : {std::pair{Button1, "Button1"}, std::pair{Button2, "Button2"},
                                       std::pair{Ok_Button, "Ok_Button"}, std::pair{Cancel_Button, "Cancel_Button"}}) {
        button->setObjectName(QLatin1String(name));
        button->setGeometry(left, 318, 90, 28);
        // Each button is 90 wide with a gap of 12, giving left edges of 12, 114, 216 and 318. The
        // last one ends at 408, which leaves a right margin of 12 like the left one.
        left += 102;
    }
    Ok_Button->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, ui::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, ui::guarded([this] { Button2Click(); }));
    connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_Button, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_EditPicture::ShowField(const db::Field &field, bool changeable)
{
    ColName_Label->setText(field.name());
    // Kept as the reference that Changed() compares PictureStream with.
    cellBytes = field.value().toByteArray();
    mayChange = changeable;
    Button1->setEnabled(mayChange);
    Button2->setEnabled(mayChange);
    const QImage picture = ui::decodeStoredPicture(cellBytes);
    showPicture(picture);
    // This has to follow showPicture, whose clear() would wipe the note. The test on the bytes
    // tells a cell that holds nothing from one whose bytes cannot be shown.
    if (!cellBytes.isEmpty() && picture.isNull())
        Image1->setText(QStringLiteral("当前图片无法显示"));
}

void TForm_EditPicture::showPicture(const QImage &picture)
{
    Image1->clear();
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));
}

void TForm_EditPicture::Button1Click()
{
    // The handlers are public, so they test mayChange themselves and do not rely on the disabled
    // buttons.
    if (!mayChange)
        return;
    const QString path = ui::chooseOpenFile(this, QStringLiteral("选择图片"), QString(), PictureFilter);
    if (path.isEmpty())
        return;
    const ui::PictureFile file = ui::readPictureFile(path);
    if (!file.refusal.isEmpty()) {
        ui::showMessage(file.refusal, QStringLiteral("提示信息"), ui::Icon::Warning, ui::Button::Ok);
        return;
    }
    // Cancelling the chooser or a refused file has returned by now, so the bytes, the flag and the
    // shown image change together or not at all.
    PictureStream = file.bitmap;
    replaced = true;
    showPicture(file.picture);
}

void TForm_EditPicture::Button2Click()
{
    if (!mayChange)
        return;
    // Removal is an empty stream with replaced set. If the cell had no bytes to begin with,
    // Changed() compares empty with empty and stays false.
    PictureStream.clear();
    replaced = true;
    showPicture(QImage());
}
