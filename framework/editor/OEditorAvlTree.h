// A balanced binary search tree (AVL) over nodes that carry their own key
// protocol. Keys are either absolute or relative to the path from the root:
// a relative tree renumbers every node after a position by touching only the
// nodes on one root-to-node path. Derived trees keep extra per-node data
// correct through the rotation and successor hooks.
#pragma once

#include "platform/api/base.h"

class OEditorAvlNode {
public:
    OEditorAvlNode() = default;
    OEditorAvlNode(const OEditorAvlNode&) = delete;
    OEditorAvlNode& operator=(const OEditorAvlNode&) = delete;
    virtual ~OEditorAvlNode();

    // The key protocol. The base versions do nothing, so a plain node is only
    // usable where keys do not matter.
    virtual void avlSetKey(ULONG key);
    virtual ULONG avlQueryKey() const;
    virtual ULONG avlQueryKey(LONG offset) const;
    virtual LONG avlCalcOffsetLeft(LONG offset) const;
    virtual LONG avlCalcOffsetRight(LONG offset) const;
    virtual void avlUpdateCorrLeft(LONG delta);
    virtual void avlUpdateCorrRight(LONG delta);
    virtual void avlUpdateCorr(LONG delta);
    virtual void avlAdjustKey(LONG offset);

    // The balance comes last, so that a derived node's first 32-bit field
    // fills the padding after it.
    OEditorAvlNode* left = nullptr;
    OEditorAvlNode* right = nullptr;
    LONG balance = 0;  // height(right) - height(left)
};

class OEditorAvlTree {
public:
    OEditorAvlTree() = default;
    OEditorAvlTree(const OEditorAvlTree&) = delete;
    OEditorAvlTree& operator=(const OEditorAvlTree&) = delete;
    virtual ~OEditorAvlTree();

    // Hooks called before each restructuring; they do nothing here.
    virtual void avlRotateRExtension(OEditorAvlNode* p, OEditorAvlNode* p1);
    virtual void avlRotateLExtension(OEditorAvlNode* p, OEditorAvlNode* p1);
    virtual void avlRotateLRExtension(OEditorAvlNode* p, OEditorAvlNode* p1, OEditorAvlNode* p2);
    virtual void avlRotateRLExtension(OEditorAvlNode* p, OEditorAvlNode* p1, OEditorAvlNode* p2);
    virtual void avlSymSuccExtension(OEditorAvlNode* p, OEditorAvlNode* q);

    // Absolute keys.
    OEditorAvlNode* avlSearchNode(ULONG key) const;
    ULONG avlInsertNode(OEditorAvlNode* node);
    OEditorAvlNode* avlDeleteNode(ULONG key);

    // Relative keys; callers pass offset 0 for the root.
    OEditorAvlNode* avlSearchNode(ULONG key, LONG offset) const;
    ULONG avlInsertNode(OEditorAvlNode* node, LONG offset);
    OEditorAvlNode* avlDeleteNode(ULONG key, LONG offset);

    // Shifts every node whose true key is >= key by delta. 0 when a node with
    // exactly that key exists, 1 (and no change) otherwise.
    ULONG avlUpdateCorr(ULONG key, LONG offset, LONG delta);

    // Destroys every node; 2 when the tree was already empty, else 0.
    ULONG avlDeleteTree();

    OEditorAvlNode* root = nullptr;

protected:
    ULONG avlDeleteTree(OEditorAvlNode* node);

    OEditorAvlNode* avlSearchAvl(ULONG key, LONG offset, bool relative) const;
    ULONG avlUpdateCorrAvl(OEditorAvlNode* p, ULONG key, LONG offset, LONG delta);
    void avlInsertAvl(OEditorAvlNode** link, OEditorAvlNode* node, LONG offset, bool relative, bool& grew);
    OEditorAvlNode* avlDeleteNodeAvl(OEditorAvlNode** link, ULONG key, LONG offset, bool relative, bool& shrank);
    void avlDeleteNodeAvlBalanceLeft(OEditorAvlNode** link, bool& shrank);
    void avlDeleteNodeAvlBalanceRight(OEditorAvlNode** link, bool& shrank);
    void avlDeleteNodeAvlSymSucc(OEditorAvlNode** link, bool& shrank);
    OEditorAvlNode* avlDeleteNodeAvlSymSucc2(OEditorAvlNode** link, bool& shrank);

    // Each takes the link that holds the subtree root; balances are set by
    // the caller.
    void avlRotateRAvl(OEditorAvlNode** link);
    void avlRotateLAvl(OEditorAvlNode** link);
    void avlRotateLRAvl(OEditorAvlNode** link);
    void avlRotateRLAvl(OEditorAvlNode** link);
};
