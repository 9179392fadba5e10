// Connection strings of the metadata stores and of the free-table folders.
// The texts are fixed: tests and stored history copies rely on them.
#include "store/TIM.h"

QString TIM::BuildJetConnectionString(const QString &folder, const QString &fileName,
                                      const QString &password) const
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=") + folder
        + QLatin1Char('/') + fileName + QStringLiteral(";Mode=Share Deny None;Jet OLEDB:Database Password=")
        + password + QStringLiteral(";Jet OLEDB:SFP=False");
}

QString TIM::BuildVfpConnectionString(const QString &folder) const
{
    return QStringLiteral("Provider=VFPOLEDB.1;Data Source=") + folder
        + QStringLiteral(";Password=\"\";Collating Sequence=MACHINE");
}
