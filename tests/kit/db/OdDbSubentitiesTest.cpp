#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Kind {
    std::string name;
    std::function<OdDbEntityPtr()> make;
};

// Each owner of a list with the one child kind it takes (a polyface mesh takes two), and a line,
// which keeps no list.
const std::vector<Kind>& Owners()
{
    static const std::vector<Kind> owners = {
        { "2d polyline", [] { return OdDbEntityPtr(OdDb2dPolyline::createObject().get()); } },
        { "3d polyline", [] { return OdDbEntityPtr(OdDb3dPolyline::createObject().get()); } },
        { "polygon mesh", [] { return OdDbEntityPtr(OdDbPolygonMesh::createObject().get()); } },
        { "polyface mesh", [] { return OdDbEntityPtr(OdDbPolyFaceMesh::createObject().get()); } },
        { "block reference", [] { return OdDbEntityPtr(OdDbBlockReference::createObject().get()); } },
        { "multiple block reference", [] { return OdDbEntityPtr(OdDbMInsertBlock::createObject().get()); } },
        { "line", [] { return OdDbEntityPtr(OdDbLine::createObject().get()); } },
    };
    return owners;
}

const std::vector<Kind>& Children()
{
    static const std::vector<Kind> children = {
        { "2d vertex", [] { return OdDbEntityPtr(OdDb2dVertex::createObject().get()); } },
        { "3d vertex", [] { return OdDbEntityPtr(OdDb3dPolylineVertex::createObject().get()); } },
        { "mesh vertex", [] { return OdDbEntityPtr(OdDbPolygonMeshVertex::createObject().get()); } },
        { "face record", [] { return OdDbEntityPtr(OdDbFaceRecord::createObject().get()); } },
        { "polyface vertex", [] { return OdDbEntityPtr(OdDbPolyFaceMeshVertex::createObject().get()); } },
        { "attribute", [] { return OdDbEntityPtr(OdDbAttribute::createObject().get()); } },
    };
    return children;
}

bool Takes(const std::string& owner, const std::string& child)
{
    if (owner == "2d polyline")
        return child == "2d vertex";
    if (owner == "3d polyline")
        return child == "3d vertex";
    if (owner == "polygon mesh")
        return child == "mesh vertex";
    if (owner == "polyface mesh")
        return child == "face record" || child == "polyface vertex";
    if (owner == "block reference" || owner == "multiple block reference")
        return child == "attribute";
    return false;
}

} // namespace

// Each owner takes its own kinds of children and no other, classes derived from an owner's
// included, and answers for its list and its SEQEND; an entity of no such kind takes nothing.
TEST(OdDbSubentities, EachOwnerTakesItsOwnChildrenOnly)
{
    for (const Kind& owner : Owners()) {
        const bool keeps = owner.name != "line";
        OdDbEntityPtr parent = owner.make();
        EXPECT_EQ(odDbKeepsSubentityList(parent.get()), keeps) << owner.name;
        std::vector<OdDbEntityPtr> taken;
        for (const Kind& child : Children()) {
            OdDbEntityPtr member = child.make();
            const bool expected = Takes(owner.name, child.name);
            EXPECT_EQ(odDbAppendSubentity(parent.get(), member.get()), expected) << owner.name << " / " << child.name;
            if (expected)
                taken.push_back(member);
        }
        OdDbObjectIteratorPtr members = odDbSubentityIterator(parent.get());
        EXPECT_EQ(members.isNull(), !keeps) << owner.name;
        EXPECT_TRUE(odDbExistingSequenceEnd(parent.get()).isNull()) << owner.name;
        OdSmartPtr<OdDbSequenceEnd> end = OdDbSequenceEnd::createObject();
        EXPECT_EQ(odDbSetSequenceEnd(parent.get(), end.get()), keeps) << owner.name;
    }
    EXPECT_FALSE(odDbKeepsSubentityList(nullptr));
    EXPECT_TRUE(odDbSubentityIterator(nullptr).isNull());
}

namespace {

// A line answering a class the test makes at run time.
class RuntimeClassLine : public OdDbLine {
public:
    OdRxClass* isA() const override { return runtimeClass; }
    OdRxClass* runtimeClass = nullptr;
};

} // namespace

// Whether an entity keeps a list is found once per class: classes asked in turn keep each their
// answer, and a class that leaves the class dictionary takes its answer with it, even when a class
// made after it is given its address (the allocator often hands the freed one out again).
TEST(OdDbSubentities, TheKindOfAClassIsKeptWhileTheClassStays)
{
    OdStaticRxObject<RuntimeClassLine> entity;
    OdRxClass* line = newOdRxClass(L"KvTestLineKind", OdDbLine::desc());
    OdRxClass* insert = newOdRxClass(L"KvTestInsertKind", OdDbBlockReference::desc());
    for (int round = 0; round < 3; ++round) {
        entity.runtimeClass = line;
        EXPECT_FALSE(odDbKeepsSubentityList(&entity)) << round;
        entity.runtimeClass = insert;
        EXPECT_TRUE(odDbKeepsSubentityList(&entity)) << round;
        OdDbEntityPtr plain = OdDbLine::createObject();
        EXPECT_FALSE(odDbKeepsSubentityList(plain.get())) << round;
    }
    const unsigned removals = odrxClassRemovals();
    deleteOdRxClass(insert);
    EXPECT_NE(odrxClassRemovals(), removals);
    deleteOdRxClass(line);
    // Made in the order they went: each new class may stand where the other one stood.
    OdRxClass* laterInsert = newOdRxClass(L"KvTestInsertKind", OdDbBlockReference::desc());
    OdRxClass* laterLine = newOdRxClass(L"KvTestLineKind", OdDbLine::desc());
    entity.runtimeClass = laterInsert;
    EXPECT_TRUE(odDbKeepsSubentityList(&entity));
    entity.runtimeClass = laterLine;
    EXPECT_FALSE(odDbKeepsSubentityList(&entity));
    entity.runtimeClass = nullptr;
    deleteOdRxClass(laterInsert);
    deleteOdRxClass(laterLine);
}
