// What the open map remembers of its edits: the steps that can be undone and redone, each
// holding only the items it touched (by identity, with their other state), and the step
// being recorded. The operations on it are MapDocument's (model/MapDocument.h).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Nazv.h"
#include "model/Obj.h"
#include "model/Uzel.h"

namespace travik {

class EditJournal;

// The parts of the map, each kept in a file of its own (objects and the two counters in the
// map file, names in the names file, nodes in the node file).
enum MapPart : unsigned { PartObjects = 1, PartNames = 2, PartNodes = 4 };
constexpr unsigned kAllParts = PartObjects | PartNames | PartNodes;

// What one step did to one list. An item's identity is its address: an item taken out of
// the list by a step is parked in it rather than destroyed, and put back by undo, so the
// same address stands for the same item in every state of the list.
template <class T>
struct ListEdit {
    struct Content {
        T* Item = nullptr;
        T Other;  // the item's contents in the state the map is not in now
        std::int32_t IndexBefore = 0, IndexAfter = 0;
    };
    std::vector<Content> Contents;
    // The run [Start, Start + Before.size()) of the list before the step became the run
    // [Start, Start + After.size()) after it; the rest of the list did not move.
    std::int32_t Start = 0;
    std::vector<T*> Before, After;
    std::vector<std::unique_ptr<T>> Parked;  // items out of the list in the current state
    // The list's length on either side and the items next to the run, which no step moves:
    // a list changed outside the steps shows in them.
    size_t SizeBefore = 0, SizeAfter = 0;
    const T* Prev = nullptr;
    const T* Next = nullptr;
    bool Spliced() const { return !Before.empty() || !After.empty(); }
    bool Empty() const { return Contents.empty() && !Spliced(); }
};

struct EditStep {
    std::string Name;  // "Удалить объект"
    std::uint64_t Serial = 0;
    ListEdit<TObj> Objects;
    ListEdit<TNazv> Names;
    ListEdit<TUzel> Nodes;
    std::int32_t ObjectCounterBefore = 0, ObjectCounterAfter = 0;
    std::int32_t NodeCountBefore = 0, NodeCountAfter = 0;
    unsigned Parts = 0;  // MapPart bits of what it changed
    size_t Bytes = 0;    // memory it holds
};

// The step being recorded: the lists as they stood when it began, the first state of each
// item touched since, and the items removed meanwhile (kept alive until the step is made).
template <class T>
struct ListRecording {
    std::vector<T*> Snapshot;
    std::unordered_map<T*, T> Touched;
    std::vector<std::unique_ptr<T>> Removed;
};

struct StepRecording {
    int Depth = 0;  // nested steps make one
    std::string Name;
    ListRecording<TObj> Objects;
    ListRecording<TNazv> Names;
    ListRecording<TUzel> Nodes;
    std::int32_t ObjectCounter = 0, NodeCount = 0;
};

struct EditHistory {
    EditHistory();
    ~EditHistory();
    EditHistory(EditHistory&&) noexcept;
    EditHistory& operator=(EditHistory&&) noexcept;

    std::deque<EditStep> Done;    // oldest first
    std::deque<EditStep> Undone;  // the step redo would do again is at the back
    StepRecording Recording;
    std::uint64_t NextSerial = 1;
    // A state of the map is named by the serial of the last step done (BaseState below the
    // oldest step kept). Each part was last read or written in SavedState[part bit index];
    // kUnreachable when that state can no longer be walked back to.
    std::uint64_t BaseState = 0;
    std::array<std::uint64_t, 3> SavedState{};
    size_t Bytes = 0;
    // The oldest steps are dropped once they hold more than MemoryLimit, but never below
    // MinSteps steps.
    size_t MemoryLimit = size_t{512} << 20;
    size_t MinSteps = 1000;

    std::unique_ptr<EditJournal> Journal;
    std::string JournalError;  // why the journal stopped, when it did
};

constexpr std::uint64_t kUnreachable = ~std::uint64_t{0};

}  // namespace travik
