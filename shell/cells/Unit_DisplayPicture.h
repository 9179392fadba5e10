// The picture viewer that a double click on a picture cell opens: the
// field's picture stretched over the whole window.
//
// Promises: the stored bytes are decoded by the program's picture codec
// (PictureCodec.h), as the picture editor reads them: a Windows bitmap as
// the program stores pictures, or a JPEG another program stored there; an
// empty field shows no picture; bytes that are no picture raise db::Error
// before anything is shown, so the command that opens the viewer ends with
// the error box. The caller owns the window.
#pragma once

#include <QDialog>

class QLabel;

namespace db {
class Field;
}

class TForm_DisplayPicture : public QDialog {
    Q_OBJECT

public:
    explicit TForm_DisplayPicture(QWidget *parent = nullptr);

    void ShowField(db::Field &field);
    db::Field *Field() const { return field; }

    QLabel *DBImage1;

private:
    db::Field *field = nullptr;
};

extern TForm_DisplayPicture *Form_DisplayPicture;
