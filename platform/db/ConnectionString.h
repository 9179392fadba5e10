// The "key=value;..." connection texts of the program, parsed.
//
// Keys compare without regard to ASCII letter case; a value may stand between
// double or single quotes (a doubled quote inside stands for one), so
// Password="" is an empty password. A key may appear once: a text that names
// one twice is refused, so no value pasted into a text can override a key
// that comes before it. Two forms are recognised: the metadata
// store (Provider=Microsoft.Jet.OLEDB.4.0; Data Source=<file>;
// Jet OLEDB:Database Password=<key>) and the free-table folder
// (Provider=VFPOLEDB.1; Data Source=<folder>). The dBase driver's text
// (Driver={Microsoft dBASE Driver (*.dbf)}; Dbq=<folder>) names a folder of
// .dbf files too and opens as the free-table form on that folder. The Excel
// driver's text (Driver={Microsoft Excel Driver (*.xls)}; Dbq=<file>) opens
// the workbook, read-only. The Paradox driver's text (Driver={Microsoft
// Paradox Driver (*.db)}; DefaultDir=<folder>) opens the folder's Paradox
// tables, read-only. Any other
// text raises db::Error with a message that repeats neither the text nor the
// password.
#pragma once

#include <QString>
#include <map>

namespace db {

enum class ProviderKind { Jet, FreeTable, Excel, Paradox };

class ConnectionString {
public:
    static ConnectionString parse(const QString &text);
    // The value as it is written after "key=" so that parse() reads back
    // exactly the value: as it stands when that is safe, otherwise between
    // double quotes with each double quote inside doubled. Every text the
    // program builds passes its variable parts (folders, passwords) through
    // here.
    static QString quoteValue(const QString &value);

    ProviderKind provider() const { return kind; }
    const QString &dataSource() const { return source; }
    // The store's key (Jet form); empty for the free-table form.
    const QString &password() const { return key; }
    // The value of any key as written, empty when absent.
    QString value(const QString &name) const;

private:
    ProviderKind kind = ProviderKind::Jet;
    QString source;
    QString key;
    std::map<QString, QString> values; // keys folded to lower case
};

} // namespace db
