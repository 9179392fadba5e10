// The printer and paper state of one report sheet: the papers the current
// printer offers, the chosen paper (code, orientation, page size in
// millimetres and in page pixels) and the margins it passes on to its sheet.
//
// Page pixels are screen pixels at 96 per inch, whatever the printer's
// resolution; printing maps them onto the paper afterwards. "Width" and
// "height" are those of the page as it lies: in landscape the width is the
// paper's long side. The paper chosen last becomes the page layout of the
// next print job (nextJobLayout), so a report's paper reaches the printer
// without a printer dialog.
#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>

class TRCReportControl;

namespace RCReport {

// Millimetres to page pixels at 96 pixels per inch, truncated toward zero.
int MmToPixels(double millimetres);
// True when the printer catalogue lists at least one printer.
bool PrinterInstalled();

} // namespace RCReport

class TRCPrinterInfo {
public:
    TRCPrinterInfo();

    double GetLeftMargin() const;
    double GetTopMargin() const;
    double GetRightMargin() const;
    double GetBottomMargin() const;

    void LoadPapers();
    const QStringList &GetPaperNames() const { return PaperNameList; }
    const QStringList &GetPaperCodes() const { return PaperCodeList; }

    void SetLeftMargin(double millimetres);
    void SetTopMargin(double millimetres);
    void SetRightMargin(double millimetres);
    void SetBottomMargin(double millimetres);

    void SetPaper(int paperCode);
    const QPageLayout &nextJobLayout() const { return jobLayout; }

    QString PrinterName;
    TRCReportControl *Sheet = nullptr;
    bool Portrait = true;
    double PageHeightMM = 0;
    double PageWidthMM = 0;
    int PageHeightPx = 0;
    int PageWidthPx = 0;
    QStringList PaperNameList;
    QStringList PaperCodeList;
    int PaperCode = 0;
    double LeftMarginMM = 0;
    double TopMarginMM = 0;
    double RightMarginMM = 0;
    double BottomMarginMM = 0;

private:
    void updatePixels();
    QPageLayout jobLayout;
};
