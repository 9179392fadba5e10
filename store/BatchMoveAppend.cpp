// The batch copier's append into an existing table: each row is appended
// to the open destination and posted, so the store's own resolver writes
// it; counter fields are left for the store to fill.
#include "store/BatchMoveSink.h"

#include "platform/db/DataSet.h"

namespace {

class AppendSink final : public BatchMoveSink {
public:
    explicit AppendSink(db::DataSet &destination) : destination(destination) {}

    void add(const std::vector<db::Value> &row) override
    {
        destination.append();
        for (size_t i = 0; i < row.size(); ++i) {
            db::Field &field = destination.field(int(i));
            if (field.kind() != db::FieldKind::AutoInc)
                field.setValue(row[i]);
        }
        destination.post();
    }

    void finish() override {}

private:
    db::DataSet &destination;
};

} // namespace

std::unique_ptr<BatchMoveSink> appendingTo(db::DataSet &destination)
{
    return std::make_unique<AppendSink>(destination);
}
