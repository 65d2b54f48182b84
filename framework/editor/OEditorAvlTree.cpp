/*
 * Implements a balanced binary tree of OEditorAvlNode in which each search, insertion, shift and
 * deletion has a relative form. That form carries an offset down the path, so each node yields its
 * key through avlQueryKey(offset) and its children's offset through avlCalcOffsetLeft and
 * avlCalcOffsetRight. Balance factors run from -1 (left higher) to +1 (right higher) and are
 * restored by single and double rotations. Each rotation and each successor swap first calls an
 * extension hook while the nodes are still in their old places. Deleted nodes are handed back
 * rather than freed.
 */
#include "framework/editor/OEditorAvlTree.h"

// Neutral defaults: a node that overrides nothing reports key 0, passes offsets through unchanged,
// and ignores correction and key-adjust calls.
OEditorAvlNode::~OEditorAvlNode() = default;
void OEditorAvlNode::avlSetKey(ULONG) {}
ULONG OEditorAvlNode::avlQueryKey() const { return 0; }
ULONG OEditorAvlNode::avlQueryKey(LONG) const { return 0; }
LONG OEditorAvlNode::avlCalcOffsetLeft(LONG offset) const { return offset; }
LONG OEditorAvlNode::avlCalcOffsetRight(LONG offset) const { return offset; }
void OEditorAvlNode::avlUpdateCorrLeft(LONG) {}
void OEditorAvlNode::avlUpdateCorrRight(LONG) {}
void OEditorAvlNode::avlUpdateCorr(LONG) {}
void OEditorAvlNode::avlAdjustKey(LONG) {}

OEditorAvlTree::~OEditorAvlTree()
{
    // This runs in the base destructor, after the derived parts are gone, so it is this class's
    // avlDeleteTree that frees the nodes.
    avlDeleteTree();
}

void OEditorAvlTree::avlRotateRExtension(OEditorAvlNode*, OEditorAvlNode*) {}
void OEditorAvlTree::avlRotateLExtension(OEditorAvlNode*, OEditorAvlNode*) {}
void OEditorAvlTree::avlRotateLRExtension(OEditorAvlNode*, OEditorAvlNode*, OEditorAvlNode*) {}
void OEditorAvlTree::avlRotateRLExtension(OEditorAvlNode*, OEditorAvlNode*, OEditorAvlNode*) {}
void OEditorAvlTree::avlSymSuccExtension(OEditorAvlNode*, OEditorAvlNode*) {}

// ---------------------------------------------------------------------------
// Search

OEditorAvlNode* OEditorAvlTree::avlSearchAvl(ULONG key, LONG offset, bool relative) const
{
    // At each step the node's key is read first, in relative mode from the offset gathered so far,
    // and the offset is then converted for the child taken. The result is null when the key is
    // absent.
    OEditorAvlNode* p = root;
    while (p) {
        ULONG nodeKey = relative ? p->avlQueryKey(offset) : p->avlQueryKey();
        if (key == nodeKey)
            return p;
        if (key < nodeKey) {
            if (relative)
                offset = p->avlCalcOffsetLeft(offset);
            p = p->left;
        } else {
            if (relative)
                offset = p->avlCalcOffsetRight(offset);
            p = p->right;
        }
    }
    return nullptr;
}

OEditorAvlNode* OEditorAvlTree::avlSearchNode(ULONG key) const
{
    return avlSearchAvl(key, 0, false);
}

OEditorAvlNode* OEditorAvlTree::avlSearchNode(ULONG key, LONG offset) const
{
    return avlSearchAvl(key, offset, true);
}

// ---------------------------------------------------------------------------
// Shift

ULONG OEditorAvlTree::avlUpdateCorr(ULONG key, LONG offset, LONG delta)
{
    return avlUpdateCorrAvl(root, key, offset, delta);
}

