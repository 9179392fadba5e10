// Band construction by kind and the group header's current value.
#include "report/RCBands.h"

#include "platform/db/DataSet.h"
#include "report/RCReportControl.h"

db::Value TRCGroupHeader::GetGroupValue()
{
    // Cleared first, so that without a sheet, a data set or any records the previous group's value
    // does not linger. The result is also kept in GroupValue, which each call overwrites.
    GroupValue = db::Value();
    if (Sheet && Sheet->MasterDataSet && Sheet->MasterDataSet->recordCount() > 0)
        GroupValue = Sheet->MasterDataSet->fieldByName(GroupField).value();
    return GroupValue;
}

namespace report {

// Each call builds a new band that the caller owns. A new kind of band needs its own case here, or
// it falls through to the default.
std::unique_ptr<TRCBand> makeBand(unsigned char kind)
{
    switch (kind) {
    case PageHeaderBand: return std::make_unique<TRCPageHeader>();
    case ReportHeaderBand: return std::make_unique<TRCReportHeader>();
    case PageLayoutHeaderBand: return std::make_unique<TRCPageLayoutHeader>();
    case MasterDataBand: return std::make_unique<TRCMasterData>();
    case DetailBand: return std::make_unique<TRCDetailGrid>();
    case PageLayoutTailBand: return std::make_unique<TRCPageLayoutTail>();
    case ReportTailBand: return std::make_unique<TRCReportTail>();
    case PageFooterBand: return std::make_unique<TRCPageFooter>();
    case GroupHeaderBand: return std::make_unique<TRCGroupHeader>();
    case GroupTailBand: return std::make_unique<TRCGroupTail>();
    case TotalHeaderBand: return std::make_unique<TRCTotalHeader>();
    case TotalTailBand: return std::make_unique<TRCTotalTail>();
    // An unknown kind gives an empty pointer and no exception, so callers that take the kind from
    // outside must test the result before using it.
    default: return {};
    }
}

} // namespace report
