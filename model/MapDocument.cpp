// Edit steps: recording, undo and redo, the modified state, and the document's files.
#include "model/MapDocument.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <unordered_set>

#include "model/EditJournal.h"
#include "model/NamesFile.h"
#include "model/NodeFile.h"
#include "model/ObjectIndex.h"
#include "model/Objects.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

// The history owns its journal through a unique_ptr, and destroying that needs the complete
// EditJournal, which is included here.
EditHistory::EditHistory() = default;
EditHistory::~EditHistory() = default;
EditHistory::EditHistory(EditHistory&&) noexcept = default;
EditHistory& EditHistory::operator=(EditHistory&&) noexcept = default;

namespace {

// An estimate of what an item costs the history: the struct and the used length of its vectors and
// strings, not their capacity. Push weighs the sum against MemoryLimit, so a new member that can
// grow has to be counted here too.
size_t ItemBytes(const TObj& o) {
    size_t n = sizeof(TObj) + o.Vertices.size() * sizeof(TXY) + o.Text.size() + o.ExtraText.size();
    for (const TChars& c : o.Chars) n += sizeof(TChars) + c.CharText.size() + c.FontName.size();
    return n;
}
size_t ItemBytes(const TNazv& n) {
    return sizeof(TNazv) + n.Points.size() * sizeof(TXY) + n.OldName.size() + n.NewName.size() +
           n.FontName.size();
}
size_t ItemBytes(const TUzel& u) { return sizeof(TUzel) + u.Links.size() * sizeof(std::int32_t); }

// Takes bare addresses in list order, without ownership or contents. Comparing them at commit
// shows what was added, removed or moved; a change inside an item is known only through its touch.
template <class T>
void Snap(const std::vector<std::unique_ptr<T>>& list, std::vector<T*>& out) {
    out.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) out[i] = list[i].get();
}

