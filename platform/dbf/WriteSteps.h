// The points between the steps of the engine's crash-tolerant writes, named
// so that a test can stop the writer at each of them.
//
// Every write of this layer goes straight to its file (positioned writes,
// nothing held back in the process), so what the files hold when the writer
// passes a point is exactly what a stop there leaves: an observer that a test
// sets sees each point as it is passed and may copy the files, or throw to
// stop the writer. Without an observer passing a point costs a test of one
// pointer.
#pragma once

#include <functional>

namespace dbf {

enum class WriteStep {
    MemoStored,      // an update's new memo data is written, its record not yet
    NewFilesWritten, // a replacement's new files are complete and synced, no marker yet
    MarkerCreated,   // the replacement's marker file exists, still empty
    MarkerWritten,   // the marker's text is written and synced, the marker not yet in place
    MarkerInPlace,   // the marker is in place: the replacement is committed
    MemoInstalled,   // the new memo file is in place, the new table file not yet
};

using WriteStepObserver = std::function<void(WriteStep)>;

// For tests: set while no write runs; an empty observer ends the observing.
void observeWriteSteps(WriteStepObserver observer);
void passWriteStep(WriteStep step);

} // namespace dbf
