// The report component: loads a report file into its sheet, previews and
// prints the prepared pages, and opens the designer. The component created
// last is the active one (RCVar::ActiveReport), which new sheets take as
// their report.
//
// Printing maps the sheet's page (PageWidth x PageHeight page pixels) onto
// the whole paper, keeping its proportions, from the top left, whatever the
// zoom; the print dialog goes through ui::execModal, so tests choose the
// range and the PDF file. The designer is another part of the program: it
// installs the factory Design calls (without one Design answers Rejected).
#pragma once

#include "report/RCReportControl.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QPainter;

class TRCReport : public QObject {
    Q_OBJECT
public:
    explicit TRCReport(QObject *owner = nullptr);
    ~TRCReport() override;

    void Clear();
    void LoadFromFile(const QString &path);
    void Preview();
    void Print();
    // Draws PrintRows onto `paper` (the whole sheet page, isotropic, from
    // the top left).
    void PrintPage(QPainter &painter, const QRect &paper);
    virtual int Design();

    using DesignerFactory = std::function<int(TRCReport &report)>;
    static void setDesignerFactory(DesignerFactory factory);

    QString FileName;
    QPointer<TRCReportControl> ReportControl;
    const report::Rows *PrintRows = nullptr;
};