// Turns what was recorded for one list into the step's edit of it.
template <class T>
void MakeListEdit(std::vector<std::unique_ptr<T>>& list, ListRecording<T>& rec, ListEdit<T>& edit,
                  size_t& bytes) {
    // The head and tail that did not move are cut off and only the middle is recorded. A B C D
    // turned into A C D gives p = 1 and s = 2, so the middle is B before and nothing after.
    std::vector<T*>& old = rec.Snapshot;
    const size_t n0 = old.size(), n1 = list.size();
    size_t p = 0;
    while (p < n0 && p < n1 && old[p] == list[p].get()) ++p;
    // Bounded by what the head left over, so no item counts in both: in an unchanged list p takes
    // everything and s stays 0.
    size_t s = 0;
    while (s < n0 - p && s < n1 - p && old[n0 - 1 - s] == list[n1 - 1 - s].get()) ++s;

    std::unordered_map<T*, std::int32_t> oldMid, newMid;
    for (size_t i = p; i < n0 - s; ++i) oldMid.emplace(old[i], static_cast<std::int32_t>(i));
    for (size_t i = p; i < n1 - s; ++i) newMid.emplace(list[i].get(), static_cast<std::int32_t>(i));
    // The recording's parked items by address; ownership passes to this map, and from it to the
    // step further down.
    std::unordered_map<T*, std::unique_ptr<T>> removed;
    for (auto& u : rec.Removed) {
        T* key = u.get();
        removed.emplace(key, std::move(u));
    }
    std::vector<T*> before(old.begin() + static_cast<long>(p), old.begin() + static_cast<long>(n0 - s));

    // Where a touched item of the unmoved head or tail of the list stands, by a scan while
    // few are asked for and by a table of the whole list when many are.
    std::unordered_map<const T*, std::int32_t> table;
    int scans = 0;
    auto unmovedIndex = [&](const T* item) -> std::int32_t {
        if (scans++ < 4) {
            for (size_t i = 0; i < p; ++i)
                if (list[i].get() == item) return static_cast<std::int32_t>(i);
            for (size_t i = n1 - s; i < n1; ++i)
                if (list[i].get() == item) return static_cast<std::int32_t>(i);
            return -1;
        }
        if (table.empty())
            for (size_t i = 0; i < n1; ++i) table.emplace(list[i].get(), static_cast<std::int32_t>(i));
        auto it = table.find(item);
        if (it == table.end()) return -1;
        const auto i = static_cast<size_t>(it->second);
        return i < p || i >= n1 - s ? it->second : -1;
    };
    // Turns a present position in the tail into the former one: with 10 items before and 8 now
    // shift is 2, so the item now at 5 stood at 7.
    const auto shift = static_cast<std::int32_t>(n0) - static_cast<std::int32_t>(n1);

    for (auto& [item, first] : rec.Touched) {
        auto om = oldMid.find(item);
        auto nm = newMid.find(item);
        // In the list both before and after, perhaps at another place. A touch that led to no
        // change leaves no entry.
        if (om != oldMid.end() && nm != newMid.end()) {
            if (!(*item == first))
                edit.Contents.push_back({item, std::move(first), om->second, nm->second});
        } else if (om != oldMid.end()) {
            // Taken out: undo gives it back as it was when the step began.
            auto r = removed.find(item);
            // The parked item gets its old contents back at once, so undo has only to put it back
            // in the list and no Contents entry is needed.
            if (r != removed.end()) {
                *r->second = std::move(first);
            } else {
                // Destroyed rather than parked: it comes back as a new item with its contents.
                auto again = std::make_unique<T>(std::move(first));
                // The old address no longer has an owner, so before must name the new item
                // instead, or the checks below would drop it from the run.
                std::replace(before.begin(), before.end(), item, again.get());
                removed.emplace(again.get(), std::move(again));
            }
        } else if (nm == newMid.end()) {
            // In neither middle, so the item can only be in the head or tail. The address is
            // looked up before it is dereferenced, since an item not found may already be
            // destroyed.
            const std::int32_t after = unmovedIndex(item);
            if (after < 0) continue;  // made and taken out within the step, or never listed
            if (*item == first) continue;
            const std::int32_t at = static_cast<size_t>(after) < p ? after : after + shift;
            edit.Contents.push_back({item, std::move(first), at, after});
        }
        // Items made by the step are recorded by the list alone.
    }

    edit.SizeBefore = n0;
    edit.SizeAfter = n1;
    // One non-empty side of the middle is enough: membership or order changed. A step that only
    // changed contents records no run.
    if (!before.empty() || p < n1 - s) {
        edit.Start = static_cast<std::int32_t>(p);
        // The neighbours let CanExchange recognise the place later; null stands for an end of the
        // list.
        edit.Prev = p > 0 ? list[p - 1].get() : nullptr;
        edit.Next = s > 0 ? list[n1 - s].get() : nullptr;
        for (T* item : before) {
            // Items that left the list now belong to the step. What remains in removed was made
            // and taken out within the step, and is destroyed when this function returns.
            auto r = removed.find(item);
            if (r != removed.end()) {
                bytes += ItemBytes(*item);
                edit.Parked.push_back(std::move(r->second));
                removed.erase(r);
            }
        }
        // An item gone from the list and neither parked nor touched cannot be given back;
        // leaving its address in the step would make undo use a destroyed item.
        std::unordered_set<T*> live;
        for (size_t i = p; i < n1 - s; ++i) live.insert(list[i].get());
        for (const auto& u : edit.Parked) live.insert(u.get());
        const auto lost = std::remove_if(before.begin(), before.end(),
                                         [&live](T* item) { return live.count(item) == 0; });
        assert(lost == before.end() && "an item was destroyed during a step without a touch");
        before.erase(lost, before.end());
        edit.Before = std::move(before);
        for (size_t i = p; i < n1 - s; ++i) edit.After.push_back(list[i].get());
        bytes += (edit.Before.size() + edit.After.size()) * sizeof(T*);
    }
    for (const auto& c : edit.Contents) bytes += ItemBytes(c.Other);
    // The snapshot holds a pointer for each item the list had, so its memory is given back and not
    // kept until the next step.
    rec.Snapshot.clear();
    rec.Snapshot.shrink_to_fit();
    rec.Touched.clear();
    rec.Removed.clear();
}

