// Construction of the report component.
#include "report/RCReport.h"

#include "report/RCVar.h"

TRCReport::TRCReport(QObject *owner)
    : QObject(owner)
{
    RCVar::ActiveReport = this;
}
