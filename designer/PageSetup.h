// Page setup of a report sheet, as the designer's 页面设置 and the property
// inspector's both run it: the page-setup dialog filled from the sheet's own
// printer information, then checked and applied.
//
// Promises: nothing applies unless every margin is a number, none is below
// zero and the margins leave room on the page ("页边距设置不正确，请检查！"
// otherwise); no paper chosen keeps the paper; OK or not, the sheet's page
// size is computed again.
#pragma once

class QWidget;
class TRCReportControl;

void RunPageSetup(QWidget *owner, TRCReportControl &sheet);