// Tells, without changing anything, whether the list still matches the step: its size, the
// neighbours of the run and each address in it. Every item of the wanted run must be owned by the
// present run or by Parked, since Exchange moves them without checking.
template <class T>
bool CanExchange(const std::vector<std::unique_ptr<T>>& list, const ListEdit<T>& e, bool forward) {
    const std::vector<T*>& from = forward ? e.Before : e.After;
    const std::vector<T*>& to = forward ? e.After : e.Before;
    const auto start = static_cast<size_t>(e.Start);
    if (list.size() != (forward ? e.SizeBefore : e.SizeAfter)) return false;
    // With no run to replace, the size is the only thing compared.
    if (!e.Spliced()) return true;
    if (start + from.size() > list.size()) return false;
    if ((start > 0 ? list[start - 1].get() : nullptr) != e.Prev) return false;
    const size_t end = start + from.size();
    if ((end < list.size() ? list[end].get() : nullptr) != e.Next) return false;
    std::unordered_set<const T*> pool;
    for (size_t i = 0; i < from.size(); ++i) {
        if (list[start + i].get() != from[i]) return false;
        pool.insert(from[i]);
    }
    for (const auto& u : e.Parked) pool.insert(u.get());
    return std::all_of(to.begin(), to.end(), [&pool](const T* item) { return pool.count(item) != 0; });
}

// Puts the list into the other state of the step: the run it changed and the contents of
// the items it changed in place.
template <class T>
void Exchange(std::vector<std::unique_ptr<T>>& list, ListEdit<T>& e, bool forward) {
    // For a step that removed B from A B C D, undo has an empty from and B as to: B leaves Parked
    // and goes in at position 1. Redo swaps the roles and parks B again.
    if (e.Spliced()) {
        const std::vector<T*>& from = forward ? e.Before : e.After;
        const std::vector<T*>& to = forward ? e.After : e.Before;
        const auto start = static_cast<long>(e.Start);
        std::unordered_map<T*, std::unique_ptr<T>> pool;
        for (size_t i = 0; i < from.size(); ++i) {
            auto& u = list[static_cast<size_t>(start) + i];
            T* key = u.get();
            pool.emplace(key, std::move(u));
        }
        for (auto& u : e.Parked) {
            T* key = u.get();
            pool.emplace(key, std::move(u));
        }
        e.Parked.clear();
        // The moves above left null pointers in these slots.
        list.erase(list.begin() + start, list.begin() + start + static_cast<long>(from.size()));
        std::vector<std::unique_ptr<T>> run;
        run.reserve(to.size());
        for (T* item : to) {
            // The item is found because CanExchange has passed; this must not be called without
            // it.
            auto it = pool.find(item);
            run.push_back(std::move(it->second));
            pool.erase(it);
        }
        list.insert(list.begin() + start, std::make_move_iterator(run.begin()),
                    std::make_move_iterator(run.end()));
        // Items the new state does not list stay alive with the step, so a later exchange brings
        // back the same item at the same address, which other steps may name too.
        for (auto& [item, u] : pool) e.Parked.push_back(std::move(u));
    }
    // A swap serves both directions: Other then holds the contents just replaced. It works through
    // the item's address, which moving the unique_ptr did not change.
    for (auto& c : e.Contents) std::swap(*c.Item, c.Other);
}

// Parts are bits that can be combined in a mask; this gives the part's slot in SavedState.
constexpr int PartIndex(MapPart part) { return part == PartObjects ? 0 : part == PartNames ? 1 : 2; }

}  // namespace

// Steps nest: only the outermost call names the step and takes the snapshots, and inner ones just
// raise Depth. Each call needs its own CommitStep, or the step stays open and nothing is recorded.
void BeginStep(MapState& map, std::string name) {
    StepRecording& r = map.History.Recording;
    if (r.Depth++ > 0) return;
    r.Name = std::move(name);
    Snap(map.ObjectList, r.Objects.Snapshot);
    Snap(map.NameList, r.Names.Snapshot);
    Snap(map.NodeList, r.Nodes.Snapshot);
    r.ObjectCounter = map.ObjectCounter;
    r.NodeCount = map.NodeCount;
}

bool StepOpen(const MapState& map) { return map.History.Recording.Depth > 0; }

// The find's index hears of every touch, in a step or not: the object is about to change.
void TouchObject(MapState& map, TObj& obj) {
    NoteObjectChange(map, &obj);
    // try_emplace copies the object at the first touch only, so later touches in the same step
    // keep the contents from before it. The call therefore has to come before the change.
    if (StepOpen(map)) map.History.Recording.Objects.Touched.try_emplace(&obj, obj);
}
void TouchName(MapState& map, TNazv& name) {
    if (StepOpen(map)) map.History.Recording.Names.Touched.try_emplace(&name, name);
}
void TouchNode(MapState& map, TUzel& node) {
    if (StepOpen(map)) map.History.Recording.Nodes.Touched.try_emplace(&node, node);
}

