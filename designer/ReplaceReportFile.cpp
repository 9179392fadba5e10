// Asks before a report file is replaced; see ReplaceReportFile.h.
#include "designer/ReplaceReportFile.h"

#include "platform/ui/MessageBox.h"

#include <QFileInfo>

namespace designer {

bool mayReplaceReportFile(const QString &path)
{
    return !QFileInfo::exists(path) || ui::showMessage(replaceReportFileQuestion, QStringLiteral("提示信息"),
                                                       ui::Icon::Question,
                                                       ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
}

} // namespace designer
