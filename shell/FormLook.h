// How the program's small forms look and where they appear: the 宋体 font at
// a height in pixels, a title bar that offers only the close box of the
// system menu, a place in the middle of the screen, and the bold labels of
// their prompts and hints.
//
// Sizes are given at 96 DPI and are set as the forms are designed; nothing
// here lays widgets out.
#pragma once

class QLabel;
class QString;
class QWidget;

namespace FormLook {

void setFormFont(QWidget &form, int pixelSize);
void keepOnlyCloseBox(QWidget &form);
// The primary screen's working area; nothing happens without a screen.
void centreOnDesktop(QWidget &form);
// A label in the bold face of its parent's font.
QLabel *boldLabel(const QString &text, QWidget *parent);

} // namespace FormLook
