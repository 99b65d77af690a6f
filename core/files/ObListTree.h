#pragma once
// A tree of nested lists: each node is a list whose elements are its child nodes, each owned
// by the list that holds it.

#include <list>

struct ObListNode {
    std::list<ObListNode*> children;
};

// Frees `node` and everything below it, children first. Unless `node` is `parent` itself, it is
// also taken out of `parent`'s list and deleted; called with the root as both, it empties the
// root and keeps it.
void FreeObListTree(ObListNode* node, ObListNode* parent);
