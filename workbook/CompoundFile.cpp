// The container of a workbook file, through libgsf's compound-file output.
// The container is assembled in memory and then saved through QSaveFile,
// which gives the temporary file and the rename.
//
// GLib's headers come first: Qt's keyword macros ("signals") would clash
// with names in them.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "workbook/CompoundFile.h"

#include "platform/db/Error.h"

#include <QSaveFile>

#include <memory>
#include <mutex>

namespace workbook {

namespace {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPointer = std::unique_ptr<T, GObjectRelease>;

db::Error failure(const QString &fileName, const QString &reason)
{
    return db::Error(QStringLiteral("无法写入文件“%1”：%2").arg(fileName, reason));
}

QByteArray container(const QString &fileName, const QByteArray &workbookStream)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });

    GObjectPointer<GsfOutput> memory(gsf_output_memory_new());
    GObjectPointer<GsfOutfile> storage(gsf_outfile_msole_new(memory.get()));
    GObjectPointer<GsfOutput> stream(gsf_outfile_new_child(storage.get(), "Workbook", FALSE));
    if (!storage || !stream)
        throw failure(fileName, QStringLiteral("无法创建复合文档"));
    const bool written =
        gsf_output_write(stream.get(), size_t(workbookStream.size()),
                         reinterpret_cast<const guint8 *>(workbookStream.constData()))
        && gsf_output_close(stream.get()) && gsf_output_close(GSF_OUTPUT(storage.get()))
        // Closing the storage closes the memory it wrote to.
        && (gsf_output_is_closed(memory.get()) || gsf_output_close(memory.get()));
    if (!written)
        throw failure(fileName, QStringLiteral("复合文档写入失败"));
    const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    return QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(gsf_output_size(memory.get())));
}

} // namespace

void WriteCompoundFile(const QString &fileName, const QByteArray &workbookStream)
{
    const QByteArray bytes = container(fileName, workbookStream);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(fileName, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw failure(fileName, file.errorString());
}

} // namespace workbook
