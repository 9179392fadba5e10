// Tablinum's entry: the application object with Qt's Chinese texts, the
// program's forms in their fixed order, and the message loop. Showing the main window starts the
// login; closing it ends the program.
#include "formula/unit_QuerThrd.h"
#include "platform/ui/ChineseTranslation.h"
#include "shell/UNIT_Tablinum.h"

#include <QApplication>
#include <QScreen>

namespace {

// The forms that live as long as the program, made in this order, each
// stored in its unit's global. The main window comes first so that it is
// the main form; it makes the metadata module IM and the data module DM
// itself, and the login dialog each time it logs a user in. The formula
// functions' module (TDMF) has only static members and needs no instance.
void CreateForms()
{
    new TForm_Tablinum;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ui::installChineseTranslation(application);
    CreateForms();
    TForm_Tablinum *mainWindow = Form_Tablinum;
    // The screen's size also where no window manager maximises the window.
    mainWindow->resize(mainWindow->screen()->availableSize());
    mainWindow->showMaximized();
    const int result = application.exec();
    delete mainWindow;
    QuerThrd::WaitForRunning();
    return result;
}
