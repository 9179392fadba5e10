// The column commands' scene: a table with one field of every kind and two
// rows in a system opened in the real main window (TableScene.h), with ways
// to pick a cell, run a command as its menu item does and read what the
// commands leave in the grid, the metadata and the log.
#pragma once

#include "tests/shell/TableScene.h"

#include "platform/db/Connection.h"
#include "platform/ui/CommandDispatcher.h"
#include "store/Unit_Initialize.h"

#include <QBuffer>
#include <QImage>

#include <stdexcept>

class ColumnsScene : public TableScene {
public:
    static inline const QString people = QStringLiteral("人员");

    ColumnsScene()
    {
        table = system.createTable(people, SystemFixture::fieldsOfEveryKind());
        system.appendRow(people, {{QStringLiteral("姓名"), QStringLiteral("张三")}, {QStringLiteral("年龄"), 30}});
        system.appendRow(people, {{QStringLiteral("姓名"), QStringLiteral("李四")}, {QStringLiteral("年龄"), 40}});
    }

    // The system open, the table shown.
    void show()
    {
        open();
        selectTable(people);
    }

    TDBGridPro &grid() { return *window().Main_DBGrid; }

    // The place of the field's column in the grid's column list.
    int column(const QString &fieldName)
    {
        for (int i = 0; i < grid().Columns().Count(); ++i)
            if (grid().Columns()[i].FieldName() == fieldName)
                return i;
        throw std::runtime_error("no such column");
    }
    // The field's cell in the row of that name becomes the current cell.
    db::Field &selectCell(const QString &name, const QString &fieldName)
    {
        db::DataSet &rows = *grid().DataSet();
        if (!rows.locate(QStringLiteral("姓名"), name))
            throw std::runtime_error("no such row");
        grid().SetSelectedIndex(column(fieldName));
        return *grid().SelectedField();
    }

    // Runs a handler as its menu item does, so that a command that fails
    // ends in its box, not in the test.
    void run(void (TForm_Tablinum::*handler)())
    {
        ui::runCommand([&] { (window().*handler)(); });
    }

    int fieldNumber(const QString &name) const { return TableScene::fieldNumber(table, name); }
    // The field's stored title and display width.
    std::pair<QString, int> storedTitle(const QString &name) const
    {
        const auto row = system.connection()
                             .query(QStringLiteral("select [FieldTitle], [DisplayWidth] from [TableField] where "
                                                   "[FieldNumber] = ?"),
                                    {fieldNumber(name)})
                             .rows.at(0);
        return {row.at(0).toString(), row.at(1).toInt()};
    }
    static int logRows()
    {
        return db::Connection(Unit_Initialize::SysConnStr)
            .query(QStringLiteral("select count(*) from SysLog"))
            .rows.at(0)
            .at(0)
            .toInt();
    }

    // A picture file of the size in the format Qt writes ("JPG", "BMP").
    static QByteArray pictureBytes(QSize size, const char *format)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(30, 140, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, format))
            throw std::runtime_error("the picture was not written");
        return bytes;
    }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = system.programFolder() + u'/' + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("the file was not written");
        return path;
    }

    int table = 0;
};
