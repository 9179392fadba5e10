// The inspector's rows of a band: which rows each band shows, their values,
// the lists their choices come from and what a choice or a typed number
// does to the band.
#include "designer/RCInspector.h"

#include "platform/ui/MessageBox.h"
#include "report/RCReportControl.h"

#include <optional>
#include <utility>

namespace {

const QString yes = QStringLiteral("是");
const QString no = QStringLiteral("否");

// One row of a band: a 是/否 flag, a number typed in place, or the group
// field chosen from the master data set's fields.
struct BandRow {
    QString caption;
    bool &(*flag)(TRCBand &) = nullptr;
    int &(*number)(TRCBand &) = nullptr;
    QString &(*field)(TRCBand &) = nullptr;
};

bool &visible(TRCBand &band) { return band.Visible; }

template <typename Band, bool Band::*member> bool &flagOf(TRCBand &band) { return static_cast<Band &>(band).*member; }

template <int TRCDetailGrid::*member> int &numberOf(TRCBand &band) { return static_cast<TRCDetailGrid &>(band).*member; }

QString &groupField(TRCBand &band) { return static_cast<TRCGroupHeader &>(band).GroupField; }

std::vector<BandRow> bandRows(unsigned char kind)
{
    const BandRow visibility{QStringLiteral("可见性"), &visible};
    switch (kind) {
    case report::ReportHeaderBand:
        return {{QStringLiteral("每页重复打印"), &flagOf<TRCReportHeader, &TRCReportHeader::RepeatOnEachPage>},
                visibility};
    case report::PageLayoutHeaderBand:
        return {{QStringLiteral("在分组头之前打印"),
                 &flagOf<TRCPageLayoutHeader, &TRCPageLayoutHeader::PrintBeforeGroupHeader>},
                visibility};
    case report::GroupHeaderBand:
        return {{QStringLiteral("数据字段"), nullptr, nullptr, &groupField},
                {QStringLiteral("前置"), &flagOf<TRCGroupHeader, &TRCGroupHeader::Leading>},
                {QStringLiteral("换页"), &flagOf<TRCGroupHeader, &TRCGroupHeader::PageBreak>},
                visibility};
    case report::DetailBand:
        // The detail band's visibility is chosen like every other band's.
        return {{QStringLiteral("分栏数"), nullptr, &numberOf<&TRCDetailGrid::ColumnCount>},
                {QStringLiteral("分栏间隔距离"), nullptr, &numberOf<&TRCDetailGrid::ColumnGap>},
                {QStringLiteral("页打印行数"), nullptr, &numberOf<&TRCDetailGrid::RowsPerPage>},
                visibility};
    case report::GroupTailBand:
        return {{QStringLiteral("后置"), &flagOf<TRCGroupTail, &TRCGroupTail::Trailing>}, visibility};
    case report::PageLayoutTailBand:
        return {{QStringLiteral("在分组尾之后打印"),
                 &flagOf<TRCPageLayoutTail, &TRCPageLayoutTail::PrintAfterGroupTail>},
                {QStringLiteral("最后一页是否打印"), &flagOf<TRCPageLayoutTail, &TRCPageLayoutTail::PrintOnLastPage>},
                visibility};
    case report::PageFooterBand:
        return {{QStringLiteral("打印在页底"), &flagOf<TRCPageFooter, &TRCPageFooter::PrintAtPageBottom>},
                visibility};
    case report::PageHeaderBand:
    case report::TotalHeaderBand:
    case report::TotalTailBand:
    case report::ReportTailBand: return {visibility};
    default: return {};
    }
}

// The band of the kind with its row at `index`; none when either is missing.
std::optional<std::pair<TRCBand *, BandRow>> bandRowAt(TRCReportControl *sheet, unsigned char kind, int index)
{
    TRCBand *band = sheet ? sheet->Band(kind) : nullptr;
    const std::vector<BandRow> rows = bandRows(kind);
    if (!band || index < 0 || index >= int(rows.size()))
        return std::nullopt;
    return std::pair{band, rows[size_t(index)]};
}

} // namespace

void TCustToolForm::showBandProperties(unsigned char kind)
{
    TRCBand *band = Sheet ? Sheet->Band(kind) : nullptr;
    const std::vector<BandRow> rows = bandRows(kind);
    // A band without rows (the master data) leaves the grid blank.
    if (!band || rows.empty())
        return;
    Busy = false;
    CurrentRow = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const BandRow &row = rows[i];
        ValueSlots[i] = row.flag ? (row.flag(*band) ? yes : no)
                        : row.number ? QString::number(row.number(*band))
                                     : row.field(*band);
    }
    ClearProperties();
    for (size_t i = 0; i < rows.size(); ++i)
        addProperty(rows[i].caption, int(i), rows[i].number ? TProp::Typed : TProp::Listed);
}

void TCustToolForm::fillBandList(unsigned char kind)
{
    const auto at = bandRowAt(Sheet, kind, CurrentRow);
    if (!at)
        return;
    const auto &[band, row] = *at;
    if (row.field) {
        Grid->offer(Grid->FieldNames());
        Grid->choose(row.field(*band));
    } else if (row.flag) {
        Grid->offer({yes, no});
        Grid->choose(row.flag(*band) ? yes : no);
    }
}

void TCustToolForm::applyBandChoice(unsigned char kind, const QString &choice)
{
    const auto at = bandRowAt(Sheet, kind, CurrentRow);
    if (!at)
        return;
    const auto &[band, row] = *at;
    if (row.flag)
        row.flag(*band) = choice == yes;
    else if (row.field)
        row.field(*band) = choice;
    Sheet->update();
}

void TCustToolForm::applyBandNumber(unsigned char kind, const QString &text)
{
    const auto at = bandRowAt(Sheet, kind, CurrentRow);
    if (!at || !at->second.number)
        return;
    bool whole = false;
    const int value = text.toInt(&whole);
    // Not a whole number: the band keeps its number.
    if (!whole) {
        ui::showError(QStringLiteral("“%1”不是有效的整数值").arg(text));
        return;
    }
    at->second.number(*at->first) = value;
}
