// The picture viewer; see Unit_DisplayPicture.h.
#include "shell/cells/Unit_DisplayPicture.h"

#include "shell/FormLook.h"

#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/ui/PictureCodec.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

// Turns a field's bytes into an image and puts it on a label that fills the dialog. ShowField
// decodes and checks before it changes any member, so a failure leaves the earlier field and
// picture in place.
TForm_DisplayPicture *Form_DisplayPicture = nullptr;

TForm_DisplayPicture::TForm_DisplayPicture(QWidget *parent) : QDialog(parent), DBImage1(new QLabel(this))
{
    setObjectName(QStringLiteral("Form_DisplayPicture"));
    setWindowTitle(QStringLiteral("Form_DisplayPicture"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(368, 237);

    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setScaledContents(true);
    // A label otherwise takes its pixmap's size as its minimum, and the window could not be made
    // smaller than the picture.
    DBImage1->setMinimumSize(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBImage1);
}

void TForm_DisplayPicture::ShowField(db::Field &target)
{
    const QByteArray bytes = target.value().toByteArray();
    const QImage picture = ui::decodeStoredPicture(bytes);
    // No bytes and no image is the empty field, which goes on to clear the label.
    if (!bytes.isEmpty() && picture.isNull())
        throw db::Error(QStringLiteral("字段“%1”中的数据不是可以显示的图片。").arg(target.name()));
    field = &target;
    DBImage1->setPixmap(QPixmap::fromImage(picture));
}
