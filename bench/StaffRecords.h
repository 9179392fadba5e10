// The staff records the report benchmarks print: 10,000 rows of 部门,
// 姓名, 金额 and 数量, the departments numbered so that `groups` of them
// follow each other in order.
#pragma once

#include "platform/db/MemoryDataSet.h"

#include <memory>

constexpr int staffRecordCount = 10000;

inline std::unique_ptr<db::MemoryDataSet> staffRecords(int groups)
{
    auto data = std::make_unique<db::MemoryDataSet>(std::vector<db::FieldDef>{
        {QStringLiteral("部门"), db::FieldKind::String, 10},
        {QStringLiteral("姓名"), db::FieldKind::String, 10},
        {QStringLiteral("金额"), db::FieldKind::Float},
        {QStringLiteral("数量"), db::FieldKind::Integer}});
    data->createDataSet();
    for (int i = 0; i < staffRecordCount; ++i) {
        data->append();
        data->field(0).setValue(QStringLiteral("部门%1").arg(i * groups / staffRecordCount, 4, 10, QChar(u'0')));
        data->field(1).setValue(QStringLiteral("员工%1").arg(i));
        data->field(2).setValue(i * 1.25);
        data->field(3).setValue(qint64(i % 17));
        data->post();
    }
    return data;
}