// Corrections are applied only on the way back up after a successful descent, so an absent key
// returns 1 with no node touched. On success, each node on the path gets delta for the side the
// path left it by, and the target node gets avlUpdateCorr.
ULONG OEditorAvlTree::avlUpdateCorrAvl(OEditorAvlNode* p, ULONG key, LONG offset, LONG delta)
{
    if (!p)
        return 1;
    ULONG nodeKey = p->avlQueryKey(offset);
    if (key < nodeKey) {
        if (avlUpdateCorrAvl(p->left, key, p->avlCalcOffsetLeft(offset), delta) != 0)
            return 1;
        p->avlUpdateCorrLeft(delta);
        return 0;
    }
    if (key > nodeKey) {
        if (avlUpdateCorrAvl(p->right, key, p->avlCalcOffsetRight(offset), delta) != 0)
            return 1;
        p->avlUpdateCorrRight(delta);
        return 0;
    }
    p->avlUpdateCorr(delta);
    return 0;
}

// ---------------------------------------------------------------------------
// Rotations

void OEditorAvlTree::avlRotateRAvl(OEditorAvlNode** link)
{
    // Right rotation: p1, the left child, takes p's place, and p1's right subtree becomes p's
    // left. Balance factors are left to the caller.
    OEditorAvlNode* p = *link;
    OEditorAvlNode* p1 = p->left;
    avlRotateRExtension(p, p1);
    p->left = p1->right;
    p1->right = p;
    *link = p1;
}

void OEditorAvlTree::avlRotateLAvl(OEditorAvlNode** link)
{
    OEditorAvlNode* p = *link;
    OEditorAvlNode* p1 = p->right;
    avlRotateLExtension(p, p1);
    p->right = p1->left;
    p1->left = p;
    *link = p1;
}

void OEditorAvlTree::avlRotateLRAvl(OEditorAvlNode** link)
{
    // Left-right double rotation: p2, the right child of p's left child p1, rises to the top with
    // p1 on its left and p on its right, and p1 and p take p2's two subtrees.
    OEditorAvlNode* p = *link;
    OEditorAvlNode* p1 = p->left;
    OEditorAvlNode* p2 = p1->right;
    avlRotateLRExtension(p, p1, p2);
    p1->right = p2->left;
    p->left = p2->right;
    p2->left = p1;
    p2->right = p;
    *link = p2;
}

void OEditorAvlTree::avlRotateRLAvl(OEditorAvlNode** link)
{
    OEditorAvlNode* p = *link;
    OEditorAvlNode* p1 = p->right;
    OEditorAvlNode* p2 = p1->left;
    avlRotateRLExtension(p, p1, p2);
    p1->left = p2->right;
    p->right = p2->left;
    p2->right = p1;
    p2->left = p;
    *link = p2;
}

// ---------------------------------------------------------------------------
// Insertion

ULONG OEditorAvlTree::avlInsertNode(OEditorAvlNode* node)
{
    // The result is always 0. A key equal to an existing one descends to the right, so duplicates
    // are kept.
    bool grew = false;
    avlInsertAvl(&root, node, 0, false, grew);
    return 0;
}

ULONG OEditorAvlTree::avlInsertNode(OEditorAvlNode* node, LONG offset)
{
    bool grew = false;
    avlInsertAvl(&root, node, offset, true, grew);
    return 0;
}