// A destroyed object's address may come back as a new object's: the index must not take
// the new one for the old.
void ParkRemoved(MapState& map, std::unique_ptr<TObj> obj) {
    NoteObjectChange(map, obj.get());
    // With no step open the object is not kept and is destroyed when obj goes out of scope; the
    // same holds for names and nodes below.
    if (StepOpen(map)) map.History.Recording.Objects.Removed.push_back(std::move(obj));
}
void ParkRemoved(MapState& map, std::unique_ptr<TNazv> name) {
    if (StepOpen(map)) map.History.Recording.Names.Removed.push_back(std::move(name));
}
void ParkRemoved(MapState& map, std::unique_ptr<TUzel> node) {
    if (StepOpen(map)) map.History.Recording.Nodes.Removed.push_back(std::move(node));
}

bool CommitStep(MapState& map) {
    EditHistory& h = map.History;
    StepRecording& r = h.Recording;
    if (r.Depth == 0 || --r.Depth > 0) return false;
    try {
        EditStep step;
        step.Name = std::move(r.Name);
        MakeListEdit(map.ObjectList, r.Objects, step.Objects, step.Bytes);
        MakeListEdit(map.NameList, r.Names, step.Names, step.Bytes);
        MakeListEdit(map.NodeList, r.Nodes, step.Nodes, step.Bytes);
        step.ObjectCounterBefore = r.ObjectCounter;
        step.ObjectCounterAfter = map.ObjectCounter;
        step.NodeCountBefore = r.NodeCount;
        step.NodeCountAfter = map.NodeCount;
        // NodeCount is stored in the map file's header but counts the nodes: it goes with them.
        if (!step.Objects.Empty() || step.ObjectCounterBefore != step.ObjectCounterAfter)
            step.Parts |= PartObjects;
        if (!step.Names.Empty()) step.Parts |= PartNames;
        if (!step.Nodes.Empty() || step.NodeCountBefore != step.NodeCountAfter) step.Parts |= PartNodes;
        if (step.Parts == 0) return false;
        step.Bytes += sizeof(EditStep) + step.Name.size();
        MapDocument doc(map);
        doc.Push(std::move(step));
        doc.TellModified();
        return true;
    } catch (const std::bad_alloc&) {
        // Most often the close of a command that ran out of memory, whose copies took what
        // was left. Without its step the map keeps the command's changes and none of the
        // steps before can be undone over them: they are forgotten, the map is taken for
        // changed in every part, and the journal, which lacks the changes, stops.
        h.Recording = StepRecording{};  // what the step held is given back first
        MapDocument doc(map);
        doc.Forget();
        h.SavedState.fill(kUnreachable);
        if (h.Journal)
            doc.StopJournalFor(h.Journal->Path() +
                               ": недостаточно памяти для шага отмены; изменения команды "
                               "сохранены в карте, отменить их нельзя");
        doc.TellModified();
        return false;
    }
}

void MapDocument::Push(EditStep step) {
    for (const EditStep& s : h_.Undone) h_.Bytes -= s.Bytes;
    h_.Undone.clear();
    step.Serial = h_.NextSerial++;
    h_.Bytes += step.Bytes;
    h_.Done.push_back(std::move(step));
    // Told before the oldest steps are let go: the step itself may be one of them.
    TellStep(h_.Done.back(), MapChangeCause::Step);
    while (h_.Done.size() > h_.MinSteps && h_.Bytes > h_.MemoryLimit) {
        h_.BaseState = h_.Done.front().Serial;
        h_.Bytes -= h_.Done.front().Bytes;
        h_.Done.pop_front();
    }
}

std::uint64_t MapDocument::State() const {
    // A state is named by the serial of the last step in force, so undoing back to the saved step
    // gives the saved state again.
    return h_.Done.empty() ? h_.BaseState : h_.Done.back().Serial;
}

void MapDocument::Apply(EditStep& step, bool forward) {
    Exchange(map_.ObjectList, step.Objects, forward);
    Exchange(map_.NameList, step.Names, forward);
    Exchange(map_.NodeList, step.Nodes, forward);
    map_.ObjectCounter = forward ? step.ObjectCounterAfter : step.ObjectCounterBefore;
    map_.NodeCount = forward ? step.NodeCountAfter : step.NodeCountBefore;
    map_.CurrentObject = nullptr;
    map_.CurrentChars = nullptr;
    map_.CurrentName = nullptr;
    map_.CurrentNode = nullptr;
    map_.PointList.clear();
    map_.GroupList.clear();
}

