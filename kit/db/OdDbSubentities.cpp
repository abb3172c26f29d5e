#include "kit/db/OdDbSubentities.h"

#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/runtime/OdRxClass.h"

bool odDbAppendSubentity(OdDbEntity* parent, OdDbEntity* child)
{
    if (OdDb2dPolyline* p2 = OdDb2dPolyline::cast(parent).get()) {
        if (OdDb2dVertex* v = OdDb2dVertex::cast(child).get()) {
            p2->appendVertex(v);
            return true;
        }
    } else if (OdDb3dPolyline* p3 = OdDb3dPolyline::cast(parent).get()) {
        if (OdDb3dPolylineVertex* v = OdDb3dPolylineVertex::cast(child).get()) {
            p3->appendVertex(v);
            return true;
        }
    } else if (OdDbPolygonMesh* mesh = OdDbPolygonMesh::cast(parent).get()) {
        if (OdDbPolygonMeshVertex* v = OdDbPolygonMeshVertex::cast(child).get()) {
            mesh->appendVertex(v);
            return true;
        }
    } else if (OdDbPolyFaceMesh* pface = OdDbPolyFaceMesh::cast(parent).get()) {
        if (OdDbFaceRecord* face = OdDbFaceRecord::cast(child).get()) {
            pface->appendFaceRecord(face);
            return true;
        }
        if (OdDbPolyFaceMeshVertex* v = OdDbPolyFaceMeshVertex::cast(child).get()) {
            pface->appendVertex(v);
            return true;
        }
    } else if (OdDbBlockReference* ref = OdDbBlockReference::cast(parent).get()) {
        if (OdDbAttribute* a = OdDbAttribute::cast(child).get()) {
            ref->appendAttribute(a);
            return true;
        }
    }
    return false;
}

bool odDbSetSequenceEnd(OdDbEntity* parent, OdDbSequenceEnd* end)
{
    if (OdDb2dPolyline* p2 = OdDb2dPolyline::cast(parent).get()) {
        p2->setSequenceEnd(end);
    } else if (OdDb3dPolyline* p3 = OdDb3dPolyline::cast(parent).get()) {
        p3->setSequenceEnd(end);
    } else if (OdDbPolygonMesh* mesh = OdDbPolygonMesh::cast(parent).get()) {
        mesh->setSequenceEnd(end);
    } else if (OdDbPolyFaceMesh* pface = OdDbPolyFaceMesh::cast(parent).get()) {
        pface->setSequenceEnd(end);
    } else if (OdDbBlockReference* ref = OdDbBlockReference::cast(parent).get()) {
        ref->setSequenceEnd(end);
    } else {
        return false;
    }
    return true;
}

bool odDbKeepsSubentityList(const OdDbEntity* parent)
{
    if (parent == nullptr)
        return false;
    const OdRxClass* const kinds[] = { OdDb2dPolyline::desc(), OdDb3dPolyline::desc(), OdDbPolygonMesh::desc(),
        OdDbPolyFaceMesh::desc(), OdDbBlockReference::desc() };
    // One walk up the class chain instead of a cast to each kind.
    for (const OdRxClass* c = parent->isA(); c != nullptr; c = c->myParent()) {
        for (const OdRxClass* kind : kinds) {
            if (c == kind)
                return true;
        }
    }
    return false;
}

OdDbObjectIteratorPtr odDbSubentityIterator(const OdDbEntity* parent)
{
    if (const OdDb2dPolyline* p2 = OdDb2dPolyline::cast(parent).get())
        return p2->vertexIterator();
    if (const OdDb3dPolyline* p3 = OdDb3dPolyline::cast(parent).get())
        return p3->vertexIterator();
    if (const OdDbPolygonMesh* mesh = OdDbPolygonMesh::cast(parent).get())
        return mesh->vertexIterator();
    if (const OdDbPolyFaceMesh* pface = OdDbPolyFaceMesh::cast(parent).get())
        return pface->vertexIterator();
    if (const OdDbBlockReference* ref = OdDbBlockReference::cast(parent).get())
        return ref->attributeIterator();
    return OdDbObjectIteratorPtr();
}

OdDbObjectId odDbExistingSequenceEnd(OdDbEntity* parent)
{
    if (OdDb2dPolyline* p2 = OdDb2dPolyline::cast(parent).get())
        return p2->hasSequenceEnd() ? p2->sequenceEndId() : OdDbObjectId();
    if (OdDb3dPolyline* p3 = OdDb3dPolyline::cast(parent).get())
        return p3->hasSequenceEnd() ? p3->sequenceEndId() : OdDbObjectId();
    if (OdDbPolygonMesh* mesh = OdDbPolygonMesh::cast(parent).get())
        return mesh->hasSequenceEnd() ? mesh->sequenceEndId() : OdDbObjectId();
    if (OdDbPolyFaceMesh* pface = OdDbPolyFaceMesh::cast(parent).get())
        return pface->hasSequenceEnd() ? pface->sequenceEndId() : OdDbObjectId();
    if (OdDbBlockReference* ref = OdDbBlockReference::cast(parent).get())
        return ref->hasSequenceEnd() ? ref->sequenceEndId() : OdDbObjectId();
    return OdDbObjectId();
}
