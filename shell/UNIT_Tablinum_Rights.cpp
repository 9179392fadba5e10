// Menu rights: the user's rights string and the catalogue MenuItem decide
// which menus and items are enabled; tool buttons and shortcuts follow the
// item whose command they run and the menus above it, so no path runs a
// command that its menu denies. Quit, the calculator, the tool-bar menu and
// the Help menu are usable whatever the rights.
#include "shell/UNIT_Tablinum.h"

#include "platform/text/AsciiCase.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>

namespace {

// A position holds a right when its character exists and is not '0'.
bool holdsRight(const QString &rights, int promise)
{
    return promise >= 1 && promise <= rights.size() && rights.at(promise - 1) != QLatin1Char('0');
}

// The menu item that holds the item: a bar menu's title or a submenu's;
// null for a bar menu's own title.
const QAction *holderOf(const QAction *item)
{
    for (QObject *place : item->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(place))
            return menu->menuAction();
    return nullptr;
}

} // namespace

bool TForm_Tablinum::isAlwaysUsable(const QAction *item)
{
    static const QStringList names = {QStringLiteral("Quit"), QStringLiteral("Calculator"),
                                      QStringLiteral("Menu_ToolBar"), QStringLiteral("Help")};
    return item && names.contains(item->objectName());
}

bool TForm_Tablinum::commandAllowed(const QAction *item) const
{
    if (!item || !item->isEnabled())
        return false;
    for (const QAction *level = item; level; level = holderOf(level)) {
        if (isAlwaysUsable(level))
            return true;
        if (!level->isEnabled())
            return false;
    }
    return true;
}

QToolButton *TForm_Tablinum::toolButtonOf(const QAction *item) const { return buttonOfItem.value(item); }

void TForm_Tablinum::ApplyMenuRights(const QString &rights)
{
    const QList<QAction *> bar = Tablinum_MainMenu->actions();
    for (qsizetype i = 0; i + 1 < bar.size(); ++i) {
        bar[i]->setEnabled(false);
        for (QAction *item : bar[i]->menu()->actions())
            if (!item->isSeparator() && !isAlwaysUsable(item))
                item->setEnabled(false);
    }

    const bool systemOpen = !Unit_Initialize::CurSystemName.isEmpty();
    const bool tableSelected = systemOpen && IsCurrentTableNode();
    const bool collectSelected = systemOpen && IsCurrentCollectNode();
    ADOQuery->close();
    ADOQuery->setConnectionString(Unit_Initialize::SysConnStr);
    ADOQuery->setSQL(QStringLiteral("select * from MenuItem"));
    ADOQuery->open();
    for (ADOQuery->first(); !ADOQuery->eof(); ADOQuery->next()) {
        const QString name = ADOQuery->fieldByName(QStringLiteral("MenuName")).asString();
        const int promise = ADOQuery->fieldByName(QStringLiteral("Promise")).value().toInt();
        const int tableType = ADOQuery->fieldByName(QStringLiteral("Tabletype")).value().toInt();
        const bool right = holdsRight(rights, promise);

        const auto menuNamed = std::find_if(bar.begin(), bar.end(), [&](const QAction *menu) {
            return text::equalsIgnoringAsciiCase(menu->objectName(), name);
        });
        if (menuNamed != bar.end()) {
            if (!isAlwaysUsable(*menuNamed))
                (*menuNamed)->setEnabled(right);
            continue;
        }
        bool enabled = false;
        if (tableType == 0)
            enabled = true;
        else if (tableType == 3)
            enabled = right;
        else if (systemOpen)
            enabled = right && ((tableType == 1 && tableSelected) || (tableType == 2 && collectSelected) ||
                                tableType == 5);
        else
            enabled = tableType == 4;
        for (QAction *menu : bar) {
            const QList<QAction *> items = menu->menu()->actions();
            const auto item = std::find_if(items.begin(), items.end(), [&](const QAction *candidate) {
                return text::equalsIgnoringAsciiCase(candidate->objectName(), name);
            });
            if (item != items.end() && !isAlwaysUsable(*item))
                (*item)->setEnabled(enabled);
        }
    }
    ADOQuery->close();
    applyCommandStates();
}

void TForm_Tablinum::applyCommandStates()
{
    for (auto place = buttonOfItem.cbegin(); place != buttonOfItem.cend(); ++place)
        place.value()->setEnabled(commandAllowed(place.key()));
    for (auto place = designedShortcut.cbegin(); place != designedShortcut.cend(); ++place)
        place.key()->setShortcut(commandAllowed(place.key()) ? place.value() : QKeySequence());
}
