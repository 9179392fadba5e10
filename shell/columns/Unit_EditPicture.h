// The picture editor of one picture cell: the cell's picture, replaced by a
// bitmap or JPEG file or removed; the caller stores the outcome on 确定.
//
// Promises:
// - The cell's bytes are read by the picture codec (PictureCodec.h), as
//   the viewer reads them. A cell without bytes shows an empty frame; bytes
//   that are no picture show an empty frame with the note "当前图片无法显示",
//   so that they can still be replaced or removed.
// - PictureStream holds the bytes of the bitmap chosen last (what the codec
//   makes of the file); 删除图片 empties it. Changed() tells whether 确定
//   is to store it (empty meaning "no picture"): the shown picture was
//   replaced or removed and differs from what the cell holds.
// - A file the codec refuses changes nothing; its refusal is shown in a box.
// - Without mayChange both buttons are disabled and nothing changes.
#pragma once

#include <QByteArray>
#include <QDialog>

class QImage;
class QLabel;
class QPushButton;

namespace db {
class Field;
}

class TForm_EditPicture : public QDialog {
    Q_OBJECT

public:
    explicit TForm_EditPicture(QWidget *parent = nullptr);

    static const QString PictureFilter;

    void ShowField(const db::Field &field, bool mayChange);
    // 选择图片 and 删除图片.
    void Button1Click();
    void Button2Click();
    bool Changed() const { return replaced && PictureStream != cellBytes; }

    QByteArray PictureStream;

    QLabel *Label1;
    QLabel *ColName_Label;
    QLabel *Image1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Ok_Button;
    QPushButton *Cancel_Button;

private:
    void showPicture(const QImage &picture);

    QByteArray cellBytes;
    bool mayChange = false;
    bool replaced = false;
};
