// engine/variant_tree.cpp: builds the tree of rule coverings, walks its paths, and takes it down.
#include "engine/variant_tree.h"

#include "platform/heap.h"
#include "platform/heap_array.h"

namespace {

constexpr int32_t kFirstStackSlots = 100;
constexpr int32_t kStackStep = 10;

MatchNode** allocPath(int32_t slots) {
    return static_cast<MatchNode**>(heapAlloc(sizeof(MatchNode*) * static_cast<size_t>(slots)));
}

// Puts `node` and its first-child chain into path[level] onwards and closes the path; returns the level
// of the last node.
int32_t fillFirstChildren(MatchNode** path, int32_t level, MatchNode* node) {
    for (; node; node = node->following)
        path[level++] = node;
    path[level] = nullptr;
    return level - 1;
}

} // namespace

bool VariantTree::build(NextAlternative nextAlternative, FirstMatchAfter firstMatchAfter, bool (*stop)()) {
    depth = 0;
    root = firstMatchAfter(nullptr);
    if (stop())
        return false;
    if (!root)
        return true;
    int32_t capacity = kFirstStackSlots;
    MatchNode** stack = allocPath(capacity);
    if (!stack)
        return false;
    stack[0] = root;
    bool complete = true;

    // Extends the path from level k with first matches until the end of the word; false when stopped.
    auto extend = [&](int32_t k) -> int32_t {
        do {
            if (depth < k + 1)
                depth = k + 1;
            if (!growArray(stack, capacity, static_cast<size_t>(k) + 2, kStackStep))
                return -1;
            MatchNode* next = firstMatchAfter(stack[k]);
            if (stop())
                return -1;
            stack[k]->following = next;
            stack[++k] = next;
        } while (stack[k]);
        return k;
    };

    int32_t k = extend(0);
    int32_t level = k - 1; // the deepest level that holds a node
    while (k >= 0 && level >= 0) {
        MatchNode* alternative = nextAlternative(stack[level]);
        if (stop()) {
            k = -1;
            break;
        }
        stack[level]->alternative = alternative;
        stack[level] = alternative;
        if (alternative) {
            k = extend(level);
            level = k - 1;
        } else {
            --level;
        }
    }
    complete = k >= 0;
    heapFree(stack);
    return complete;
}

CandidateText* VariantTree::findAccepted(CandidateTest test) const {
    if (depth == 0)
        return nullptr;
    MatchNode** path = allocPath(depth + 1);
    if (!path)
        return nullptr;
    CandidateText* accepted = nullptr;
    int32_t deepest = fillFirstChildren(path, 0, root);
    for (;;) {
        const CandidateCheck verdict = test(path, &accepted);
        if (verdict != CandidateCheck::Rejected)
            break;
        int32_t level = deepest;
        while (level >= 0 && !path[level]->alternative)
            --level;
        if (level < 0)
            break;
        deepest = fillFirstChildren(path, level, path[level]->alternative);
    }
    heapFree(path);
    return accepted;
}

CandidateText* VariantTree::firstPath(JoinPath join) const {
    if (depth == 0)
        return nullptr;
    MatchNode** path = allocPath(depth + 1);
    if (!path)
        return nullptr;
    fillFirstChildren(path, 0, root);
    CandidateText* joined = join(path);
    heapFree(path);
    return joined;
}

void VariantTree::destroy(ReleaseNode release) {
    MatchNode** path = root ? allocPath(depth + 1) : nullptr;
    if (path) {
        // Post-order: the deepest node goes after everything below it; its alternative's chain takes
        // its place, and an emptied level hands the walk to the level above.
        int32_t deepest = fillFirstChildren(path, 0, root);
        while (deepest >= 0) {
            MatchNode* taken = path[deepest];
            MatchNode* alternative = taken->alternative;
            if (alternative) {
                deepest = fillFirstChildren(path, deepest, alternative);
            } else {
                path[deepest--] = nullptr;
            }
            release(taken);
        }
        heapFree(path);
    } else {
        // No memory for a path: take the tree down by rotating children into the sibling chain, which
        // needs none; every node is still released once.
        MatchNode* node = root;
        while (node) {
            if (MatchNode* child = node->following) {
                node->following = child->alternative;
                child->alternative = node;
                node = child;
            } else {
                MatchNode* next = node->alternative;
                release(node);
                node = next;
            }
        }
    }
    root = nullptr;
    depth = 0;
}
