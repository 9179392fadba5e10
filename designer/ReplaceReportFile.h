// The question asked before a report saved into the system's folder takes
// the place of a file already there: the quick report, the summary report
// and the user's own report all ask it alike, with 提示信息, 是 and 否.
#pragma once

#include <QString>

namespace designer {

inline const QString replaceReportFileQuestion = QStringLiteral("报表文件已经存在，要覆盖该文件吗？");

// True when no file is at `path` or the user answers 是 to replacing it.
bool mayReplaceReportFile(const QString &path);

} // namespace designer
