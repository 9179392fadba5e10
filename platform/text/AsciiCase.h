// Case folding of names: only the letters A-Z and a-z change, so Chinese
// characters and letters such as "Ä" or full-width "Ａ" stay exactly as typed
// (a name must never turn into a different name by folding).
#pragma once

#include <QString>

namespace text {

QString asciiLower(const QString &text);
QString asciiUpper(const QString &text);
bool equalsIgnoringAsciiCase(const QString &a, const QString &b);

} // namespace text
