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