void OEditorAvlTree::avlInsertAvl(OEditorAvlNode** link, OEditorAvlNode* node, LONG offset, bool relative, bool& grew)
{
    OEditorAvlNode* p = *link;
    if (!p) {
        // In relative mode, avlAdjustKey receives the offset accumulated down to the empty slot
        // where the node lands.
        if (relative)
            node->avlAdjustKey(offset);
        node->left = nullptr;
        node->right = nullptr;
        node->balance = 0;
        *link = node;
        grew = true;
        return;
    }
    ULONG nodeKey = relative ? p->avlQueryKey(offset) : p->avlQueryKey();
    // The new node's own key is compared, unadjusted, with each node's key at the current offset.
    if (node->avlQueryKey() < nodeKey) {
        avlInsertAvl(&p->left, node, relative ? p->avlCalcOffsetLeft(offset) : offset, relative, grew);
        if (!grew)
            return;
        // grew means the left subtree just got one level taller. Example: inserting 3, 2 and 1 in
        // absolute mode leaves 3 at -1 with its child 2 at -1, so a single right rotation makes 2
        // the root with both balances 0 and ends the growth.
        if (p->balance == 1) {
            p->balance = 0;
            grew = false;
        } else if (p->balance == 0) {
            p->balance = -1;
        } else {
            OEditorAvlNode* p1 = p->left;
            if (p1->balance == -1) {
                avlRotateRAvl(link);
                p->balance = 0;
                p1->balance = 0;
            } else {
                OEditorAvlNode* p2 = p1->right;
                avlRotateLRAvl(link);
                // Rotations do not touch balance fields, so p2->balance still holds its old value.
                // If p2 leaned left, p receives p2's shorter right subtree and leans right; if p2
                // leaned right, p1 leans left.
                p->balance = p2->balance == -1 ? 1 : 0;
                p1->balance = p2->balance == 1 ? -1 : 0;
                p2->balance = 0;
            }
            grew = false;
        }
    } else {
        avlInsertAvl(&p->right, node, relative ? p->avlCalcOffsetRight(offset) : offset, relative, grew);
        if (!grew)
            return;
        if (p->balance == -1) {
            p->balance = 0;
            grew = false;
        } else if (p->balance == 0) {
            p->balance = 1;
        } else {
            OEditorAvlNode* p1 = p->right;
            if (p1->balance == 1) {
                avlRotateLAvl(link);
                p->balance = 0;
                p1->balance = 0;
            } else {
                OEditorAvlNode* p2 = p1->left;
                avlRotateRLAvl(link);
                p->balance = p2->balance == 1 ? -1 : 0;
                p1->balance = p2->balance == -1 ? 1 : 0;
                p2->balance = 0;
            }
            grew = false;
        }
    }
}

// ---------------------------------------------------------------------------
// Deletion. A node with two children is replaced by its symmetric successor;
// the successor node itself moves, so pointers to nodes stay valid.

OEditorAvlNode* OEditorAvlTree::avlDeleteNode(ULONG key)
{
    bool shrank = false;
    return avlDeleteNodeAvl(&root, key, 0, false, shrank);
}

OEditorAvlNode* OEditorAvlTree::avlDeleteNode(ULONG key, LONG offset)
{
    bool shrank = false;
    return avlDeleteNodeAvl(&root, key, offset, true, shrank);
}

OEditorAvlNode* OEditorAvlTree::avlDeleteNodeAvl(OEditorAvlNode** link, ULONG key, LONG offset, bool relative,
                                                 bool& shrank)
{
    OEditorAvlNode* p = *link;
    if (!p) {
        shrank = false;
        return nullptr;
    }
    ULONG nodeKey = relative ? p->avlQueryKey(offset) : p->avlQueryKey();
    if (key < nodeKey) {
        OEditorAvlNode* found =
            avlDeleteNodeAvl(&p->left, key, relative ? p->avlCalcOffsetLeft(offset) : offset, relative, shrank);
        if (shrank)
            avlDeleteNodeAvlBalanceLeft(link, shrank);
        return found;
    }
    if (key > nodeKey) {
        OEditorAvlNode* found =
            avlDeleteNodeAvl(&p->right, key, relative ? p->avlCalcOffsetRight(offset) : offset, relative, shrank);
        if (shrank)
            avlDeleteNodeAvlBalanceRight(link, shrank);
        return found;
    }
    // shrank is set here for the zero- and one-child cases; avlDeleteNodeAvlSymSucc sets it
    // itself.
    shrank = true;
    if (!p->right) {
        *link = p->left;
    } else if (!p->left) {
        // Only in relative mode is the hook told that p->right is taking p's place.
        if (relative)
            avlSymSuccExtension(p, p->right);
        *link = p->right;
    } else {
        avlDeleteNodeAvlSymSucc(link, shrank);
    }
    // The node is unlinked and returned for the caller to own. A null result means the key was
    // absent.
    p->left = nullptr;
    p->right = nullptr;
    p->balance = 0;
    return p;
}

