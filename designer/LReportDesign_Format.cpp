// The format tool bar's commands on the current cell and the selection:
// font name, size and styles, the two groups of alignment buttons, the
// border buttons and dialog, and the diagonal buttons.
//
// A font size is a whole number from 1 to 999; any other text changes
// nothing and says so. Fonts, diagonals and every alignment but 水平居中对齐
// change the current cell alone and record no undo step; 水平居中对齐 and
// the borders go through the sheet's own operations on the selection, which
// record one.
#include "designer/LReportDesign.h"

#include "designer/RCFrame.h"
#include "platform/ui/CommandDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <array>
#include <optional>

namespace {

// The size box's text as a font size, nullopt when it is none.
std::optional<int> fontSize(const QComboBox &box)
{
    bool ok = false;
    const int size = box.currentText().trimmed().toInt(&ok);
    return ok && size >= 1 && size <= 999 ? std::optional<int>(size) : std::nullopt;
}

// The alignment buttons of one direction, in the order of their values.
std::array<QAction *, 3> horizontalButtons(const TForm_LReportDesign &window)
{
    return {window.Left_ToolButton, window.Center_ToolButton, window.Right_ToolButton};
}

std::array<QAction *, 3> verticalButtons(const TForm_LReportDesign &window)
{
    return {window.Up_ToolButton, window.Middle_ToolButton, window.Down_ToolButton};
}

// The button of `value` goes down and the others of its group up; nothing
// is down for a value outside the group.
void showDown(const std::array<QAction *, 3> &group, int value)
{
    for (int i = 0; i < 3; ++i)
        group[size_t(i)]->setChecked(i == value);
}

// A pressed alignment button sends the others of its group up; whether it
// went down itself (a click may also release it).
bool pressInGroup(const std::array<QAction *, 3> &group, int value)
{
    QAction *pressed = group[size_t(value)];
    for (QAction *other : group)
        if (other != pressed)
            other->setChecked(false);
    return pressed->isChecked();
}

// When the pressed button went down the current cell takes its value; a
// release keeps the cell's.
void alignCurrentCell(TForm_LReportDesign &window, const std::array<QAction *, 3> &group, int value, bool horizontal)
{
    const bool down = pressInGroup(group, value);
    TRCReportCell *cell = window.RCReportControl1->CurrentCell;
    if (!cell)
        return;
    if (down)
        (horizontal ? cell->HAlign : cell->VAlign) = static_cast<unsigned char>(value);
    window.RCReportControl1->update();
    window.ObjectRefresh();
}

void setBorders(TForm_LReportDesign &window, bool left, bool top, bool right, bool bottom)
{
    TRCReportControl &sheet = *window.RCReportControl1;
    const TRCReportCell *cell = sheet.CurrentCell;
    if (!cell)
        return;
    sheet.SetBorders(left, top, right, bottom, cell->LeftBorderWidth, cell->TopBorderWidth, cell->RightBorderWidth,
                     cell->BottomBorderWidth);
    window.ObjectRefresh();
}

void setDiagonals(TForm_LReportDesign &window, int flags)
{
    TRCReportCell *cell = window.RCReportControl1->CurrentCell;
    if (!cell)
        return;
    cell->Diagonals = flags;
    window.RCReportControl1->update();
    window.ObjectRefresh();
}

} // namespace