namespace {
bool CanApply(const MapState& map, const EditStep& step, bool forward) {
    // All three lists are checked before one is changed, so a mismatch never leaves a step half
    // applied.
    return CanExchange(map.ObjectList, step.Objects, forward) &&
           CanExchange(map.NameList, step.Names, forward) &&
           CanExchange(map.NodeList, step.Nodes, forward);
}
}  // namespace

bool MapDocument::Undo() {
    if (!CanUndo()) return false;
    EditStep& step = h_.Done.back();
    if (!CanApply(map_, step, false)) {
        // The lists were changed outside the steps: the history no longer describes them.
        ForgetSteps();
        return false;
    }
    Apply(step, false);
    h_.Undone.push_back(std::move(step));
    h_.Done.pop_back();
    TellStep(h_.Undone.back(), MapChangeCause::Undo);
    TellModified();
    return true;
}

bool MapDocument::Redo() {
    if (!CanRedo()) return false;
    EditStep& step = h_.Undone.back();
    if (!CanApply(map_, step, true)) {
        ForgetSteps();
        return false;
    }
    Apply(step, true);
    h_.Done.push_back(std::move(step));
    h_.Undone.pop_back();
    TellStep(h_.Done.back(), MapChangeCause::Redo);
    TellModified();
    return true;
}

std::string MapDocument::UndoName() const { return CanUndo() ? h_.Done.back().Name : std::string(); }
std::string MapDocument::RedoName() const { return CanRedo() ? h_.Undone.back().Name : std::string(); }

void MapDocument::ForgetSteps() {
    Forget();
    TellModified();
}

void MapDocument::Forget() {
    const std::uint64_t now = State();
    h_.Done.clear();
    h_.Undone.clear();
    h_.Bytes = 0;
    h_.BaseState = h_.NextSerial++;
    for (auto& s : h_.SavedState) s = s == now ? h_.BaseState : kUnreachable;
}

void MapDocument::SetMemoryLimit(size_t bytes, size_t minSteps) {
    h_.MemoryLimit = bytes;
    h_.MinSteps = minSteps;
}

bool MapDocument::PartModified(MapPart part) const {
    const std::uint64_t saved = h_.SavedState[PartIndex(part)];
    if (saved == State()) return false;
    if (saved == kUnreachable) return true;
    // From here on the saved state differs from the present one, but the part is modified only if
    // a step between the two touched it: saving names and then editing objects leaves the names
    // unmodified.
    auto touches = [part](const EditStep& s) { return (s.Parts & part) != 0; };
    if (saved == h_.BaseState) return std::any_of(h_.Done.begin(), h_.Done.end(), touches);
    // With steps 1, 2, 3 done and the save at 2, only step 3 is looked at.
    for (size_t i = h_.Done.size(); i-- > 0;)
        if (h_.Done[i].Serial == saved)
            return std::any_of(h_.Done.begin() + static_cast<long>(i) + 1, h_.Done.end(), touches);
    bool touched = false;
    // The save lies ahead, among the undone steps, whose nearest is at the back. With 3 saved and
    // 3 and 2 undone, the walk meets 2 and then 3, and the saved step itself counts, since its
    // change is undone too.
    for (size_t i = h_.Undone.size(); i-- > 0;) {
        touched = touched || touches(h_.Undone[i]);
        if (h_.Undone[i].Serial == saved) return touched;
    }
    // The saved state was trimmed away or discarded with the redo steps, so the part counts as
    // modified.
    return true;
}

unsigned MapDocument::ModifiedParts() const {
    unsigned parts = 0;
    for (MapPart p : {PartObjects, PartNames, PartNodes})
        if (PartModified(p)) parts |= p;
    return parts;
}

