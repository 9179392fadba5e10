// The band dialog: one check box per band the report may have, on two
// pages (the main bands, the group bands). It only collects the choice;
// the designer checks each box by the presence of its band and turns the
// boxes into band flags.
#pragma once

#include "report/RCBands.h"

#include <QDialog>

#include <array>

class QCheckBox;

class TForm_ReportARea : public QDialog {
    Q_OBJECT
public:
    explicit TForm_ReportARea(QWidget *owner = nullptr);

    // The box of a band kind (1 to 12).
    QCheckBox *bandBox(unsigned char kind) const { return boxes[kind]; }

    QCheckBox *PageHeader_CheckBox = nullptr;
    QCheckBox *ReportHeader_CheckBox = nullptr;
    QCheckBox *PageLayoutHeader_CheckBox = nullptr;
    QCheckBox *DetailGrid_CheckBox = nullptr;
    QCheckBox *PageLayoutTail_CheckBox = nullptr;
    QCheckBox *ReportTail_CheckBox = nullptr;
    QCheckBox *PageFooter_CheckBox = nullptr;
    // Hidden: the designer offers no way to make a master-data band.
    QCheckBox *MasterData_CheckBox = nullptr;
    QCheckBox *GroupHeader_CheckBox = nullptr;
    QCheckBox *GroupTail_CheckBox = nullptr;
    QCheckBox *TotalHeader_CheckBox = nullptr;
    QCheckBox *TotalTail_CheckBox = nullptr;

private:
    std::array<QCheckBox *, report::highestBandKind + 1> boxes{};
};
