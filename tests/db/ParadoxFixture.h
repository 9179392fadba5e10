// Paradox tables for the reader's tests, written by Debian's pxlib (an
// independent writer of the format): the fields as pxlib takes them, one
// zeroed record at a time filled through pxlib's own put functions (or with
// raw bytes where a test makes its own memo file), and pxlib's memo file
// when asked for.
#pragma once

extern "C" {
#include <paradox.h>
}

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

struct ParadoxField {
    QByteArray name; // in the table's code page
    char type;
    int size;
};

class ParadoxWriter {
public:
    ParadoxWriter(const QString &path, const std::vector<ParadoxField> &fields, int codePage,
                  const QString &memoPath = {})
        : fields(fields)
    {
        PX_boot();
        doc = PX_new();
        // pxlib keeps the descriptions and frees them with the document.
        auto *described = static_cast<pxfield_t *>(std::calloc(fields.size(), sizeof(pxfield_t)));
        int offset = 0;
        for (size_t index = 0; index < fields.size(); ++index) {
            described[index] = {strdup(fields[index].name.constData()), fields[index].type, fields[index].size, 0};
            offsets.push_back(offset);
            offset += fields[index].size;
        }
        if (PX_create_file(doc, described, int(fields.size()), QFile::encodeName(path).constData(),
                           pxfFileTypNonIndexDB)
            < 0)
            throw std::runtime_error("pxlib could not create the table");
        PX_set_value(doc, "codepage", float(codePage));
        if (!memoPath.isEmpty()) {
            blob = PX_new_blob(doc);
            if (PX_create_blob_file(blob, QFile::encodeName(memoPath).constData()) < 0)
                throw std::runtime_error("pxlib could not create the memo file");
            doc->px_blob = blob;
        }
        record.assign(size_t(offset), 0);
    }
    ~ParadoxWriter() { close(); }
    ParadoxWriter(const ParadoxWriter &) = delete;
    ParadoxWriter &operator=(const ParadoxWriter &) = delete;

    char *at(int field) { return record.data() + offsets[size_t(field)]; }
    int size(int field) const { return fields[size_t(field)].size; }
    void text(int field, const QByteArray &bytes) { PX_put_data_alpha(doc, at(field), size(field), bytesOf(QByteArray(bytes))); }
    void raw(int field, const QByteArray &bytes) { PX_put_data_bytes(doc, at(field), size(field), bytesOf(QByteArray(bytes))); }
    void memo(int field, const QByteArray &bytes)
    {
        PX_put_data_blob(doc, at(field), size(field), bytesOf(QByteArray(bytes)), int(bytes.size()));
    }
    // The record goes into the table; the next one starts empty.
    void add()
    {
        PX_put_record(doc, record.data());
        std::fill(record.begin(), record.end(), 0);
    }
    void close()
    {
        if (!doc)
            return;
        if (blob)
            PX_close_blob(blob);
        PX_close(doc);
        PX_delete(doc);
        doc = nullptr;
    }

    pxdoc_t *doc = nullptr;

private:
    // pxlib copies the bytes at once but takes them unconst: a copy of our own.
    static char *bytesOf(QByteArray &&bytes) { return bytes.data(); }

    std::vector<ParadoxField> fields;
    std::vector<int> offsets;
    std::vector<char> record;
    pxblob_t *blob = nullptr;
};