std::vector<std::string> MapDocument::Open(const std::string& mapPath, const MapReadHooks& hooks) {
    Close();
    // A save of this map killed before its rename left a temporary up to the file's size;
    // a map that is only read from now on would keep it for ever.
    for (const char* ext : {".bim", ".nzm", ".uzl", ".orm", ".psp", ".dor"})
        RemoveStaleTemporaries(ChangeFileExt(mapPath, ext));
    std::vector<std::string> errors;
    map_.MapFileName = mapPath;
    const std::string bim = ChangeFileExt(mapPath, ".bim");
    if (FileExists(bim)) {
        try {
            ReadMapFile(map_, bim, hooks);
        } catch (const TravikError& e) {
            errors.push_back(e.what());
        }
    }
    map_.NamesFileName = ChangeFileExt(mapPath, ".nzm");
    try {
        ReadNamesFile(map_, map_.NamesFileName);
    } catch (const TravikError& e) {
        errors.push_back(e.what());
    }
    Forget();
    h_.SavedState.fill(h_.BaseState);
    TellOpened();
    TellModified();
    return errors;
}

void MapDocument::Close() {
    StopJournal(true);
    ClearObjectList(map_);
    map_.NameList.clear();
    map_.CurrentName = nullptr;
    Forget();
    h_.SavedState.fill(h_.BaseState);
    TellClosed();
    TellModified();
}

void MapDocument::SaveObjects(const std::string& path, const std::function<void(int)>& progress) {
    // A write that throws skips FilesWritten, so the part stays modified and the journal goes on
    // as it was.
    WriteMapFile(map_, path, progress);
    FilesWritten(PartObjects);
}

void MapDocument::SaveNames(const std::string& path) {
    WriteNamesFile(map_, path);
    FilesWritten(PartNames);
}

void MapDocument::SaveNodes(const std::string& path) {
    WriteNodeFile(map_, path);
    FilesWritten(PartNodes);
}

void MapDocument::MarkSaved(unsigned parts) {
    for (MapPart p : {PartObjects, PartNames, PartNodes})
        if (parts & p) h_.SavedState[PartIndex(p)] = State();
    TellModified();
}

// A save starts the journal afresh: its steps are in the files now.
void MapDocument::FilesWritten(unsigned parts) {
    // Marked first, since StartJournal asks ModifiedParts what the new journal must hold whole.
    MarkSaved(parts);
    if (!h_.Journal) return;
    const std::string path = h_.Journal->Path();
    // The files are already written, so a journal that cannot start again does not fail the save:
    // the error is kept in JournalError and the session runs without a journal.
    try {
        StartJournal(path);
    } catch (const TravikError& e) {
        h_.JournalError = e.what();
    }
}

void MapDocument::StartJournal(const std::string& path, const std::string& mapFileName) {
    StopJournal(false);
    h_.JournalError.clear();
    const JournalHeader header = mapFileName.empty()
                                     ? HeaderFor(map_)
                                     : HeaderFor(mapFileName, ChangeFileExt(mapFileName, ".nzm"));
    // The replay reads the files and starts with no nodes: whatever differs from that now
    // goes into the journal whole, as the journal is made.
    unsigned whole = ModifiedParts() & (PartObjects | PartNames);
    if (std::any_of(map_.ObjectList.begin(), map_.ObjectList.end(),
                    [](const auto& o) { return o->Vertices.empty(); }))
        whole |= PartObjects;  // the map file leaves these out
    if (!header.Map.Exists) whole |= PartObjects;
    if (!header.Names.Exists && !map_.NameList.empty()) whole |= PartNames;
    if (!map_.NodeList.empty()) whole |= PartNodes;
    // A large map never saved may not leave the memory for its record.
    const Bytes first = GuardMemory(path, [&] { return whole != 0 ? EncodeWholeParts(map_, whole) : Bytes{}; });
    h_.Journal = std::make_unique<EditJournal>(path, header, first);
}

// The replay goes on without a journal, whose old file holds the steps being replayed until
// the new one, with what the replay made, takes its place.
ReplayResult MapDocument::Recover(const std::string& path, const JournalContents& journal) {
    ReplayResult result;
    {
        // The subscribers hear of the replay once, at its end, not of each step (or the
        // reopening) it goes through.
        ++map_.Listeners.Held;
        struct Release {
            MapListeners& l;
            ~Release() { --l.Held; }
        } release{map_.Listeners};
        result = RecoverHeld(path, journal);
    }
    MapChange replayed;
    replayed.Cause = MapChangeCause::Replay;
    replayed.Parts = kAllParts;
    replayed.Whole = true;
    TellChange(replayed);
    TellModified();
    return result;
}

