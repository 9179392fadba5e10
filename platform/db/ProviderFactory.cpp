// Provider selection by connection form; see ProviderFactory.h.
#include "platform/db/ProviderFactory.h"

#include "platform/db/Error.h"
#include "platform/db/access/AccessFile.h"
#include "platform/db/access/AccessProvider.h"
#include "platform/db/excel/ExcelProvider.h"
#include "platform/db/jet/JetProvider.h"
#include "platform/db/paradox/ParadoxProvider.h"
#include "platform/dbf/FreeTableProvider.h"

namespace db {

// Maps the connection's kind to a newly made provider, so each call yields a separate object. Only
// the Jet kind examines the data source before choosing.
std::shared_ptr<Provider> openProvider(const ConnectionString &connection)
{
    switch (connection.provider()) {
    case ProviderKind::Jet:
        // The signature is tested before the password is read: a file that has it goes to
        // AccessProvider, which receives no password.
        if (access::hasAccessSignature(connection.dataSource()))
            return std::make_shared<access::AccessProvider>(connection.dataSource());
        return std::make_shared<JetProvider>(connection.dataSource(), connection.password());
    case ProviderKind::FreeTable:
        return std::make_shared<dbf::FreeTableProvider>(connection.dataSource());
    case ProviderKind::Excel:
        return std::make_shared<excel::ExcelProvider>(connection.dataSource());
    case ProviderKind::Paradox:
        return std::make_shared<paradox::ParadoxProvider>(connection.dataSource());
    }
    // Reached only when the kind matches none of the cases, since each of them returns.
    throw Error(QStringLiteral("无法识别连接字符串中的数据库提供程序。"));
}

} // namespace db
