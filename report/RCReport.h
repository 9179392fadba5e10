// The report component: binds a sheet to its data, prepares its pages,
// previews and prints them. The component created last is the active one
// (RCVar::ActiveReport), which new sheets take as their report.
#pragma once

#include <QObject>

class TRCReport : public QObject {
    Q_OBJECT
public:
    explicit TRCReport(QObject *owner = nullptr);
};
