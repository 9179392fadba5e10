// The group-field dialog: one list of fields to pick from.
#include "designer/RCGroup.h"

#include "designer/RCDialogParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Builds a dialog with a single labelled combo box, created empty, and the shared dialog buttons;
// there is no logic beyond the layout, so the caller fills Field_ComboBox before showing the
// dialog and reads the choice from it afterwards.
TForm_Group::TForm_Group(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_Group"));
    setWindowTitle(QStringLiteral("分组"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("分组字段定义"), this);
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("分组字段"), group));
    Field_ComboBox = new QComboBox(group);
    Field_ComboBox->setObjectName(QStringLiteral("Field_ComboBox"));
    row->addWidget(Field_ComboBox, 1);
    layout->addWidget(group);
    designer::addDialogButtons(*this, *layout, designer::ButtonCaptions::WithAccelerators);
}
