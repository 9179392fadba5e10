// The number-pattern writer; see NumberPattern.h. The value is rounded as
// decimal digits (never by scaling the double), so no place is off by the
// binary fraction of the value.
#include "platform/text/NumberPattern.h"

#include "platform/text/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>

namespace text {
namespace {

// One section taken apart. Text found between placeholders is already appended in front of suffix,
// and without placeholders the whole section sits in prefix.
struct Section {
    QString prefix;
    QString suffix;
    int minimumIntegerDigits = 1;
    int decimals = 0;
    bool thousands = false;
    bool hasPlaceholders = false;
};

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#'; }

Section parseSection(const QString &pattern)
{
    Section section;
    const auto first = std::find_if(pattern.begin(), pattern.end(), isPlaceholder);
    if (first == pattern.end()) {
        section.prefix = pattern;
        return section;
    }
    section.hasPlaceholders = true;
    const int firstAt = int(first - pattern.begin());
    // The number ends at the last placeholder, so a point or comma behind it is plain suffix text:
    // "0." has no decimals and the suffix ".".
    int lastAt = firstAt;
    for (int i = firstAt; i < pattern.size(); ++i)
        if (isPlaceholder(pattern[i]))
            lastAt = i;
    section.prefix = pattern.left(firstAt);
    QString interior;
    int zeros = 0;
    bool afterPoint = false;
    // Only the first point splits the number; later points, and commas after it, are interior
    // text. "#,##0.00" gives thousands, one zero and two decimals. Behind the point "#" counts
    // like "0".
    for (int i = firstAt; i <= lastAt; ++i) {
        const QChar c = pattern[i];
        if (c == u'.' && !afterPoint)
            afterPoint = true;
        else if (c == u',' && !afterPoint)
            section.thousands = true;
        else if (isPlaceholder(c))
            afterPoint ? ++section.decimals : zeros += c == u'0';
        else
            interior += c;
    }
    section.minimumIntegerDigits = std::max(1, zeros);
    section.suffix = interior + pattern.mid(lastAt + 1);
    return section;
}

// The magnitude's digits from its highest integer place down to the
// decimals, rounded half away from zero; `integerDigits` of them lie left
// of the point.
std::string roundedDigits(double magnitude, int decimals, int &integerDigits)
{
    const SignificantDigits significant = significantDigitsOf(magnitude);
    // Below 1 the digits still start at the units place: 0.05 has exponent -2, and digitAt fills
    // the places above its first digit with 0.
    const int top = std::max(significant.exponent, 0);
    const auto digitAt = [&](int place) {
        const int index = significant.exponent - place;
        return index >= 0 && index < int(significant.digits.size()) ? significant.digits[size_t(index)] - '0' : 0;
    };
    std::string digits;
    for (int place = top; place >= -decimals; --place)
        digits += char('0' + digitAt(place));
    integerDigits = top + 1;
    // The first dropped place alone decides: 2.675 to two decimals keeps "267", and the 5 behind
    // makes it "268".
    if (digitAt(-decimals - 1) >= 5) {
        int i = int(digits.size()) - 1;
        // The carry turns trailing nines into zeros. When all are nines the number grows by a
        // place: 9.99 to one decimal goes from "99" to "00" to "100", with two integer digits.
        while (i >= 0 && digits[size_t(i)] == '9')
            digits[size_t(i--)] = '0';
        if (i >= 0) {
            ++digits[size_t(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++integerDigits;
        }
    }
    return digits;
}

QString written(double magnitude, const Section &section, bool &roundsToZero)
{
    int integerDigits = 0;
    const std::string digits = roundedDigits(magnitude, section.decimals, integerDigits);
    roundsToZero = digits.find_first_not_of('0') == std::string::npos;
    std::string integer = digits.substr(0, size_t(integerDigits));
    // For an integer part of zeros only, the search gives npos; the clamp makes erase empty the
    // string, and the padding below restores at least one zero.
    const size_t firstSignificant = std::min(integer.find_first_not_of('0'), integer.size());
    integer.erase(0, firstSignificant);
    if (int(integer.size()) < section.minimumIntegerDigits)
        integer.insert(0, size_t(section.minimumIntegerDigits) - integer.size(), '0');
    QString text;
    for (size_t i = 0; i < integer.size(); ++i) {
        // Counted from the right, padding zeros included: 5 padded to "0005" has three digits left
        // at i = 1 and becomes "0,005".
        if (section.thousands && i > 0 && (integer.size() - i) % 3 == 0)
            text += u',';
        text += QChar(integer[i]);
    }
    if (section.decimals > 0)
        text += u'.' + QString::fromLatin1(digits.substr(size_t(integerDigits)).c_str());
    return text;
}

} // namespace

QString formatNumber(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return numberText(value);
    // split gives at least one element even for an empty pattern, so sections[0] exists.
    const QStringList sections = pattern.split(u';');
    const auto sectionAt = [&](int index) {
        return index < sections.size() && !sections[index].isEmpty() ? sections[index] : sections[0];
    };
    const bool ownNegative = value < 0 && sections.size() > 1 && !sections[1].isEmpty();
    // Chosen by the value before rounding: 0.001 with "0.00;;none" takes the first section and
    // writes 0.00.
    const QString chosen = value == 0 ? sectionAt(2) : value < 0 ? sectionAt(1) : sections[0];
    const Section section = parseSection(chosen);
    if (!section.hasPlaceholders)
        return section.prefix;
    bool roundsToZero = false;
    const QString number = written(std::fabs(value), section, roundsToZero);
    // The sign goes before the prefix: -5 with "$0.00" is "-$5.00", while "0.00;(0.00)" gives
    // "(5.00)".
    const QString sign = value < 0 && !ownNegative && !roundsToZero ? QStringLiteral("-") : QString();
    return sign + section.prefix + number + section.suffix;
}

} // namespace text
