// Provider selection by connection form; see ProviderFactory.h.
#include "platform/db/ProviderFactory.h"

#include "platform/db/Error.h"
#include "platform/db/jet/JetProvider.h"

namespace db {

std::shared_ptr<Provider> openProvider(const ConnectionString &connection)
{
    switch (connection.provider()) {
    case ProviderKind::Jet:
        return std::make_shared<JetProvider>(connection.dataSource(), connection.password());
    case ProviderKind::FreeTable:
        break;
    }
    throw Error(QStringLiteral("free tables are not available"));
}

} // namespace db
