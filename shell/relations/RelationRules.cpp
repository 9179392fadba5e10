// The kinds of cascade rule; see RelationRules.h.
#include "shell/relations/RelationRules.h"

#include <algorithm>

namespace RelationRules {

namespace {

// Holds the cascade kinds in one table, looks them up by text or by code, and calculates the
// detail values their codes stand for. Each kindOf function gives findKind a test on one column
// and gets the first matching entry, or null when none matches. updatedDetail and deletedDetail do
// not read the table but switch on the same codes, so a new kind must be added there too.
template <typename Matches>
const CascadeKind *findKind(Matches matches)
{
    const std::vector<CascadeKind> &kinds = cascadeKinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(), matches);
    return found == kinds.end() ? nullptr : &*found;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the pointers the
// lookups return stay valid and must not be deleted.
const std::vector<CascadeKind> &cascadeKinds()
{
    // The type list has always offered the third kind under its own
    // spelling; the rule list shows it under the name the other texts use.
    static const std::vector<CascadeKind> kinds{
        {QStringLiteral("加新值"), QStringLiteral("加新值"), 0,
         QStringLiteral("从表字段值+(主表字段新值-主表字段原值)"), 3, QStringLiteral("从表字段原值-主表字段值")},
        {QStringLiteral("减新值"), QStringLiteral("减新值"), 1,
         QStringLiteral("从表字段值-(主表字段新值-主表字段原值)"), 4, QStringLiteral("从表字段原值+主表字段值")},
        {QStringLiteral("等于致信"), QStringLiteral("等于新值"), 2, QStringLiteral("主表字段新值-主表字段原值"), 5,
         QStringLiteral("主表字段值")},
    };
    return kinds;
}

QStringList typeChoices()
{
    QStringList choices;
    for (const CascadeKind &kind : cascadeKinds())
        choices << kind.typeChoice;
    return choices;
}

const CascadeKind *kindOfTypeChoice(const QString &typeChoice)
{
    return findKind([&](const CascadeKind &kind) { return kind.typeChoice == typeChoice; });
}

const CascadeKind *kindOfUpdateText(const QString &updateText)
{
    return findKind([&](const CascadeKind &kind) { return kind.updateText == updateText; });
}

const CascadeKind *kindOfDeleteText(const QString &deleteText)
{
    return findKind([&](const CascadeKind &kind) { return kind.deleteText == deleteText; });
}

// Looks at update codes only: 3 is a delete code, so it finds nothing here.
const CascadeKind *kindOfUpdateResult(int updateResult)
{
    return findKind([&](const CascadeKind &kind) { return kind.updateResult == updateResult; });
}

const CascadeKind *kindOfDeleteResult(int deleteResult)
{
    return findKind([&](const CascadeKind &kind) { return kind.deleteResult == deleteResult; });
}

// With detail 10 and a master going from 4 to 7 the difference is 3: code 0 gives 13, code 1 gives
// 7. A delete code gives no value.
std::optional<double> updatedDetail(int updateResult, double detail, double oldMaster, double newMaster)
{
    const double difference = newMaster - oldMaster;
    switch (updateResult) {
    case 0: return detail + difference;
    case 1: return detail - difference;
    case 2: return difference;
    default: return std::nullopt;
    }
}

// Mirrors the update codes: the kind that adds (0) subtracts on delete (3), and the reverse. With
// detail 10 and master 4, code 3 gives 6 and code 4 gives 14.
std::optional<double> deletedDetail(int deleteResult, double detail, double master)
{
    switch (deleteResult) {
    case 3: return detail - master;
    case 4: return detail + master;
    case 5: return master;
    default: return std::nullopt;
    }
}

} // namespace RelationRules
