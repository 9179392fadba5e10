// Qt's own texts in Chinese: the buttons of message boxes, the labels of
// file dialogs, the entries of edit menus.
//
// installChineseTranslation loads Qt's Chinese translation of its base
// module from the folder Qt's translations are installed in, installs it on
// the application and makes zh_CN the default locale. Without the
// translation file Qt keeps its English texts; the program still runs.
#pragma once

class QCoreApplication;

namespace ui {

// Returns whether the translation file was found and installed.
bool installChineseTranslation(QCoreApplication &application);

} // namespace ui
