// The variables the report engine, the report designer and the property
// inspector share, one of each for the whole program (main thread only).
//
// They own nothing. The two references clear themselves when the report
// component or sheet they name dies, so nobody ever reads a dangling one; a
// later report component or global sheet simply replaces the earlier.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

class TRCReport;
class TRCReportControl;

namespace db {
class DataSet;
}

namespace RCVar {

// The report component created last; a new sheet takes it as its report.
extern QPointer<TRCReport> ActiveReport;
// The global sheet: the one whose owner's data sets report files name.
extern QPointer<TRCReportControl> ActiveReportControl;

// The sheet's master and detail data set while one of the designer's
// content commands runs, for its dialogs; null otherwise and for one the
// sheet lacks (a data set cannot tell when it dies, so none is kept).
extern db::DataSet *MasterDataSet;
extern db::DataSet *DetailDataSet;
// Component names of the data sets the designer's insert-field dialog lists,
// and the field text it is about to put into a cell.
extern QString MasterDataSetName;
extern QString DetailDataSetName;
extern QString InsertFieldText;

// The papers of the printer a sheet last loaded: codes, and sizes in portrait
// in tenths of a millimetre, at the same positions as the paper name list.
constexpr int PaperTableSize = 256;
extern std::array<std::uint16_t, PaperTableSize> PaperCodes;
extern std::array<QPoint, PaperTableSize> PaperSizes;

// Editing operations take undo snapshots only while this is true.
extern bool UndoRecording;

// Recording off for a scope, then back to what it was, so a pause inside
// another (a band created during a replay) never switches it on early.
class UndoRecordingPaused {
public:
    UndoRecordingPaused() : was(UndoRecording) { UndoRecording = false; }
    ~UndoRecordingPaused() { UndoRecording = was; }
    UndoRecordingPaused(const UndoRecordingPaused &) = delete;
    UndoRecordingPaused &operator=(const UndoRecordingPaused &) = delete;

private:
    const bool was;
};

} // namespace RCVar
