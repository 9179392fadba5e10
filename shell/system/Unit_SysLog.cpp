// The system-log viewer; see Unit_SysLog.h.
#include "shell/system/Unit_SysLog.h"

#include "shell/FormLook.h"

#include "TnGrid/DBGridTn.h"
#include "store/Unit_Initialize.h"

#include <QVBoxLayout>

// Prunes the SysLog table and shows the remaining rows in a read-only grid. FormActivate passes
// the current time to ShowLog, which deletes the old rows, selects the rest with the same query
// and connects it to the grid through source. Closing the dialog closes the query, and the next
// ShowLog opens it afresh.
TForm_SysLog *Form_SysLog = nullptr;

namespace {

constexpr int keptDays = 100;

struct LogColumn {
    const char16_t *field;
    const char16_t *title;
    int width;
};

// The grid's columns follow the order of this table; each field name must also appear in the
// Select of ShowLog.
const LogColumn logColumns[] = {
    {u"Operator", u"操作员", 80},      {u"InputTime", u"进入时间", 170}, {u"ExitTime", u"退出时间", 170},
    {u"SystemName", u"系统名称", 160}, {u"OperatModule", u"模块名称", 160},
};

} // namespace

TForm_SysLog::TForm_SysLog(QWidget *parent) : OpeningDialog(parent), Syslog_DBGrid(new TDBGridTn(this))
{
    setObjectName(QStringLiteral("Form_SysLog"));
    setWindowTitle(QStringLiteral("系统日志"));
    FormLook::keepOnlyCloseBox(*this);
    FormLook::setFormFont(*this, 13);
    resize(766, 423);
    FormLook::centreOnDesktop(*this);

    Syslog_DBGrid->setObjectName(QStringLiteral("Syslog_DBGrid"));
    Syslog_DBGrid->SetFrozenColor(Qt::magenta);
    Syslog_DBGrid->SetReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Syslog_DBGrid);
}

// The grid lets go of the source before the query goes.
TForm_SysLog::~TForm_SysLog() { Syslog_DBGrid->SetDataSource(nullptr); }

void TForm_SysLog::FormActivate() { ShowLog(QDateTime::currentDateTime()); }

void TForm_SysLog::ShowLog(const QDateTime &now)
{
    ADOQuery1.close();
    ADOQuery1.setConnectionString(Unit_Initialize::SysConnStr);
    ADOQuery1.setSQL(QStringLiteral("Delete From SysLog Where DateValue(InputTime) <= :Limit"));
    // The limit keeps its time of day, while DateValue cuts InputTime down to midnight. At 15:00,
    // a row entered at 23:00 on the day 100 days back counts as midnight and is deleted; one from
    // 99 days back stays.
    ADOQuery1.parameter(QStringLiteral("Limit")) = now.addDays(-keptDays);
    ADOQuery1.execSQL();

    ADOQuery1.setSQL(QStringLiteral("Select Operator, InputTime, ExitTime, SystemName, OperatModule "
                                    "From SysLog Order By InputTime Desc"));
    ADOQuery1.open();
    source.setDataSet(&ADOQuery1);
    Syslog_DBGrid->SetDataSource(&source);
    buildColumns();
    Syslog_DBGrid->viewport()->update();
}

void TForm_SysLog::done(int result)
{
    // The dialog is finished first and the rows are let go afterwards.
    QDialog::done(result);
    ADOQuery1.close();
}

void TForm_SysLog::buildColumns()
{
    TDBGridTnColumns &columns = Syslog_DBGrid->Columns();
    // ShowLog runs this on every call; without the clearing, a second call would add the five
    // columns again.
    columns.Clear();
    for (const LogColumn &definition : logColumns) {
        TColumnTn &column = columns.Add();
        column.SetFieldName(QString::fromUtf16(definition.field));
        column.Title().SetCaption(QString::fromUtf16(definition.title));
        column.Title().SetAlignment(Qt::AlignCenter);
        column.SetAlignment(Qt::AlignLeft);
        column.SetWidth(definition.width);
    }
    Syslog_DBGrid->SetFixedCols(2);
}
