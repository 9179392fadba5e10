// The about box; see Unit_About.h.
#include "shell/system/Unit_About.h"

#include "shell/FormLook.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

// Builds a fixed-size dialog from labels at fixed coordinates and one button that accepts it. The
// constructor stores the caller's version text, and the version label stays empty until showEvent
// calls FormActivate to fill it. The global pointer starts out null and the constructor does not
// set it.
TForm_About *Form_About = nullptr;

namespace {

// The size is in pixels, not points, so the text keeps in step with the pixel geometry of the
// labels: 21 pixels in a label 32 high, 15 in one 24 high.
QFont songFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TForm_About::TForm_About(QWidget *parent, const QString &fileVersionText)
    : QDialog(parent), Emblem_Image(new QLabel(this)), Title_Label(new QLabel(QStringLiteral("Tablinum"), this)),
      Purpose_Label(new QLabel(QStringLiteral("----通用信息数据管理系统"), this)), FileVer_Label(new QLabel(this)),
      Ok_Button(new QPushButton(QStringLiteral("确定"), this)), fileVersionText(fileVersionText)
{
    setObjectName(QStringLiteral("Form_About"));
    setWindowTitle(QStringLiteral("关于Tablinum"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    setFixedSize(487, 252);
    FormLook::centreOnDesktop(*this);

    // The emblem is the application's icon, when the program has set one.
    Emblem_Image->setObjectName(QStringLiteral("Emblem_Image"));
    Emblem_Image->setGeometry(24, 32, 112, 112);
    Emblem_Image->setAlignment(Qt::AlignCenter);
    Emblem_Image->setAttribute(Qt::WA_TranslucentBackground);
    // Without an application icon this pixmap is null and the label stays empty. A full 96 pixel
    // picture leaves 8 pixels on each side of the 112 pixel label.
    Emblem_Image->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    Title_Label->setObjectName(QStringLiteral("Title_Label"));
    Title_Label->setFont(songFont(21, true));
    Title_Label->setGeometry(160, 36, 300, 32);
    Purpose_Label->setObjectName(QStringLiteral("Purpose_Label"));
    Purpose_Label->setFont(songFont(15, false));
    Purpose_Label->setStyleSheet(QStringLiteral("color: blue"));
    Purpose_Label->setGeometry(160, 80, 300, 24);
    FileVer_Label->setObjectName(QStringLiteral("FileVer_Label"));
    FileVer_Label->setGeometry(160, 120, 300, 24);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    // Centred by numbers: 200 + 87 = 287, which leaves 200 of the 487 pixels on the right. A new
    // width of the box needs a new left edge here.
    Ok_Button->setGeometry(200, 200, 87, 28);
    connect(Ok_Button, &QPushButton::clicked, this, &QDialog::accept);
}

// Sets the whole text rather than adding to it, so showing the box again does not repeat the
// prefix.
void TForm_About::FormActivate() { FileVer_Label->setText(QStringLiteral("版本号：") + fileVersionText); }

void TForm_About::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}
