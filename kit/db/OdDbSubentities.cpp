/*
 * Lets callers handle the sub-entities of polylines, meshes and block references without knowing
 * which of them they hold. Each function asks ListKindOf for the owner's kind, then casts to that
 * class and forwards to its own method; an entity of another kind, or a null owner, gives false, a
 * null iterator or a null id. Finding the kind means walking the class chain, so the answer is
 * remembered per thread and per class. The unchecked static casts rest entirely on that answer
 * being right.
 */
#include "kit/db/OdDbSubentities.h"

#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/runtime/OdRxClass.h"

#include <cstddef>
#include <cstdint>

namespace {

// The kinds of entities that keep a list of sub-entities.
enum class ListKind { kNone, k2dPolyline, k3dPolyline, kPolygonMesh, kPolyFaceMesh, kBlockReference };

// The first of the kinds, in the order above, whose class the entity's is or derives from: one walk
// up its class chain instead of a cast to each kind. Every kind derives from OdDbEntity, so the walk
// ends there.
ListKind ListKindOfClass(const OdRxClass* type)
{
    // The order must match ListKind after kNone, because a position here is turned into the enum
    // value by adding one.
    const OdRxClass* const kinds[] = { OdDb2dPolyline::desc(), OdDb3dPolyline::desc(), OdDbPolygonMesh::desc(),
        OdDbPolyFaceMesh::desc(), OdDbBlockReference::desc() };
    constexpr int kCount = static_cast<int>(sizeof kinds / sizeof kinds[0]);
    const OdRxClass* const entity = OdDbEntity::desc();
    int first = kCount;
    for (const OdRxClass* c = type; c != nullptr && c != entity; c = c->myParent()) {
        // Only kinds placed before the best match so far are tried, so a class further up the
        // chain can replace it only with an earlier kind.
        for (int k = 0; k < first; ++k) {
            if (c == kinds[k]) {
                first = k;
                break;
            }
        }
    }
    // Position 2, OdDbPolygonMesh, becomes value 3, kPolygonMesh; first still at kCount means
    // nothing matched.
    return first == kCount ? ListKind::kNone : static_cast<ListKind>(first + 1);
}

// The kinds of the classes asked for last, by a hash of their address, while no class has left the
// class dictionary: the walk is made once per class.
struct ListKindMemo {
    // The value of odrxClassRemovals() for which the entries hold.
    unsigned removals = 0;
    // A null type marks a slot not yet filled; kind at the same index belongs to it.
    const OdRxClass* type[16] = {};
    ListKind kind[16] = {};
};

ListKind ListKindOf(const OdDbEntity* parent)
{
    if (parent == nullptr)
        return ListKind::kNone;
    const OdRxClass* type = parent->isA();
    // One memo per thread, so reading and filling it needs no lock.
    thread_local ListKindMemo memo;
    const unsigned removals = odrxClassRemovals();
    // After a class is removed, another may be created at its address and would be given the old
    // kind. The entries do not tell which class left, so all of them are dropped.
    if (memo.removals != removals) {
        memo = ListKindMemo();
        memo.removals = removals;
    }
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    // The low four bits of an address vary little because of alignment, so they are shifted out,
    // and higher bits are mixed in to spread the classes. Address 0x1230 gives 0x123 ^ 0x9 =
    // 0x12A, which is slot 10.
    const size_t slot = ((bits >> 4) ^ (bits >> 9)) % 16;
    // The full pointer is compared, so two classes sharing a slot just displace each other and
    // cost another walk, never a wrong kind. A null type is kept out of the memo, as it would look
    // like an empty slot.
    if (type == nullptr || memo.type[slot] != type) {
        const ListKind kind = ListKindOfClass(type);
        if (type == nullptr)
            return kind;
        memo.type[slot] = type;
        memo.kind[slot] = kind;
    }
    return memo.kind[slot];
}

} // namespace

