// The log table SysLog and the common shape of the main window's commands:
// every command runs guarded (no exception reaches the event loop) and only
// when the rights allow it; a logged command leaves one SysLog row.
#include "shell/UNIT_Tablinum.h"

#include "platform/ui/CommandDispatcher.h"
#include "store/Unit_Initialize.h"

#include <QAction>
#include <QToolButton>

void TForm_Tablinum::WriteSysLog(const QString &operatorName, const QString &systemName, const QDateTime &startTime,
                                 const QDateTime &endTime, const QString &module)
{
    ADOQuery->close();
    ADOQuery->setConnectionString(Unit_Initialize::SysConnStr);
    ADOQuery->setSQL(QStringLiteral("Insert Into SysLog (Operator, InputTime, ExitTime, SystemName, OperatModule) "
                                    "Values (?, ?, ?, ?, ?)"));
    ADOQuery->parameters() = {operatorName, startTime, endTime, systemName, module};
    ADOQuery->execSQL();
}

void TForm_Tablinum::runLoggedCommand(const QString &module, const std::function<void()> &work, LoggedName name)
{
    Unit_Initialize::LogStartTime = QDateTime::currentDateTime();
    Unit_Initialize::LogModule = module;
    work();
    Unit_Initialize::LogEndTime = QDateTime::currentDateTime();
    // The log names no system as a single blank; the working state keeps
    // telling "no system open" by its empty name.
    const QString systemName = Unit_Initialize::CurSystemName.isEmpty() && name == LoggedName::BlankWhenNone
                                   ? QStringLiteral(" ")
                                   : Unit_Initialize::CurSystemName;
    WriteSysLog(Unit_Initialize::OperatorName, systemName, Unit_Initialize::LogStartTime,
                Unit_Initialize::LogEndTime, Unit_Initialize::LogModule);
}

void TForm_Tablinum::connectCommand(QAction *item, const std::function<void()> &handler)
{
    const auto run = [this, item, handler] {
        ui::runCommand([&] {
            if (commandAllowed(item))
                handler();
        });
    };
    connect(item, &QAction::triggered, this, run);
    if (QToolButton *button = toolButtonOf(item))
        connect(button, &QToolButton::clicked, this, run);
}
