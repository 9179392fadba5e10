// The period-end window of the data menu's hidden command: an empty window
// that does nothing.
#pragma once

#include <QDialog>

class TForm_Carry : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Carry(QWidget *parent = nullptr);
};

extern TForm_Carry *Form_Carry;