void TForm_LReportDesign::connectFormatCommands()
{
    // Only what the user does to the boxes runs the command, never the
    // mirroring of a cell into them.
    const auto fontChange = ui::guarded([this] { Font_ComboBoxChange(); });
    const auto sizeChange = ui::guarded([this] { FontSize_ComboBoxChange(); });
    connect(Font_ComboBox, &QComboBox::activated, this, fontChange);
    // A typed size counts once it is confirmed with Enter.
    FontSize_ComboBox->setInsertPolicy(QComboBox::NoInsert);
    connect(FontSize_ComboBox, &QComboBox::textActivated, this, sizeChange);
    connect(FontSize_ComboBox->lineEdit(), &QLineEdit::returnPressed, this, sizeChange);
    for (QAction *style : {Bold_ToolButton, Italic_ToolButton, Underline_ToolButton})
        bindCommand(style, &TForm_LReportDesign::Font_ComboBoxChange);
    bindCommand(Left_ToolButton, &TForm_LReportDesign::Left_ToolButtonClick);
    bindCommand(Center_ToolButton, &TForm_LReportDesign::Center_ToolButtonClick);
    bindCommand(Right_ToolButton, &TForm_LReportDesign::Right_ToolButtonClick);
    bindCommand(Up_ToolButton, &TForm_LReportDesign::Up_ToolButtonClick);
    bindCommand(Middle_ToolButton, &TForm_LReportDesign::Middle_ToolButtonClick);
    bindCommand(Down_ToolButton, &TForm_LReportDesign::Down_ToolButtonClick);
    bindCommand(NoFrame_ToolButton, &TForm_LReportDesign::ToolButton9Click);
    bindCommand(OuterFrame_ToolButton, &TForm_LReportDesign::ToolButton11Click);
    bindCommand(LeftFrame_ToolButton, &TForm_LReportDesign::LeftFrame_ToolButtonClick);
    bindCommand(RightFrame_ToolButton, &TForm_LReportDesign::RightFrame_ToolButtonClick);
    bindCommand(UpFrame_ToolButton, &TForm_LReportDesign::UpFrame_ToolButtonClick);
    bindCommand(DownFrame_ToolButton, &TForm_LReportDesign::DownFrame_ToolButtonClick);
    const std::array<void (TForm_LReportDesign::*)(), 6> diagonalHandlers = {
        &TForm_LReportDesign::SBLeft1_ToolButtonClick,  &TForm_LReportDesign::SBLeft2_ToolButtonClick,
        &TForm_LReportDesign::SBLeft3_ToolButtonClick,  &TForm_LReportDesign::SBRight1_ToolButtonClick,
        &TForm_LReportDesign::SBRight2_ToolButtonClick, &TForm_LReportDesign::SBRight3_ToolButtonClick};
    const std::array<QAction *, 6> diagonalButtons = {SBLeft_ToolButtons[0],  SBLeft_ToolButtons[1],
                                                      SBLeft_ToolButtons[2],  SBRight_ToolButtons[0],
                                                      SBRight_ToolButtons[1], SBRight_ToolButtons[2]};
    const std::array<int, 6> diagonalFlags = {1, 2, 4, 0x100, 0x200, 0x400};
    for (size_t i = 0; i < diagonalButtons.size(); ++i) {
        diagonalButtons[i]->setIcon(designer::diagonalPicture(diagonalFlags[i]));
        bindCommand(diagonalButtons[i], diagonalHandlers[i]);
    }
    bindCommand(SetupFrame1, &TForm_LReportDesign::SetupFrameClick);
}

void TForm_LReportDesign::Font_ComboBoxChange()
{
    TRCReportCell *cell = RCReportControl1->CurrentCell;
    if (!cell)
        return;
    const std::optional<int> size = fontSize(*FontSize_ComboBox);
    if (!size) {
        ui::showMessage(QStringLiteral("字号必须是1到999之间的整数！"), QStringLiteral("警告"), ui::Icon::Warning,
                        ui::Button::Ok);
        return;
    }
    TRCFont &font = cell->GetFont();
    font.Charset = 134;
    font.Name = Font_ComboBox->currentText();
    font.Size = *size;
    font.Bold = Bold_ToolButton->isChecked();
    font.Italic = Italic_ToolButton->isChecked();
    font.Underline = Underline_ToolButton->isChecked();
    // Measured again, so a larger font makes its row grow at once and the
    // side panels of the bands below follow.
    cell->CalcHeight();
    RCReportControl1->UpdateLayout();
    RCReportControl1->update();
    ReportBandChange();
    ObjectRefresh();
}

void TForm_LReportDesign::FontSize_ComboBoxChange() { Font_ComboBoxChange(); }

void TForm_LReportDesign::Left_ToolButtonClick() { alignCurrentCell(*this, horizontalButtons(*this), 0, true); }

void TForm_LReportDesign::Center_ToolButtonClick()
{
    const bool down = pressInGroup(horizontalButtons(*this), 1);
    TRCReportControl &sheet = *RCReportControl1;
    TRCReportCell *cell = sheet.CurrentCell;
    if (!cell)
        return;
    const unsigned char horizontal = down ? 1 : cell->HAlign;
    // The sheet's operation records the selection before it changes, so the
    // current cell is changed here only when it is not among the selection.
    if (!sheet.IsSelected(cell))
        cell->HAlign = horizontal;
    sheet.SetAlignment(horizontal, cell->VAlign);
    sheet.update();
    ObjectRefresh();
}

