// The kind a sub-field has is the type of its column in the field table's
// file: every column type the designer meets, and those it has no kind for.
#include "store/FieldTableKinds.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

struct ColumnCase {
    const char *name;
    char type;
    bool binary;
    quint8 kind;
};

void PrintTo(const ColumnCase &c, std::ostream *out) { *out << c.name; }

class ColumnKind : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnKind, IsTheSubFieldsKind)
{
    const ColumnCase &c = GetParam();
    dbf::Column column;
    column.type = c.type;
    column.binary = c.binary;
    EXPECT_EQ(fieldtables::KindOfColumn(column), c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ColumnKind,
    ::testing::Values(ColumnCase{"Character", 'C', false, 0}, ColumnCase{"BinaryCharacter", 'C', true, fieldtables::noKind},
                      ColumnCase{"Integer", 'I', false, 5}, ColumnCase{"Logical", 'L', false, 6},
                      ColumnCase{"Numeric", 'N', false, 8}, ColumnCase{"Float", 'F', false, 8},
                      ColumnCase{"Currency", 'Y', false, 8}, ColumnCase{"Double", 'B', false, 8},
                      ColumnCase{"Date", 'D', false, 1}, ColumnCase{"DateTime", 'T', false, fieldtables::noKind},
                      ColumnCase{"Memo", 'M', false, 7}, ColumnCase{"BinaryMemo", 'M', true, fieldtables::noKind},
                      ColumnCase{"Picture", 'G', true, 4}),
    casenames::CaseName());

} // namespace