// Adds child to the owner's list if its class fits that kind of owner. A child of the wrong class,
// such as an attribute for a polyline, gives false and leaves the owner as it was.
bool odDbAppendSubentity(OdDbEntity* parent, OdDbEntity* child)
{
    switch (ListKindOf(parent)) {
    case ListKind::k2dPolyline:
        // The smart pointer returned by cast is gone once v is set, so v relies on the caller
        // holding child; the other cases work the same way.
        if (OdDb2dVertex* v = OdDb2dVertex::cast(child).get()) {
            static_cast<OdDb2dPolyline*>(parent)->appendVertex(v);
            return true;
        }
        break;
    case ListKind::k3dPolyline:
        if (OdDb3dPolylineVertex* v = OdDb3dPolylineVertex::cast(child).get()) {
            static_cast<OdDb3dPolyline*>(parent)->appendVertex(v);
            return true;
        }
        break;
    case ListKind::kPolygonMesh:
        if (OdDbPolygonMeshVertex* v = OdDbPolygonMeshVertex::cast(child).get()) {
            static_cast<OdDbPolygonMesh*>(parent)->appendVertex(v);
            return true;
        }
        break;
    case ListKind::kPolyFaceMesh:
        // This owner takes two classes of children, faces and vertices, and each has its own
        // append method, so both casts are tried before giving up.
        if (OdDbFaceRecord* face = OdDbFaceRecord::cast(child).get()) {
            static_cast<OdDbPolyFaceMesh*>(parent)->appendFaceRecord(face);
            return true;
        }
        if (OdDbPolyFaceMeshVertex* v = OdDbPolyFaceMeshVertex::cast(child).get()) {
            static_cast<OdDbPolyFaceMesh*>(parent)->appendVertex(v);
            return true;
        }
        break;
    case ListKind::kBlockReference:
        if (OdDbAttribute* a = OdDbAttribute::cast(child).get()) {
            static_cast<OdDbBlockReference*>(parent)->appendAttribute(a);
            return true;
        }
        break;
    case ListKind::kNone:
        break;
    }
    return false;
}

// The result tells only whether the owner is of a kind that has a sequence end; end itself is
// passed on without being looked at.
bool odDbSetSequenceEnd(OdDbEntity* parent, OdDbSequenceEnd* end)
{
    switch (ListKindOf(parent)) {
    case ListKind::k2dPolyline:
        static_cast<OdDb2dPolyline*>(parent)->setSequenceEnd(end);
        return true;
    case ListKind::k3dPolyline:
        static_cast<OdDb3dPolyline*>(parent)->setSequenceEnd(end);
        return true;
    case ListKind::kPolygonMesh:
        static_cast<OdDbPolygonMesh*>(parent)->setSequenceEnd(end);
        return true;
    case ListKind::kPolyFaceMesh:
        static_cast<OdDbPolyFaceMesh*>(parent)->setSequenceEnd(end);
        return true;
    case ListKind::kBlockReference:
        static_cast<OdDbBlockReference*>(parent)->setSequenceEnd(end);
        return true;
    case ListKind::kNone:
        break;
    }
    return false;
}

// True says that the owner has a list, not that a given child will fit: odDbAppendSubentity can
// still refuse one by its class.
bool odDbKeepsSubentityList(const OdDbEntity* parent)
{
    return ListKindOf(parent) != ListKind::kNone;
}

// The iterator is null, not merely empty, when the entity keeps no list, so a caller must test it
// before looping.
OdDbObjectIteratorPtr odDbSubentityIterator(const OdDbEntity* parent)
{
    switch (ListKindOf(parent)) {
    case ListKind::k2dPolyline:
        return static_cast<const OdDb2dPolyline*>(parent)->vertexIterator();
    case ListKind::k3dPolyline:
        return static_cast<const OdDb3dPolyline*>(parent)->vertexIterator();
    case ListKind::kPolygonMesh:
        return static_cast<const OdDbPolygonMesh*>(parent)->vertexIterator();
    case ListKind::kPolyFaceMesh:
        return static_cast<const OdDbPolyFaceMesh*>(parent)->vertexIterator();
    case ListKind::kBlockReference:
        return static_cast<const OdDbBlockReference*>(parent)->attributeIterator();
    case ListKind::kNone:
        break;
    }
    return OdDbObjectIteratorPtr();
}

// A null id has two meanings: the entity keeps no list, or its list has no sequence end yet.
// odDbKeepsSubentityList tells them apart.
OdDbObjectId odDbExistingSequenceEnd(OdDbEntity* parent)
{
    switch (ListKindOf(parent)) {
    case ListKind::k2dPolyline: {
        OdDb2dPolyline* p2 = static_cast<OdDb2dPolyline*>(parent);
        return p2->hasSequenceEnd() ? p2->sequenceEndId() : OdDbObjectId();
    }
    case ListKind::k3dPolyline: {
        OdDb3dPolyline* p3 = static_cast<OdDb3dPolyline*>(parent);
        return p3->hasSequenceEnd() ? p3->sequenceEndId() : OdDbObjectId();
    }
    case ListKind::kPolygonMesh: {
        OdDbPolygonMesh* mesh = static_cast<OdDbPolygonMesh*>(parent);
        return mesh->hasSequenceEnd() ? mesh->sequenceEndId() : OdDbObjectId();
    }
    case ListKind::kPolyFaceMesh: {
        OdDbPolyFaceMesh* pface = static_cast<OdDbPolyFaceMesh*>(parent);
        return pface->hasSequenceEnd() ? pface->sequenceEndId() : OdDbObjectId();
    }
    case ListKind::kBlockReference: {
        OdDbBlockReference* ref = static_cast<OdDbBlockReference*>(parent);
        return ref->hasSequenceEnd() ? ref->sequenceEndId() : OdDbObjectId();
    }
    case ListKind::kNone:
        break;
    }
    return OdDbObjectId();
}