void TForm_LReportDesign::Right_ToolButtonClick() { alignCurrentCell(*this, horizontalButtons(*this), 2, true); }
void TForm_LReportDesign::Up_ToolButtonClick() { alignCurrentCell(*this, verticalButtons(*this), 0, false); }
void TForm_LReportDesign::Middle_ToolButtonClick() { alignCurrentCell(*this, verticalButtons(*this), 1, false); }
void TForm_LReportDesign::Down_ToolButtonClick() { alignCurrentCell(*this, verticalButtons(*this), 2, false); }

void TForm_LReportDesign::ToolButton9Click() { setBorders(*this, false, false, false, false); }
void TForm_LReportDesign::ToolButton11Click() { setBorders(*this, true, true, true, true); }
void TForm_LReportDesign::LeftFrame_ToolButtonClick() { setBorders(*this, true, false, false, false); }
void TForm_LReportDesign::RightFrame_ToolButtonClick() { setBorders(*this, false, false, true, false); }
void TForm_LReportDesign::UpFrame_ToolButtonClick() { setBorders(*this, false, true, false, false); }
void TForm_LReportDesign::DownFrame_ToolButtonClick() { setBorders(*this, false, false, false, true); }

void TForm_LReportDesign::SBLeft1_ToolButtonClick() { setDiagonals(*this, 1); }
void TForm_LReportDesign::SBLeft2_ToolButtonClick() { setDiagonals(*this, 2); }
void TForm_LReportDesign::SBLeft3_ToolButtonClick() { setDiagonals(*this, 4); }
void TForm_LReportDesign::SBRight1_ToolButtonClick() { setDiagonals(*this, 0x100); }
void TForm_LReportDesign::SBRight2_ToolButtonClick() { setDiagonals(*this, 0x200); }
void TForm_LReportDesign::SBRight3_ToolButtonClick() { setDiagonals(*this, 0x400); }

void TForm_LReportDesign::SetupFrameClick()
{
    TRCReportControl &sheet = *RCReportControl1;
    TRCReportCell *cell = sheet.CurrentCell;
    if (!cell) {
        ui::showMessage(QStringLiteral("请选择单元格!!!"), QStringLiteral("警告"), ui::Icon::Warning, ui::Button::Ok);
        return;
    }
    TForm_Frame dialog(this);
    dialog.LeftFrame_CheckBox->setChecked(cell->LeftBorder);
    dialog.RightFrame_CheckBox->setChecked(cell->RightBorder);
    dialog.UpFrame_CheckBox->setChecked(cell->TopBorder);
    dialog.DownFrame_CheckBox->setChecked(cell->BottomBorder);
    dialog.LeftFrame_SpinEdit->setValue(cell->LeftBorderWidth);
    dialog.RightFrame_SpinEdit->setValue(cell->RightBorderWidth);
    dialog.UpFrame_SpinEdit->setValue(cell->TopBorderWidth);
    dialog.DownFrame_SpinEdit->setValue(cell->BottomBorderWidth);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    sheet.SetBorders(dialog.LeftFrame_CheckBox->isChecked(), dialog.UpFrame_CheckBox->isChecked(),
                     dialog.RightFrame_CheckBox->isChecked(), dialog.DownFrame_CheckBox->isChecked(),
                     dialog.LeftFrame_SpinEdit->value(), dialog.UpFrame_SpinEdit->value(),
                     dialog.RightFrame_SpinEdit->value(), dialog.DownFrame_SpinEdit->value());
    // The current cell may have gone from the selection, but it is still
    // the one whose diagonals the dialog chose.
    if (const int diagonals = dialog.diagonalValue(); diagonals != 0)
        cell->Diagonals = diagonals;
    sheet.update();
    ObjectRefresh();
}

void TForm_LReportDesign::MirrorCurrentCell()
{
    const TRCReportCell *cell = RCReportControl1->CurrentCell;
    if (!cell)
        return;
    showDown(horizontalButtons(*this), cell->HAlign);
    showDown(verticalButtons(*this), cell->VAlign);
    const TRCFont &font = *cell->Font;
    Bold_ToolButton->setChecked(font.Bold);
    Italic_ToolButton->setChecked(font.Italic);
    Underline_ToolButton->setChecked(font.Underline);
    if (const int face = Font_ComboBox->findText(font.Name, Qt::MatchExactly | Qt::MatchCaseSensitive); face >= 0)
        Font_ComboBox->setCurrentIndex(face);
    FontSize_ComboBox->setCurrentText(QString::number(font.Size));
}
