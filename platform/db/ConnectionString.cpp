// Parsing of connection texts; the accepted forms are in ConnectionString.h.
#include "platform/db/ConnectionString.h"

#include "platform/db/Error.h"
#include "platform/text/AsciiCase.h"

namespace db {
namespace {

// Splits a connection text into a map of lower-case keys and their values, then picks the provider
// kind and the key that holds the data source. parse walks the text with one position that
// readValue moves on, so the two must agree on where a value ends. The names here are compared
// with text folded by asciiLower and therefore have to be lower case themselves. quoteValue is the
// counterpart for writing a value that parse reads back unchanged.
const QString jetProvider = QStringLiteral("microsoft.jet.oledb.4.0");
const QString freeTableProvider = QStringLiteral("vfpoledb.1");
const QString freeTableProviderShort = QStringLiteral("vfpoledb");
const QString dbaseDriver = QStringLiteral("{microsoft dbase driver (*.dbf)}");
const QString excelDriver = QStringLiteral("{microsoft excel driver (*.xls)}");
const QString paradoxDriver = QStringLiteral("{microsoft paradox driver (*.db)}");

// Declared noreturn, which lets readValue end in this call without returning a value.
[[noreturn]] void malformed()
{
    throw Error(QStringLiteral("连接字符串格式不正确。"));
}

// Reads one value starting at `position` (after "=" and any blanks) up to the
// ";" that ends it, unquoting a quoted value.
QString readValue(const QString &text, qsizetype &position)
{
    const QChar first = position < text.size() ? text[position] : QChar();
    if (first != u'"' && first != u'\'') {
        const qsizetype end = text.indexOf(u';', position);
        // position is left on the semicolon or at the end of the text, not past it; parse takes
        // the step over it.
        const qsizetype stop = end < 0 ? text.size() : end;
        const QString value = text.mid(position, stop - position).trimmed();
        position = stop;
        return value;
    }
    QString value;
    for (++position; position < text.size(); ++position) {
        if (text[position] != first) {
            value += text[position];
            continue;
        }
        // A pair of quotes stands for one: "a""b" yields a"b, and the extra step skips the second
        // of the pair.
        if (position + 1 < text.size() && text[position + 1] == first) {
            value += first;
            ++position;
            continue;
        }
        ++position; // past the closing quote; only blanks may follow
        while (position < text.size() && text[position].isSpace())
            ++position;
        if (position < text.size() && text[position] != u';')
            malformed();
        return value;
    }
    malformed(); // the quote is never closed
}

} // namespace

ConnectionString ConnectionString::parse(const QString &text)
{
    ConnectionString result;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype equals = text.indexOf(u'=', position);
        const qsizetype semicolon = text.indexOf(u';', position);
        // The next semicolon comes before the next equals sign, so this part has no value: ;;a=1
        // is accepted, b;a=1 is not.
        if (semicolon >= 0 && (equals < 0 || semicolon < equals)) {
            // An empty part between two ";" is allowed; a key without "=" is not.
            if (!text.mid(position, semicolon - position).trimmed().isEmpty())
                malformed();
            position = semicolon + 1;
            continue;
        }
        if (equals < 0) {
            if (!text.mid(position).trimmed().isEmpty())
                malformed();
            break;
        }
        // Runs of blanks inside a key shrink to one, so Data Source written with two blanks
        // between the words is still found.
        const QString written = text.mid(position, equals - position).simplified();
        const QString name = text::asciiLower(written);
        if (name.isEmpty())
            malformed();
        position = equals + 1;
        // Blanks are skipped here so that readValue sees an opening quote as the first character.
        while (position < text.size() && text[position].isSpace())
            ++position;
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed.
        if (!result.values.emplace(name, readValue(text, position)).second)
            throw Error(QStringLiteral("连接字符串中的“%1”出现了不止一次。").arg(written));
        ++position; // past the ";" (or the end)
    }

    // Driver counts when Provider is absent or empty; an unknown Provider is refused even beside a
    // known Driver.
    const QString provider = text::asciiLower(result.value(QStringLiteral("provider")));
    QString sourceKey = QStringLiteral("data source");
    if (provider == jetProvider) {
        result.kind = ProviderKind::Jet;
        if (!result.value(QStringLiteral("extended properties")).isEmpty())
            throw Error(QStringLiteral("不支持的数据库格式。"));
        result.key = result.value(QStringLiteral("jet oledb:database password"));
    } else if (provider == freeTableProvider || provider == freeTableProviderShort) {
        result.kind = ProviderKind::FreeTable;
    } else if (provider.isEmpty() && text::asciiLower(result.value(QStringLiteral("driver"))) == dbaseDriver) {
        result.kind = ProviderKind::FreeTable;
        sourceKey = QStringLiteral("dbq");
    } else if (provider.isEmpty() && text::asciiLower(result.value(QStringLiteral("driver"))) == excelDriver) {
        result.kind = ProviderKind::Excel;
        sourceKey = QStringLiteral("dbq");
    } else if (provider.isEmpty() && text::asciiLower(result.value(QStringLiteral("driver"))) == paradoxDriver) {
        result.kind = ProviderKind::Paradox;
        sourceKey = QStringLiteral("defaultdir");
    } else {
        throw Error(QStringLiteral("不支持的数据库提供程序。"));
    }
    result.source = result.value(sourceKey);
    if (result.source.isEmpty())
        throw Error(QStringLiteral("连接字符串中没有数据源。"));
    return result;
}

QString ConnectionString::quoteValue(const QString &value)
{
    // Unquoted, a value ends at the first ";", loses its outer blanks and
    // must not begin with a quote.
    const bool plain = !value.contains(u';') && !value.contains(u'"') && !value.contains(u'\'')
        && value == value.trimmed();
    // An empty value is plain too, and parse reads it back as empty. The value a;b becomes "a;b",
    // and x"y becomes "x""y".
    if (plain)
        return value;
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString ConnectionString::value(const QString &name) const
{
    const auto found = values.find(text::asciiLower(name));
    return found == values.end() ? QString() : found->second;
}

} // namespace db
