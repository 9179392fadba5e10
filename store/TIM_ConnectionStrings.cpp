// Connection strings of the metadata stores and of the free-table folders.
// The texts are fixed: tests and stored history copies rely on them. Folders
// and passwords go in through the one quoting rule of the parser, so a
// folder that holds ";" or a quote still names that folder and nothing
// else; ordinary values stand as they are.
#include "store/TIM.h"

#include "platform/db/ConnectionString.h"

QString TIM::BuildJetConnectionString(const QString &folder, const QString &fileName,
                                      const QString &password) const
{
    using db::ConnectionString;
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=")
        + ConnectionString::quoteValue(folder + QLatin1Char('/') + fileName)
        + QStringLiteral(";Mode=Share Deny None;Jet OLEDB:Database Password=")
        + ConnectionString::quoteValue(password) + QStringLiteral(";Jet OLEDB:SFP=False");
}

QString TIM::BuildVfpConnectionString(const QString &folder) const
{
    return QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + db::ConnectionString::quoteValue(folder)
        + QStringLiteral(";Password=\"\";Collating Sequence=MACHINE");
}
