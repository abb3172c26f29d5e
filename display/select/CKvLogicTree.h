#pragma once

#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"

#include <map>
#include <string>

class TbDbEntity;
struct resbuf;

// A selection filter list (result buffers in the DXF group-code convention) parsed into a tree of
// conditions that entities are tested against. Conditions are the entity type (5020), layer (8),
// block name (2), colour index (62) and extended data of an application (-3 followed by 1001); every
// other entry is accepted. Entries -4 "<OR" ... "OR>" and "<And" ... "And>" group conditions (the
// markers in any case). The nodes point into the list, which must outlive the tree.
//
// Filter lists come from the host, so parsing is bounded: at most kMaxEntries entries and groups
// nested at most kMaxDepth deep; a longer or deeper list fails the parse, and nothing recurses
// further than that depth.
class CKvLogicTree {
public:
    enum LogicNodeType : int {
        kOr = 1,
        kAnd = 2,
        kPlain = 3,
        kGroupEnd = 4,
    };

    struct LogicNode {
        const resbuf* entry = nullptr;
        LogicNodeType type = kPlain;
        LogicNode* firstChild = nullptr;
        LogicNode* nextSibling = nullptr;
        std::string text;
        // The text split at every ","; the flag is always false (exact comparison).
        std::map<KvStringA, bool> alternatives;
    };

    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxEntries = 4096;

    CKvLogicTree() = default;
    virtual ~CKvLogicTree();
    CKvLogicTree(const CKvLogicTree&) = delete;
    CKvLogicTree& operator=(const CKvLogicTree&) = delete;

    // Parses filter into a new root (the previous tree is freed); a null filter gives an empty root.
    // False when a group is left open, a marker closes a group that is not open or of the other
    // kind, or the list exceeds the bounds above.
    bool Init(const resbuf* filter);
    // True without conditions or for the null id; otherwise whether the object opens for read, is an
    // entity and passes the filter.
    bool IsTure(TbDbObjectId id) const;

    const resbuf* Filter() const { return m_filter; }
    LogicNode* Root() const { return m_root; }
    // Whether the tree holds any condition.
    bool IsEmpty() const { return m_root == nullptr || m_root->firstChild == nullptr; }

    // Parses from entry onwards into parent, which takes the type; entry advances past what was
    // parsed.
    static bool CallCreate(const resbuf*& entry, LogicNode* parent, LogicNodeType type);
    // Frees the node with its descendants (not its siblings).
    static void CallClear(LogicNode* node);
    // Evaluates a group (or the root) for the entity.
    static bool CallIsTrue(TbDbEntity* entity, LogicNode* node);
    // Evaluates one condition.
    static bool IsTrueForEntity(TbDbEntity* entity, LogicNode* node);
    // True when the node has alternatives and text equals one of them.
    static bool StringCompare(LogicNode* node, const KvStringA& text);

private:
    static bool CallCreate(const resbuf*& entry, LogicNode* parent, LogicNodeType type, int depth, int& entries);
    static bool CallIsTrue(TbDbEntity* entity, LogicNode* node, int depth);

    LogicNode* m_root = nullptr;
    const resbuf* m_filter = nullptr;
};