// Replaces the node at *link, which has two children, by its successor.
void OEditorAvlTree::avlDeleteNodeAvlSymSucc(OEditorAvlNode** link, bool& shrank)
{
    OEditorAvlNode* p = *link;
    OEditorAvlNode* s = p->right;
    while (s->left)
        s = s->left;
    // The hook runs while s is still in the right subtree. s takes p's links only after
    // avlDeleteNodeAvlSymSucc2 has removed it, because that removal may rewrite p->right.
    avlSymSuccExtension(p, s);
    shrank = false;
    OEditorAvlNode* detached = avlDeleteNodeAvlSymSucc2(&p->right, shrank);
    (void)detached;  // == s
    s->left = p->left;
    s->right = p->right;
    s->balance = p->balance;
    *link = s;
    // s inherits p's balance, so a shrink of the right subtree is corrected at s as though p had
    // lost the level.
    if (shrank)
        avlDeleteNodeAvlBalanceRight(link, shrank);
}

// Takes the leftmost node out of the subtree at *link and rebalances the
// nodes on the way back up.
OEditorAvlNode* OEditorAvlTree::avlDeleteNodeAvlSymSucc2(OEditorAvlNode** link, bool& shrank)
{
    OEditorAvlNode* p = *link;
    // The leftmost node has no left child, so its right subtree, possibly empty, takes its slot.
    if (!p->left) {
        *link = p->right;
        shrank = true;
        return p;
    }
    OEditorAvlNode* s = avlDeleteNodeAvlSymSucc2(&p->left, shrank);
    if (shrank)
        avlDeleteNodeAvlBalanceLeft(link, shrank);
    return s;
}

void OEditorAvlTree::avlDeleteNodeAvlBalanceLeft(OEditorAvlNode** link, bool& shrank)
{
    OEditorAvlNode* p = *link;
    // The left subtree lost a level. From -1 the node becomes even and is itself shorter, so
    // shrank stays set; from 0 it leans right and keeps its height; from +1 it is rotated.
    if (p->balance == -1) {
        p->balance = 0;
    } else if (p->balance == 0) {
        p->balance = 1;
        shrank = false;
    } else {
        OEditorAvlNode* p1 = p->right;
        // A right child at 0 gives a single rotation that keeps the height and ends the shrink. At
        // +1 it gives a single rotation and at -1 a double one, and both leave the subtree a level
        // lower.
        if (p1->balance == 0) {
            avlRotateLAvl(link);
            p->balance = 1;
            p1->balance = -1;
            shrank = false;
        } else if (p1->balance == 1) {
            avlRotateLAvl(link);
            p->balance = 0;
            p1->balance = 0;
        } else {
            OEditorAvlNode* p2 = p1->left;
            LONG b2 = p2->balance;
            avlRotateRLAvl(link);
            p->balance = b2 == 1 ? -1 : 0;
            p1->balance = b2 == -1 ? 1 : 0;
            p2->balance = 0;
        }
    }
}

void OEditorAvlTree::avlDeleteNodeAvlBalanceRight(OEditorAvlNode** link, bool& shrank)
{
    OEditorAvlNode* p = *link;
    // Mirror of avlDeleteNodeAvlBalanceLeft, for a right subtree that lost a level.
    if (p->balance == 1) {
        p->balance = 0;
    } else if (p->balance == 0) {
        p->balance = -1;
        shrank = false;
    } else {
        OEditorAvlNode* p1 = p->left;
        if (p1->balance == 0) {
            avlRotateRAvl(link);
            p->balance = -1;
            p1->balance = 1;
            shrank = false;
        } else if (p1->balance == -1) {
            avlRotateRAvl(link);
            p->balance = 0;
            p1->balance = 0;
        } else {
            OEditorAvlNode* p2 = p1->right;
            LONG b2 = p2->balance;
            avlRotateLRAvl(link);
            p->balance = b2 == -1 ? 1 : 0;
            p1->balance = b2 == 1 ? -1 : 0;
            p2->balance = 0;
        }
    }
}

// ---------------------------------------------------------------------------
// Destruction

ULONG OEditorAvlTree::avlDeleteTree()
{
    // Returns 2 when the tree is already empty, and 0 after freeing every node and clearing root.
    if (!root)
        return 2;
    avlDeleteTree(root);
    root = nullptr;
    return 0;
}

ULONG OEditorAvlTree::avlDeleteTree(OEditorAvlNode* node)
{
    // Post-order: both subtrees are freed before the node, so its child pointers are read while
    // still valid. Recursion depth equals the tree height.
    if (!node)
        return 0;
    avlDeleteTree(node->left);
    avlDeleteTree(node->right);
    delete node;
    return 0;
}
