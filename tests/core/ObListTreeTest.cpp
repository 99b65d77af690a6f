/*
 * Builds a small tree of nodes and checks two cases: freeing a child subtree unlinks it from its
 * parent's list, and freeing the root with itself as parent empties its list but leaves the root
 * object.
 */
#include "core/files/ObListTree.h"

#include <gtest/gtest.h>

namespace {

ObListNode* AddChild(ObListNode& parent) {
    parent.children.push_back(new ObListNode);
    return parent.children.back();
}

}  // namespace

TEST(ObListTree, FreeingTheRootEmptiesItAndKeepsIt) {
    ObListNode root;
    for (int i = 0; i < 3; ++i) {
        ObListNode* child = AddChild(root);
        // Each of the three children gets a grandchild that has its own child, plus a second
        // grandchild, so freeing must go more than one level deep.
        AddChild(*AddChild(*child));
        AddChild(*child);
    }
    ObListNode* second = *std::next(root.children.begin());
    FreeObListTree(second, &root);  // one subtree: taken out of its parent's list
    EXPECT_EQ(root.children.size(), 2u);
    EXPECT_EQ(std::find(root.children.begin(), root.children.end(), second), root.children.end());

    FreeObListTree(&root, &root);
    EXPECT_TRUE(root.children.empty());
}
