// engine/pruned_search.cpp: the depth-first walk, one path held at a time over each position's matches.
#include "engine/pruned_search.h"

#include "platform/heap.h"
#include "platform/heap_array.h"

#include <cstring>

namespace {

// What a word of the usual length needs lives on the stack; a longer one grows onto the heap.
constexpr int32_t kInlinePositions = 48;
constexpr int32_t kInlineMatches = 192;
constexpr int32_t kInlineBytes = 256;

// An array that starts in the caller's room and moves to the heap when it must grow past it.
template <typename T>
struct Room {
    T* items;
    int32_t slots;
    T* inlineItems;

    Room(T* room, int32_t roomSlots) : items(room), slots(roomSlots), inlineItems(room) {}
    ~Room() {
        if (items != inlineItems)
            heapFree(items);
    }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    bool hold(int32_t needed) {
        if (needed <= slots)
            return true;
        if (items != inlineItems)
            return growArray(items, slots, static_cast<size_t>(needed), 64);
        T* moved = nullptr;
        int32_t movedSlots = 0;
        if (!growArray(moved, movedSlots,
                       static_cast<size_t>(needed) > static_cast<size_t>(slots) * 2
                           ? static_cast<size_t>(needed)
                           : static_cast<size_t>(slots) * 2,
                       64))
            return false;
        std::memcpy(moved, items, sizeof(T) * static_cast<size_t>(slots));
        items = moved;
        slots = movedSlots;
        return true;
    }
};

struct List {
    int32_t first; // in the matches; -1 while not yet made
    int32_t count;
};

} // namespace

CandidateText* PrunedSearch::findAccepted(const PrefixFilter& filter, int32_t wordLength) const {
    if (wordLength <= 0)
        return nullptr;
    List listRoom[kInlinePositions + 1];
    Match matchRoom[kInlineMatches];
    PathStep stepRoom[kInlinePositions + 1];
    const Match* pathRoom[kInlinePositions + 1];
    unsigned char byteRoom[kInlineBytes];
    Room<List> lists(listRoom, kInlinePositions + 1);
    Room<Match> matches(matchRoom, kInlineMatches);
    Room<PathStep> path(stepRoom, kInlinePositions + 1);
    Room<const Match*> joined(pathRoom, kInlinePositions + 1);
    Room<unsigned char> bytes(byteRoom, kInlineBytes);
    if (!lists.hold(wordLength + 1)) {
        shortOfMemory();
        return nullptr;
    }
    for (int32_t i = 0; i <= wordLength; ++i)
        lists.items[i] = List{-1, 0};
    int32_t made = 0;
    // Makes the list of matches of list slot `l` (once); false when the search must end.
    auto makeList = [&](int32_t l) {
        if (lists.items[l].first >= 0)
            return true;
        int32_t count = matchesAt(l == 0 ? 0 : l - 1, l == 0, matches.items + made, matches.slots - made);
        if (count > matches.slots - made) {
            if (!matches.hold(made + count)) {
                shortOfMemory();
                return false;
            }
            count = matchesAt(l == 0 ? 0 : l - 1, l == 0, matches.items + made, matches.slots - made);
        }
        if (made + count > mostSteps) {
            bounded();
            return false;
        }
        lists.items[l] = List{made, count};
        made += count;
        return true;
    };

    CandidateText* accepted = nullptr;
    int32_t steps = 0;
    int32_t level = 0;
    if (!makeList(0) || lists.items[0].count == 0)
        return nullptr;
    path.items[0] = PathStep{0, 0, 0, kPrefixStart};
    for (;;) {
        if (++steps > mostSteps) {
            bounded();
            break;
        }
        if (!path.hold(level + 2) || !joined.hold(level + 1)) {
            shortOfMemory();
            break;
        }
        PathStep& step = path.items[level];
        const Match& match = matches.items[lists.items[step.list].first + step.which];
        const int32_t start = level > 0 ? path.items[level - 1].end : 0;
        step.end = start + match.textLength;
        if (!bytes.hold(step.end + 1)) {
            shortOfMemory();
            break;
        }
        // A match writes a letter or two: a call to memcpy would cost more than the copy.
        for (int32_t i = 0; i < match.textLength; ++i)
            bytes.items[start + i] = match.text[i];
        step.state = filter.after(level > 0 ? path.items[level - 1].state : kPrefixStart, match.text,
                                  match.textLength);
        // Nothing written yet begins every word.
        if (step.end == 0 || filter.mayBegin(step.state)) {
            const int32_t next = match.position + match.consumed;
            if (next < wordLength) {
                if (!makeList(next + 1))
                    break;
                if (lists.items[next + 1].count > 0) {
                    path.items[++level] = PathStep{next + 1, 0, 0, 0};
                    continue;
                }
            } else {
                for (int32_t l = 0; l <= level; ++l)
                    joined.items[l] =
                        &matches.items[lists.items[path.items[l].list].first + path.items[l].which];
                bytes.items[step.end] = 0;
                if (test(bytes.items, step.end, joined.items, level + 1, &accepted) !=
                    CandidateCheck::Rejected)
                    break;
            }
        }
        while (level >= 0 && ++path.items[level].which >= lists.items[path.items[level].list].count)
            --level;
        if (level < 0)
            break;
    }
    return accepted;
}
