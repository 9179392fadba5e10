// Wildcard matching by code points with one backtracking point: when the
// text stops matching after a "%", the match resumes one character further
// along from where that "%" began. At worst value length x pattern length.
#include "platform/dbf/FoxLike.h"

#include <QList>

namespace dbf {

bool foxLikeMatches(const QString &value, const QString &pattern)
{
    const auto text = value.toUcs4();
    const auto wild = pattern.toUcs4();
    qsizetype t = 0;
    qsizetype w = 0;
    bool afterPercent = false;
    qsizetype patternResume = 0; // pattern position after the last "%"
    qsizetype textResume = 0;    // text position that "%" last stopped at
    while (t < text.size()) {
        if (w < wild.size() && wild[w] == U'%') {
            afterPercent = true;
            patternResume = ++w;
            textResume = t;
        } else if (w < wild.size() && (wild[w] == U'_' || wild[w] == text[t])) {
            ++w;
            ++t;
        } else if (afterPercent) {
            w = patternResume;
            t = ++textResume;
        } else {
            return false;
        }
    }
    while (w < wild.size() && wild[w] == U'%')
        ++w;
    return w == wild.size();
}

} // namespace dbf
