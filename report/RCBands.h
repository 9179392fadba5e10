// The twelve bands of a report: which rows print where (page header, detail,
// group tail …) and the flags that steer their printing. A sheet holds at
// most one band of each kind. Kinds are numbered 1 page header, 2 report
// header, 3 page-layout header, 4 master data, 5 detail, 6 page-layout tail,
// 7 report tail, 8 page footer, 9 group header, 10 group tail, 11 total
// header, 12 total tail; 0 is a row in no band. bandOrder is the order in
// which bands are stored and expected on the page.
#pragma once

#include "platform/db/Value.h"
#include "report/RCFont.h"

#include <QString>

#include <array>
#include <memory>

class TRCReportControl;

namespace report {

enum BandKind : unsigned char {
    NoBand = 0,
    PageHeaderBand = 1,
    ReportHeaderBand = 2,
    PageLayoutHeaderBand = 3,
    MasterDataBand = 4,
    DetailBand = 5,
    PageLayoutTailBand = 6,
    ReportTailBand = 7,
    PageFooterBand = 8,
    GroupHeaderBand = 9,
    GroupTailBand = 10,
    TotalHeaderBand = 11,
    TotalTailBand = 12,
};
constexpr int highestBandKind = 12;
constexpr std::array<unsigned char, 12> bandOrder = {1, 2, 3, 11, 9, 4, 5, 10, 12, 6, 7, 8};

} // namespace report

class TRCBand {
public:
    explicit TRCBand(unsigned char kind, int rowCount = 0) : Kind(kind), RowCount(rowCount) {}
    virtual ~TRCBand() = default;
    void SetRowCount(int count) { RowCount = count; }

    const unsigned char Kind;
    TRCFont Font;
    TRCReportControl *Sheet = nullptr;
    int RowCount = 0;
    bool Visible = true;
};

class TRCPageHeader : public TRCBand {
public:
    TRCPageHeader() : TRCBand(report::PageHeaderBand, 1) {}
};

class TRCReportHeader : public TRCBand {
public:
    TRCReportHeader() : TRCBand(report::ReportHeaderBand) {}
    bool RepeatOnEachPage = false;
};

class TRCPageLayoutHeader : public TRCBand {
public:
    TRCPageLayoutHeader() : TRCBand(report::PageLayoutHeaderBand) {}
    bool PrintBeforeGroupHeader = false;
};

class TRCMasterData : public TRCBand {
public:
    TRCMasterData() : TRCBand(report::MasterDataBand) {}
};

class TRCDetailGrid : public TRCBand {
public:
    TRCDetailGrid() : TRCBand(report::DetailBand) {}
    int ColumnCount = 1;
    int ColumnGap = 0;
    int RowsPerPage = 1;
};

class TRCPageLayoutTail : public TRCBand {
public:
    TRCPageLayoutTail() : TRCBand(report::PageLayoutTailBand) {}
    bool PrintAfterGroupTail = false;
    bool PrintOnLastPage = false;
};

class TRCReportTail : public TRCBand {
public:
    TRCReportTail() : TRCBand(report::ReportTailBand) {}
};

class TRCPageFooter : public TRCBand {
public:
    TRCPageFooter() : TRCBand(report::PageFooterBand) {}
    bool PrintAtPageBottom = false;
};

class TRCGroupHeader : public TRCBand {
public:
    TRCGroupHeader() : TRCBand(report::GroupHeaderBand) {}
    // Null, or the group field's value in the current record of the sheet's
    // master data set (a field it lacks raises the data set's error).
    db::Value GetGroupValue();
    QString GroupField;
    db::Value GroupValue;
    bool PageBreak = false;
    bool Leading = false;
    bool Reserved = false;
};

class TRCGroupTail : public TRCBand {
public:
    TRCGroupTail() : TRCBand(report::GroupTailBand) {}
    bool Trailing = false;
    bool Reserved = false;
};

class TRCTotalHeader : public TRCBand {
public:
    TRCTotalHeader() : TRCBand(report::TotalHeaderBand) {}
};

class TRCTotalTail : public TRCBand {
public:
    TRCTotalTail() : TRCBand(report::TotalTailBand) {}
};

namespace report {

// A new band of the kind with its defaults; none for a kind outside 1..12.
std::unique_ptr<TRCBand> makeBand(unsigned char kind);

} // namespace report
