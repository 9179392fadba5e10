// Opening an in-memory data set: empty rows from its field definitions.
#include "platform/db/MemoryDataSet.h"

#include "platform/db/Error.h"

namespace db {

void MemoryDataSet::createDataSet()
{
    close();
    open();
}

void MemoryDataSet::internalOpen()
{
    if (definitions.empty())
        throw Error(QStringLiteral("没有字段定义，不能创建数据集"));
    ResultSet empty;
    empty.fields = definitions;
    setResult(std::move(empty));
}

} // namespace db
