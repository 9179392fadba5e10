// The system-log viewer: the SysLog rows of the manager database, newest
// first, in a read-only grid, after the rows older than 100 days are gone.
//
// Promises: opening deletes, on Unit_Initialize::SysConnStr, every row
// whose InputTime falls on the day 100 days before today or earlier (this
// viewer is the only place the log is pruned), then shows the rest through
// a data source of its own; the main window's grid and data sources are
// never touched. Nothing is written after that.
#pragma once

#include "shell/OpeningDialog.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <QDateTime>

class TDBGridTn;

class TForm_SysLog : public OpeningDialog {
    Q_OBJECT

public:
    explicit TForm_SysLog(QWidget *parent = nullptr);
    ~TForm_SysLog() override;

    void FormActivate() override;
    // The pruning and the query of FormActivate, with the moment that
    // stands for now.
    void ShowLog(const QDateTime &now);
    // Closing lets the rows go.
    void done(int result) override;

    TDBGridTn *Syslog_DBGrid;
    db::Query ADOQuery1;

private:
    void buildColumns();

    db::DataSource source;
};

extern TForm_SysLog *Form_SysLog;
