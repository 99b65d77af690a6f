/*
 * Frees depth first: each recursive call deletes the front child and erases it from its parent's
 * list, which is what ends the loop.
 */
#include "core/files/ObListTree.h"

#include <algorithm>

void FreeObListTree(ObListNode* node, ObListNode* parent) {
    if (!node)
        return;
    while (!node->children.empty()) FreeObListTree(node->children.front(), node);
    if (node == parent)
        return;
    if (parent) {
        const auto position = std::find(parent->children.begin(), parent->children.end(), node);
        if (position != parent->children.end())
            parent->children.erase(position);
    }
    delete node;
}
