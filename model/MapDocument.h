// The map document: the open map with its edit steps. Opening, saving and closing go through
// it; every change is one named step that records what it touched, before and after, so
// that it can be undone, redone and appended to the recovery journal. The modified state
// of each part is "the map is not in the state that part was last read or written in".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/MapFile.h"
#include "model/MapNotices.h"
#include "model/Workspace.h"

namespace travik {
struct JournalContents;
struct ReplayResult;
}  // namespace travik

namespace travik {

// Recording a step. A command opens one with BeginStep, touches every item just before it
// changes it (its state then is what undo restores), changes the lists as it always did
// and ends with CommitStep. Additions, removals and reordering need no touch: the step
// compares the lists with how they stood at its start. Removals made through the model's
// functions while a step is open park the item in the step instead of destroying it.
// Steps opened inside an open step are part of it. Touching with no step open records
// nothing (it still tells the find's index), so the model's edits can touch unconditionally.
void BeginStep(MapState& map, std::string name);
void TouchObject(MapState& map, TObj& obj);
void TouchName(MapState& map, TNazv& name);
void TouchNode(MapState& map, TUzel& node);
// Takes an item removed from its list while a step is open; destroys it otherwise.
void ParkRemoved(MapState& map, std::unique_ptr<TObj> obj);
void ParkRemoved(MapState& map, std::unique_ptr<TNazv> name);
void ParkRemoved(MapState& map, std::unique_ptr<TUzel> node);
// Ends the outermost step: it joins the history (and the journal) when it changed
// anything. True when a step was made.
bool CommitStep(MapState& map);
bool StepOpen(const MapState& map);

// A step for the span of a scope: begun when made, committed when it goes.
class EditStepScope {
public:
    EditStepScope(MapState& map, std::string name) : map_(map) { BeginStep(map_, std::move(name)); }
    ~EditStepScope() { CommitStep(map_); }
    EditStepScope(const EditStepScope&) = delete;
    EditStepScope& operator=(const EditStepScope&) = delete;

private:
    MapState& map_;
};

class MapDocument {
public:
    explicit MapDocument(MapState& map) : map_(map), h_(map.History) {}

    // Reads the map file (when it exists) and the names file beside `mapPath` into an
    // emptied map and forgets every step; the nodes start empty. MapFileName becomes
    // `mapPath` and NamesFileName its ".nzm". The texts of the errors met, in order (a bad
    // record keeps what was read before it). Temporaries a killed save of any of the map's
    // files left beside it are removed.
    std::vector<std::string> Open(const std::string& mapPath, const MapReadHooks& hooks = {});
    // Empties the map, forgets the steps and removes the journal: the changes are given up.
    void Close();
    // Writes one part and marks it saved; a failed write throws TravikError and leaves the
    // part modified. Saving keeps every step.
    void SaveObjects(const std::string& path, const std::function<void(int)>& progress = {});
    void SaveNames(const std::string& path);
    void SaveNodes(const std::string& path);
    // The parts are taken as saved in the present state without writing them.
    void MarkSaved(unsigned parts);
    // The parts were written by someone else (the editor saves names and nodes itself): they
    // are saved, and a running journal starts afresh.
    void FilesWritten(unsigned parts);

    bool Modified() const { return ModifiedParts() != 0; }
    bool PartModified(MapPart part) const;
    unsigned ModifiedParts() const;

    bool CanUndo() const { return !h_.Done.empty() && h_.Recording.Depth == 0; }
    bool CanRedo() const { return !h_.Undone.empty() && h_.Recording.Depth == 0; }
    // The name of the step undo or redo would take; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;
    // Undo and redo clear the current object, characteristic, name, node, PointList and
    // GroupList: what they pointed at may have changed. False when there was nothing to do.
    bool Undo();
    bool Redo();
    // Forgets every step; the present state becomes the saved one of no part.
    void ForgetSteps();

    // Names the state the map is in: it changes with every step, undo and redo.
    std::uint64_t StateId() const { return State(); }

    size_t StepCount() const { return h_.Done.size(); }
    size_t RedoCount() const { return h_.Undone.size(); }
    size_t MemoryBytes() const { return h_.Bytes; }
    void SetMemoryLimit(size_t bytes, size_t minSteps);

    // The recovery journal: once started, each step is appended as it is made. Starting
    // writes a fresh journal at `path` naming the map's files as they are on disk now, with
    // the parts that differ from their files written whole. A map that has no files of its
    // own yet is journaled under `mapFileName`, the name it is given meanwhile (the map's
    // own name when empty). Throws TravikError when the file cannot be made.
    void StartJournal(const std::string& path, const std::string& mapFileName = {});
    // Replays `journal` (read from `path`) onto the map just opened and starts the journal
    // at `path` afresh with what it gave; a process killed on the way leaves the old
    // journal. A journal that cannot be started is said by JournalError; so is a replay cut
    // short by the memory left, which keeps the old journal as it was.
    ReplayResult Recover(const std::string& path, const JournalContents& journal);
    void StopJournal(bool remove);
    bool Journaling() const;
    std::string JournalPath() const;
    // Why the journal stopped taking steps (a write failed); empty while it works.
    const std::string& JournalError() const { return h_.JournalError; }

    MapState& Map() { return map_; }

    // Notices (model/MapNotices.h): `listener` is told of every change, opening, closing
    // and change of the modified state from now on, after the find index and the journal,
    // until it unsubscribes. A listener subscribes once.
    void Subscribe(MapListener& listener);
    void Unsubscribe(MapListener& listener);

private:
    friend bool CommitStep(MapState& map);
    void Apply(EditStep& step, bool forward);
    void Push(EditStep step);
    void StopJournalFor(const std::string& error);
    ReplayResult RecoverHeld(const std::string& path, const JournalContents& journal);
    // ForgetSteps without telling: the callers tell once they are done.
    void Forget();
    // Tells the followers and the subscribers.
    void TellStep(const EditStep& step, MapChangeCause cause);
    void TellChange(const MapChange& change);
    void TellFollowers(const MapChange& change);
    void TellOpened();
    void TellClosed();
    // Tells the modified state when it differs from what was told last.
    void TellModified();
    std::uint64_t State() const;

    MapState& map_;
    EditHistory& h_;
};

}  // namespace travik
