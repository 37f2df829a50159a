/*
 * Reorders and recodes the map's objects in bulk, and joins several objects into one. Both
 * reorderings give each object a small rank and share one stable sort. Composing goes in stages: a
 * member's direction is checked against the end reached so far, the new object is built outside
 * the map from copies, then it is numbered and appended. The members are read through plain
 * pointers, so the composing has to come before their removal from the list.
 */
#include "model/GroupEdits.h"

#include <algorithm>

#include "model/MapDocument.h"
#include "model/Objects.h"

namespace travik {

namespace {

// The list stably parted by `rank` (lower ranks first). True when anything moved.
template <class Rank>
bool StableRank(ObjectListT& list, Rank rank) {
    // A stable sort leaves a sorted list as it is, so this test alone tells whether anything will
    // move: ranks 0 0 1 return false, ranks 0 1 0 are sorted and return true.
    if (std::is_sorted(list.begin(), list.end(),
                       [&](const auto& a, const auto& b) { return rank(*a) < rank(*b); }))
        return false;
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& a, const auto& b) { return rank(*a) < rank(*b); });
    return true;
}

}  // namespace

bool ReorderByKind(MapState& map, bool areasFirst) {
    return StableRank(map.ObjectList, [areasFirst](const TObj& o) {
        // For kinds 1, 3, 5, 2 the ranks are 1, 0, 2, 1 with areasFirst, giving 3, 1, 2, 5;
        // without it they are 0, 1, 2, 0, giving 1, 2, 3, 5.
        if (o.Kind == KindArea) return areasFirst ? 0 : 1;
        if (o.Kind == KindPoint || o.Kind == KindLine) return areasFirst ? 1 : 0;
        return 2;
    });
}

bool ReorderByCode(MapState& map, std::int32_t code, bool groupFirst) {
    return StableRank(map.ObjectList, [code, groupFirst](const TObj& o) {
        // Comparing the match with groupFirst swaps the ranks: a matching object gets 0 when the
        // group goes first and 1 when it goes last.
        return (o.SemCode == code) == groupFirst ? 0 : 1;
    });
}

int ReplaceSemCode(MapState& map, std::int32_t oldCode, std::int32_t newCode) {
    // Equal codes would otherwise touch and count every matching object with nothing changed.
    if (oldCode == newCode) return 0;
    int changed = 0;
    for (const auto& o : map.ObjectList) {
        if (o->SemCode != oldCode) continue;
        TouchObject(map, *o);
        o->SemCode = newCode;
        ++changed;
    }
    return changed;
}

bool EndsWhereGroupEnds(const TObj& member, const TXY& groupEnd) {
    if (member.Vertices.empty() || member.Vertices.front() == groupEnd) return false;
    const TXY& last = member.Vertices.back();
    // The comparison is exact, with no tolerance: for a group end at (100, 200), a last vertex at
    // (100, 203) counts through its X.
    return last.X == groupEnd.X || last.Y == groupEnd.Y;
}

std::unique_ptr<TObj> ComposeObject(const std::vector<TObj*>& members,
                                    const ComposeTarget& target) {
    auto obj = std::make_unique<TObj>();
    // The number stays 0 until StoreComposed gives the real one.
    obj->Number = 0;
    obj->Kind = target.Kind;
    obj->SemCode = target.SemCode;
    obj->Figure = FigureNone;
    obj->Layer = target.Layer;
    obj->Style() = target.Style;
    for (size_t i = 0; i < members.size(); ++i) {
        const TObj& m = *members[i];
        if (i == 0) obj->StartNode = m.StartNode;
        // Vertices at a junction are not merged: A B and B C give A B B C, and an area then gets A
        // again.
        obj->Vertices.insert(obj->Vertices.end(), m.Vertices.begin(), m.Vertices.end());
        obj->Chars.insert(obj->Chars.end(), m.Chars.begin(), m.Chars.end());
    }
    if (!members.empty()) obj->EndNode = members.back()->EndNode;
    if (obj->IsArea() && !obj->Vertices.empty()) obj->Vertices.push_back(obj->Vertices.front());
    return obj;
}

int ComposedCharsCount(const std::vector<TObj*>& members) {
    int n = 0;
    for (const TObj* m : members) n += m->CharsCount();
    return n;
}

TObj& StoreComposed(MapState& map, std::unique_ptr<TObj> composed, std::int32_t layer) {
    composed->Number = NextObjectNumber(map);
    // This layer replaces the one ComposeObject took from its target.
    composed->Layer = layer;
    return AppendObject(map, std::move(composed));
}

int RemoveGroupMembers(MapState& map) {
    // A copy: each removal takes its object out of GroupList, every time it is there.
    std::vector<TObj*> members = map.GroupList;
    // Sorting by address puts repeated pointers side by side, as unique needs: a b a becomes a b,
    // so no object is removed twice.
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    int removed = 0;
    for (TObj* m : members)
        if (RemoveFromObjectList(map, m)) ++removed;
    map.PointList.clear();
    map.GroupList.clear();
    return removed;
}

}  // namespace travik
