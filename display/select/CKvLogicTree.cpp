/*
 * Turns a result-buffer filter into a tree and tests entities against it. Parsing walks the list
 * once, descending for each opened group and coming back at its closing marker, so siblings keep
 * the order of the list. Evaluation walks the same tree for each object: the root and AND groups
 * need every child to pass, OR groups just one. The tree is owned through its root, and freeing
 * that frees the rest. Texts are upper-cased on both sides, which makes matching case-blind.
 */
#include "display/select/CKvLogicTree.h"

#include "database/core/KvArx.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbObjectImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbXDataMap.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "foundation/KvT.h"

#include <cctype>
#include <vector>

namespace {

constexpr int kGroupMarker = -4;
constexpr int kExtendedData = -3;
constexpr int kLayerName = 8;
constexpr int kBlockName = 2;
constexpr int kColourIndex = 62;

std::string upper(const char* text)
{
    std::string out(text != nullptr ? text : "");
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Whether the entry carries a text: its value kind is text, or it is an entity-type or group marker.
bool hasText(const resbuf* entry)
{
    // The kind is checked before the pointer, because value holds numbers under other group codes.
    return (Kv::DXFToType(entry->restype) == RTSTR || entry->restype == RTDXFZERO || entry->restype == kGroupMarker)
        && entry->value.rstring != nullptr;
}

} // namespace

CKvLogicTree::~CKvLogicTree()
{
    CallClear(m_root);
}

bool CKvLogicTree::Init(const resbuf* filter)
{
    CallClear(m_root);
    m_filter = filter;
    m_root = new LogicNode();
    // A failed parse leaves the nodes built so far under the root, to be freed by the next Init or
    // the destructor. m_filter keeps the head of the list, since CallCreate advances only the
    // local pointer.
    return CallCreate(filter, m_root, kPlain);
}

bool CKvLogicTree::IsTure(TbDbObjectId id) const
{
    if (IsEmpty() || id.isNull())
        return true;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return false;
    auto* entity = dynamic_cast<TbDbEntity*>(object);
    // The test reads the entity, so it has to be settled before the object is closed.
    const bool accepted = entity != nullptr && CallIsTrue(entity, m_root);
    object->close();
    return accepted;
}

bool CKvLogicTree::CallCreate(const resbuf*& entry, LogicNode* parent, LogicNodeType type)
{
    int entries = 0;
    return CallCreate(entry, parent, type, 0, entries);
}

// entries is shared by reference through all levels, so its limit covers the whole list, while
// depth belongs to one level.
bool CKvLogicTree::CallCreate(const resbuf*& entry, LogicNode* parent, LogicNodeType type, int depth, int& entries)
{
    parent->type = type;
    LogicNode* previous = nullptr;
    while (entry != nullptr) {
        // Bounds the work on a list from outside, a chain that loops back on itself included.
        if (++entries > kMaxEntries)
            return false;
        auto* node = new LogicNode();
        node->entry = entry;
        // The node is linked in before anything below can fail, so a rejected list leaves no node
        // outside the tree.
        if (previous == nullptr)
            parent->firstChild = node;
        else
            previous->nextSibling = node;
        previous = node;
        if (hasText(entry)) {
            // "LINE,circle" gives the alternatives LINE and CIRCLE; a piece that occurs twice is
            // stored once.
            node->text = upper(entry->value.rstring);
            std::vector<KvStringA> pieces;
            KvT::AnalyzeString(KvStringA(node->text), KvStringA(","), pieces);
            for (const KvStringA& piece : pieces)
                node->alternatives.emplace(piece, false);
        }
        if (entry->restype == kGroupMarker) {
            const bool opensOr = node->text == "<OR";
            const bool opensAnd = node->text == "<AND";
            if (opensOr || opensAnd) {
                // The root has depth 0, so 32 nested groups parse and a 33rd is refused.
                if (depth >= kMaxDepth)
                    return false;
                entry = entry->next;
                if (!CallCreate(entry, node, opensOr ? kOr : kAnd, depth + 1, entries))
                    return false;
                // The nested call has already moved entry past the closing marker; advancing again
                // would skip an entry.
                continue;
            }
            const bool closesOr = node->text == "OR>";
            const bool closesAnd = node->text == "AND>";
            if (closesOr || closesAnd) {
                // A marker must close the kind of group it stands in; at the root, which is
                // kPlain, both closing markers fail.
                if (type != (closesOr ? kOr : kAnd))
                    return false;
                // The marker stays in the tree as the group's last child, and evaluation stops at
                // it.
                node->type = kGroupEnd;
                entry = entry->next;
                return true;
            }
        }
        entry = entry->next;
    }
    // Running out of entries is fine only at the root; inside a group the closing marker never
    // came.
    return type != kOr && type != kAnd;
}

void CKvLogicTree::CallClear(LogicNode* node)
{
    if (node == nullptr)
        return;
    for (LogicNode* child = node->firstChild; child != nullptr;) {
        // The sibling is read before its owner is deleted. Recursion follows nesting only, so a
        // long flat list does not deepen the stack.
        LogicNode* next = child->nextSibling;
        CallClear(child);
        child = next;
    }
    delete node;
}

bool CKvLogicTree::CallIsTrue(TbDbEntity* entity, LogicNode* node)
{
    return CallIsTrue(entity, node, 0);
}

bool CKvLogicTree::CallIsTrue(TbDbEntity* entity, LogicNode* node, int depth)
{
    if (node == nullptr)
        return true;
    // Parsing never nests deeper; a tree built by hand is cut off there.
    if (depth > kMaxDepth)
        return false;
    auto test = [&](LogicNode* child) {
        return child->type == kOr || child->type == kAnd ? CallIsTrue(entity, child, depth + 1)
                                                         : IsTrueForEntity(entity, child);
    };
    if (node->type == kOr) {
        // An OR group that holds nothing but its closing marker accepts the entity; one with
        // conditions needs a hit.
        if (node->firstChild != nullptr && node->firstChild->type == kGroupEnd)
            return true;
        for (LogicNode* child = node->firstChild; child != nullptr && child->type != kGroupEnd;
             child = child->nextSibling)
            if (test(child))
                return true;
        return false;
    }
    for (LogicNode* child = node->firstChild; child != nullptr && child->type != kGroupEnd; child = child->nextSibling)
        if (!test(child))
            return false;
    return true;
}

bool CKvLogicTree::IsTrueForEntity(TbDbEntity* entity, LogicNode* node)
{
    if (node == nullptr || node->entry == nullptr)
        return true;
    switch (node->entry->restype) {
    case RTDXFZERO:
        return StringCompare(node, KvStringA(upper(entity->isA()->DXF0().c_str())));
    case kLayerName:
        return StringCompare(node, KvStringA(upper(entity->layer().c_str())));
    case kBlockName: {
        KvStringA name;
        if (auto* reference = dynamic_cast<TbDbBlockReference*>(entity)) {
            TbDbObjectPointer<TbDbBlockTableRecord> record(reference->blockTableRecord(), TbDb::kForRead);
            if (record.object() != nullptr)
                record->getName(name);
        }
        return StringCompare(node, KvStringA(upper(name.c_str())));
    }
    case kColourIndex:
        return static_cast<int16_t>(entity->colorIndex()) == node->entry->value.rint;
    case kExtendedData: {
        // The names come from the next entry on the same level. One attached application among
        // them is enough.
        LogicNode* applications = node->nextSibling;
        if (applications == nullptr || applications->entry == nullptr)
            return true;
        const TbDbXDataMap* data = entity->getImp()->getMapExData();
        if (data == nullptr)
            return false;
        for (const auto& [application, chain] : *data) {
            (void)chain;
            const std::string name = upper(application.c_str());
            if (!name.empty() && StringCompare(applications, KvStringA(name)))
                return true;
        }
        return false;
    }
    // Other codes accept, so at the root or in an AND group they do not narrow the result.
    default:
        return true;
    }
}

bool CKvLogicTree::StringCompare(LogicNode* node, const KvStringA& text)
{
    // The lookup is exact: a wildcard character matches only itself.
    return node != nullptr && !node->alternatives.empty() && node->alternatives.count(text) != 0;
}
