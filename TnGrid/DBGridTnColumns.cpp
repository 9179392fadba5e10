// The column collection of a data grid.
#include "TnGrid/DBGridTnColumns.h"

#include "TnGrid/DBGridTn.h"

#include "platform/db/DataSet.h"

#include <algorithm>

TDBGridTnColumns::~TDBGridTnColumns() = default;

TColumnTn &TDBGridTnColumns::Add()
{
    grid->BeginLayout();
    items.push_back(std::make_unique<TColumnTn>(*this, true));
    TColumnTn &column = *items.back();
    grid->EndLayout();
    return column;
}

TColumnTn &TDBGridTnColumns::AddDefault()
{
    items.push_back(std::make_unique<TColumnTn>(*this, false));
    return *items.back();
}

void TDBGridTnColumns::Delete(int index)
{
    grid->BeginLayout();
    items.erase(items.begin() + index);
    grid->EndLayout();
}

void TDBGridTnColumns::Clear()
{
    grid->BeginLayout();
    items.clear();
    grid->EndLayout();
}

int TDBGridTnColumns::IndexOf(const TColumnTn &column) const
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == &column)
            return static_cast<int>(i);
    }
    return -1;
}

void TDBGridTnColumns::Move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count())
        return;
    grid->BeginLayout();
    std::unique_ptr<TColumnTn> column = std::move(items[static_cast<size_t>(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(column));
    grid->EndLayout();
}

TDBGridTnColumns::State TDBGridTnColumns::GetState() const
{
    return !items.empty() && items.front()->IsStored() ? State::Customized : State::Default;
}

void TDBGridTnColumns::SetState(State state)
{
    if (state == GetState())
        return;
    grid->BeginLayout();
    items.clear();
    if (state == State::Customized) {
        if (const db::DataSet *data = grid->DataSet()) {
            for (int i = 0; i < data->fieldCount(); ++i) {
                items.push_back(std::make_unique<TColumnTn>(*this, true));
                items.back()->SetFieldName(data->field(i).name());
            }
        }
    }
    grid->EndLayout();
}

void TDBGridTnColumns::Update(TColumnTn *column)
{
    if (column) {
        grid->InvalidateColumn(*column);
        grid->ApplyColumnWidth(*column);
    } else {
        grid->LayoutChanged();
    }
}

void TDBGridTnColumns::RemoveDefaults()
{
    std::erase_if(items, [](const std::unique_ptr<TColumnTn> &column) { return !column->IsStored(); });
}

void TDBGridTnColumns::Reorder(std::vector<TColumnTn *> order)
{
    std::vector<std::unique_ptr<TColumnTn>> kept;
    kept.reserve(order.size());
    for (TColumnTn *wanted : order) {
        auto found = std::find_if(items.begin(), items.end(),
                                  [wanted](const std::unique_ptr<TColumnTn> &item) { return item.get() == wanted; });
        if (found != items.end())
            kept.push_back(std::move(*found));
    }
    items = std::move(kept);
}