ReplayResult MapDocument::RecoverHeld(const std::string& path, const JournalContents& journal) {
    StopJournal(false);
    // The replay starts with no nodes (the journal brings them); kept for a replay cut short.
    NodeListT nodes;
    for (const auto& u : map_.NodeList) nodes.push_back(std::make_unique<TUzel>(*u));
    ReplayResult result = ReplayJournal(*this, journal);
    // Cut short by the memory left, perhaps in the middle of a step: the map as its files
    // have it, and the old journal keeps every step for a start with more memory.
    if (result.OutOfMemory) {
        // The step it was in the middle of goes with the replay: left open, every later
        // step of the session would nest in it (none to undo) and the reopening would park
        // the replayed objects in it instead of freeing them.
        h_.Recording = StepRecording{};
        const std::string mapPath = map_.MapFileName;
        (void)Open(mapPath);  // what it cannot read was said at the first opening
        map_.NodeList = std::move(nodes);
        result.Steps = 0;
        h_.JournalError = OutOfMemoryText(path);
        return result;
    }
    try {
        StartJournal(path);
    } catch (const TravikError& e) {
        h_.JournalError = e.what();  // the session goes on without it, the old file stays
    }
    return result;
}

void MapDocument::StopJournal(bool remove) {
    if (!h_.Journal) return;
    h_.Journal->Close(remove);
    h_.Journal.reset();
}

bool MapDocument::Journaling() const { return h_.Journal != nullptr; }

std::string MapDocument::JournalPath() const {
    return h_.Journal ? h_.Journal->Path() : std::string();
}

void MapDocument::StopJournalFor(const std::string& error) {
    h_.JournalError = error;
    h_.Journal->Close(false);
    h_.Journal.reset();
}

void MapDocument::Subscribe(MapListener& listener) {
    map_.Listeners.Subscribers.push_back(&listener);
    map_.Listeners.LastModified = ModifiedParts();
}

void MapDocument::Unsubscribe(MapListener& listener) {
    std::erase(map_.Listeners.Subscribers, &listener);
}

// The map's own followers first, in a fixed order: the find index, then the journal, whose
// failure stops it before anyone else hears of the change. They read what they need from
// the step itself; the items and the ground are worked out for the subscribers only, which
// a step over most of a large map would otherwise pay for twice over.
void MapDocument::TellStep(const EditStep& step, MapChangeCause cause) {
    MapChange bare;
    bare.Cause = cause;
    bare.Parts = step.Parts;
    bare.Step = &step;
    TellFollowers(bare);
    if (map_.Listeners.Held > 0 || map_.Listeners.Subscribers.empty()) return;
    const MapChange change = DescribeStep(step, cause);
    for (MapListener* l : map_.Listeners.Subscribers) l->MapChanged(map_, change);
}

void MapDocument::TellChange(const MapChange& change) {
    TellFollowers(change);
    if (map_.Listeners.Held > 0) return;
    for (MapListener* l : map_.Listeners.Subscribers) l->MapChanged(map_, change);
}

void MapDocument::TellFollowers(const MapChange& change) {
    map_.FindIndex.MapChanged(map_, change);
    if (h_.Journal) {
        h_.Journal->MapChanged(map_, change);
        if (!h_.Journal->Failure().empty()) {
            const std::string failure = h_.Journal->Failure();
            StopJournalFor(failure);
        }
    }
}

void MapDocument::TellOpened() {
    map_.FindIndex.MapOpened(map_);
    if (map_.Listeners.Held > 0) return;
    for (MapListener* l : map_.Listeners.Subscribers) l->MapOpened(map_);
}

void MapDocument::TellClosed() {
    map_.FindIndex.MapClosed(map_);
    if (map_.Listeners.Held > 0) return;
    for (MapListener* l : map_.Listeners.Subscribers) l->MapClosed(map_);
}

// Only subscribers hear of the modified state, and working it out walks the steps: a map
// nobody subscribed to (a command of the command line) does not pay for it.
void MapDocument::TellModified() {
    MapListeners& ls = map_.Listeners;
    if (ls.Held > 0 || ls.Subscribers.empty()) return;
    const unsigned now = ModifiedParts();
    if (now == ls.LastModified) return;
    ls.LastModified = now;
    for (MapListener* l : ls.Subscribers) l->ModifiedChanged(map_, now);
}

}  // namespace travik
