// The batch copier's text destination: one line per row, the values in the
// program's text form joined by the separator, GBK-encoded, each line ended
// by CR LF as the program's users' other tools expect.
//
// A value that holds the separator, a double quote or a line break is put
// between double quotes with its inner quotes doubled, so every line reads
// back into the values it was made of; other values stand as they are.
// A new file is written under a temporary name and replaces the file of
// its name only when it is complete; with batAppend the lines are added to
// the end of the file. Cancel in the separator window writes nothing.
#include "store/ADOBatchMove.h"

#include "platform/db/Error.h"
#include "platform/db/FieldValue.h"
#include "platform/text/Gbk.h"
#include "platform/ui/ModalDialog.h"
#include "store/BatchMoveSink.h"
#include "store/TextFormat.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr qsizetype bytesPerWrite = 1 << 20;

class TextSink final : public BatchMoveSink {
public:
    TextSink(const QString &fileName, char separator, bool append) : separator(QChar::fromLatin1(separator))
    {
        if (append)
            file = std::make_unique<QFile>(fileName);
        else
            file = std::make_unique<QSaveFile>(fileName);
        if (!file->open(append ? QIODevice::Append : QIODevice::WriteOnly))
            throw db::Error(QStringLiteral("不能写文件“%1”：%2").arg(fileName, file->errorString()));
    }

    void add(const std::vector<db::Value> &row) override
    {
        line.clear();
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += separator;
            appendValue(db::valueText(row[i]));
        }
        line += QStringLiteral("\r\n");
        pending += text::toGbk(line);
        if (pending.size() >= bytesPerWrite)
            write();
    }

    void finish() override
    {
        write();
        // A new file takes its name only now; an appended one is closed.
        if (auto *whole = qobject_cast<QSaveFile *>(file.get())) {
            if (!whole->commit())
                fail();
        } else {
            file->close();
        }
    }

private:
    void appendValue(const QString &value)
    {
        const bool quoted = std::any_of(value.begin(), value.end(), [&](QChar c) {
            return c == separator || c == u'"' || c == u'\n' || c == u'\r';
        });
        if (!quoted) {
            line += value;
            return;
        }
        line += u'"';
        for (const QChar c : value) {
            if (c == u'"')
                line += u'"';
            line += c;
        }
        line += u'"';
    }

    void write()
    {
        if (!pending.isEmpty() && file->write(pending) != pending.size())
            fail();
        pending.clear();
    }

    [[noreturn]] void fail() const
    {
        throw db::Error(QStringLiteral("不能写文件“%1”：%2").arg(file->fileName(), file->errorString()));
    }

    QChar separator;
    std::unique_ptr<QFileDevice> file;
    QString line;
    QByteArray pending;
};

} // namespace

bool TADOBatchMove::ExportToText()
{
    const std::vector<CopyColumn> columns = CopyColumns();
    TFrmTextFormat form;
    if (ui::execModal(form) != QDialog::Accepted)
        return false;
    TextSink sink(FileName, form.separator(), Mode == batAppend);
    CopyRows(columns, sink);
    return true;
}
