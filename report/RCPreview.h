// The print preview: the prepared pages of a report on a sheet of its own,
// with zoom, page steps, printing and the export to a workbook.
//
// The pages are prepared once before the window opens; zooming, resizing and
// stepping only repaint. The window fits the page on every resize (never
// above 100 %); the zoom buttons step by 10 between 25 and 250. The export
// is another part of the program: it installs the handler the export button
// calls (the button is disabled while there is none). The preview's sheet
// never becomes the global sheet and takes no input.
#pragma once

#include "report/RCReportControl.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

class TForm_Preview : public QDialog, public report::PrivateSheetOwner {
    Q_OBJECT
public:
    explicit TForm_Preview(QWidget *owner = nullptr);

    void SetPreviewFlag(bool flag);
    // Shows the first prepared page and runs the window modally.
    int ShowPages();
    int zoom() const { return Zoom; }

    // Fits the page into the window (never above 100 %).
    void FormResize();
    void PrintBtnClick();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Previous_SpeedButtonClick();
    void Next_SpeedButtonClick();
    void CloseBtnClick();

    using ExportHandler = std::function<void(TRCReportControl &sheet)>;
    static void setExportHandler(ExportHandler handler);

    TRCReportControl *RCReportControl1 = nullptr;
    QToolButton *PrintBtn = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *Previous_SpeedButton = nullptr;
    QToolButton *Next_SpeedButton = nullptr;
    QLineEdit *Page_Edit = nullptr;
    QPushButton *CloseBtn = nullptr;
    QScrollArea *ScrollBox1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyZoom(int percent);
    void showPageBox();
    bool hasRecords() const;

    int Zoom = 75;
};
