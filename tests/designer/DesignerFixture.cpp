// The designer tests' starting point.
#include "DesignerFixture.h"

#include "platform/text/Gbk.h"
#include "report/RCVar.h"

#include <QFile>

namespace designertest {

// Builds the state that the designer tests share and gives them helpers to select cells, write a
// report file and read the recent-file list back. The folder for that list is set before the
// designer is created, and the designer's sheet is then given the form's query.
DesignerTest::DesignerTest()
{
    TForm_LReportDesign::OldiesFolder = folder.path();
    designer = std::make_unique<TForm_LReportDesign>();
    designer->RCReportControl1->SetMasterDataSet(form.query.get());
}

// The path is static and outlives the fixture, while the folder itself is deleted with it.
DesignerTest::~DesignerTest() { TForm_LReportDesign::OldiesFolder.clear(); }

void DesignerTest::select(int row, std::initializer_list<int> columns)
{
    TRCReportControl &sheet = *designer->RCReportControl1;
    sheet.ClearSelection();
    // A failed assertion leaves only this function, not the test that called it.
    for (const int column : columns)
        ASSERT_TRUE(sheet.SelectCellAt(row, column));
}

QString DesignerTest::writeSampleReport(const QString &name)
{
    TRCReportControl sheet(&form);
    sheet.SetMasterDataSet(form.query.get());
    sheet.SetDefaultColumns(2);
    sheet.AddPageHeader(1);
    sheet.AddDetailGrid(1);
    sheet.GetCell(1, 0)->SetText(QStringLiteral("#姓名#"));
    sheet.GetCell(1, 1)->SetText(QStringLiteral("#金额#"));
    sheet.AddReportTail(1);
    sheet.UpdateLayout();
    const QString path = folder.filePath(name);
    sheet.SaveToFile(path);
    // Every new sheet takes the global place; the form's keeps it.
    RCVar::ActiveReportControl = global;
    return path;
}

QString DesignerTest::oldie(const QString &key) const
{
    QFile file(TForm_LReportDesign::oldiesPath());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    bool inSection = false;
    for (const QString &line : text::fromGbk(file.readAll()).split(QStringLiteral("\r\n"))) {
        // Lines count only between the [Oldies] heading and the next one. The key is compared
        // whole, so 1 doesn't match a line for 10, and the value runs to the end of the line even
        // if it holds another equals sign.
        if (line.startsWith(QLatin1Char('[')))
            inSection = line == QStringLiteral("[Oldies]");
        else if (inSection && line.section(QLatin1Char('='), 0, 0) == key)
            return line.section(QLatin1Char('='), 1);
    }
    return QStringLiteral("<no key>");
}

} // namespace designertest
