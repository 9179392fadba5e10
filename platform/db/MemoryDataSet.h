// The client data set: a data set whose rows live only in memory, made
// from a list of field definitions. Registries and the lists of dialogs keep
// their rows here; nothing is ever written to a store (there is no Resolver,
// so posts and deletes only change the rows in memory).
#pragma once

#include "platform/db/DataSet.h"

#include <vector>

namespace db {

class MemoryDataSet : public DataSet {
public:
    MemoryDataSet() = default;
    explicit MemoryDataSet(std::vector<FieldDef> definitions) : definitions(std::move(definitions)) {}

    const std::vector<FieldDef> &fieldDefs() const { return definitions; }
    // Takes effect at the next createDataSet() or open().
    void setFieldDefs(std::vector<FieldDef> defs) { definitions = std::move(defs); }
    void addFieldDef(const FieldDef &def) { definitions.push_back(def); }

    // Closes the data set and opens it again empty, with fields made from the
    // definitions; db::Error when there are none.
    void createDataSet();

protected:
    void internalOpen() override;

private:
    std::vector<FieldDef> definitions;
};

} // namespace db
