// Aggregate cells: Sum, Avg, Max, Min and Count of a field over the page,
// the current group or all records. Amounts are 64-bit counts of
// ten-thousandths, so sums are exact; an average is rounded half to even.
// Records are read in place (valueAt), never by moving the data set, and a
// group is the records of the data set as it is filtered now whose group
// field holds the group's value: its filter is never touched. The totals
// of every group are gathered in one pass per field and preparation.
#include "report/RCReportControl.h"

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/text/NumberText.h"

#include <cmath>
#include <optional>

struct TRCReportControl::GroupTotals {
    struct Totals {
        qint64 sum = 0;
        int count = 0;
        qint64 largest = 0;
        qint64 smallest = 0;
    };
    std::map<QString, Totals> byGroup;
};

namespace {

using Totals = TRCReportControl::GroupTotals::Totals;

enum class Scope { Page, Group, All };

// A group value as a key: Null apart from every text.
QString keyOf(const db::Value &value) { return db::isNull(value) ? QStringLiteral("\x01null") : value.toString(); }

qint64 amountOf(const db::Value &value)
{
    if (db::isNull(value))
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw db::Error(QStringLiteral("'%1' 不是有效的数值").arg(value.toString()));
    return std::llround(number * 10000.0);
}

void add(Totals &totals, qint64 amount)
{
    totals.largest = totals.count == 0 ? amount : std::max(totals.largest, amount);
    totals.smallest = totals.count == 0 ? amount : std::min(totals.smallest, amount);
    totals.sum += amount;
    ++totals.count;
}

Totals totalsOfRows(const db::DataSet &data, int field, int first, int count)
{
    Totals totals;
    for (int row = first; row < first + count && row < data.recordCount(); ++row)
        add(totals, amountOf(data.valueAt(row, field)));
    return totals;
}

QString amountText(qint64 amount) { return text::numberText(double(amount) / 10000.0); }

qint64 averageOf(const Totals &totals)
{
    const qint64 quotient = totals.sum / totals.count;
    const qint64 remainder = totals.sum % totals.count;
    const qint64 twice = 2 * std::llabs(remainder);
    const int sign = totals.sum < 0 ? -1 : 1;
    if (twice > totals.count || (twice == totals.count && quotient % 2 != 0))
        return quotient + sign;
    return quotient;
}

Scope scopeOf(unsigned char bandKind, bool grouped, bool count)
{
    switch (bandKind) {
    case report::PageLayoutHeaderBand:
    case report::PageLayoutTailBand: return count ? Scope::All : Scope::Page;
    case report::GroupHeaderBand:
    case report::GroupTailBand: return grouped || count ? Scope::Group : Scope::All;
    // The total bands stand for every group: a total tail printed after a
    // group tail shows the total of all records, not the group's again.
    default: return Scope::All;
    }
}

} // namespace

const TRCReportControl::GroupTotals &TRCReportControl::groupTotals(const QString &field)
{
    if (!totalsByField)
        totalsByField = std::make_shared<std::map<QString, GroupTotals>>();
    const auto found = totalsByField->find(field);
    if (found != totalsByField->end())
        return found->second;
    GroupTotals totals;
    const int groupField = MasterDataSet->fieldByName(GroupHeader()->GroupField).index();
    const int valueField = field.isEmpty() ? -1 : MasterDataSet->fieldByName(field).index();
    for (int row = 0; row < MasterDataSet->recordCount(); ++row) {
        Totals &group = totals.byGroup[keyOf(MasterDataSet->valueAt(row, groupField))];
        add(group, valueField < 0 ? 0 : amountOf(MasterDataSet->valueAt(row, valueField)));
    }
    return totalsByField->emplace(field, std::move(totals)).first->second;
}

int TRCReportControl::GroupRecordCount(const db::Value &groupValue)
{
    if (!MasterDataSet || !GroupHeader() || MasterDataSet->recordCount() == 0)
        return 0;
    const GroupTotals &totals = groupTotals(QString());
    const auto found = totals.byGroup.find(keyOf(groupValue));
    return found == totals.byGroup.end() ? 0 : found->second.count;
}

int TRCReportControl::MasterRecordCount() const { return MasterDataSet ? MasterDataSet->recordCount() : 0; }

QString TRCReportControl::AggregateText(const TRCReportLine &row, const QString &text, bool withData)
{
    const bool count = text.startsWith(QStringLiteral("Count("));
    if (text.size() < (count ? 10 : 8))
        return QStringLiteral("0");
    const QString function = text.left(3);
    const bool grouped = GroupHeader() != nullptr;
    const Scope scope = scopeOf(row.BandKind, grouped, count);
    if (!MasterDataSet)
        return count || function == QStringLiteral("Sum") ? QStringLiteral("0") : QString();
    if (!withData && function != QStringLiteral("Sum"))
        return {};
    if (count) {
        if (scope == Scope::Group)
            return QString::number(grouped ? GroupRecordCount(GroupHeader()->GetGroupValue()) : 0);
        return QString::number(MasterRecordCount());
    }
    const QString field = text.mid(5, text.size() - 7);
    const int fieldIndex = MasterDataSet->fieldByName(field).index();
    Totals totals;
    if (scope == Scope::All) {
        totals = totalsOfRows(*MasterDataSet, fieldIndex, 0, MasterRecordCount());
    } else if (scope == Scope::Group) {
        const GroupTotals &groups = groupTotals(field);
        const auto found = groups.byGroup.find(keyOf(GroupHeader()->GetGroupValue()));
        if (found != groups.byGroup.end())
            totals = found->second;
    } else if (!grouped) {
        // A page without its count yet (its tails are being laid out) has
        // the records laid out on it so far.
        int first = 0;
        for (int page = 1; page < CurrentPage && page <= int(PageRecordCounts.size()); ++page)
            first += PageRecordCounts[size_t(page - 1)];
        const int onPage =
            CurrentPage <= int(PageRecordCounts.size()) ? PageRecordCounts[size_t(CurrentPage - 1)] : RecordsOnPage;
        totals = totalsOfRows(*MasterDataSet, fieldIndex, first, onPage);
    }
    if (function == QStringLiteral("Sum"))
        return amountText(totals.sum);
    if (totals.count == 0)
        return {};
    if (function == QStringLiteral("Avg"))
        return amountText(averageOf(totals));
    return amountText(function == QStringLiteral("Max") ? totals.largest : totals.smallest);
}
