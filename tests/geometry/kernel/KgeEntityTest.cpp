#include "geometry/kernel/KgeLine.h"
#include "geometry/kernel/KgeLine3d.h"
#include "geometry/kernel/KgeLine3dImpl.h"
#include "geometry/kernel/KgeLineImpl.h"
#include "geometry/kernel/KgeLineSeg3d.h"
#include "geometry/kernel/KgeLineSeg3dImpl.h"
#include "geometry/kernel/KgeMatrix2d.h"
#include "geometry/kernel/KgeMatrix3d.h"
#include "geometry/kernel/KgePlane.h"
#include "geometry/kernel/KgePlaneImpl.h"
#include "geometry/kernel/KgePosition.h"
#include "geometry/kernel/KgePosition3d.h"
#include "geometry/kernel/KgePosition3dImpl.h"
#include "geometry/kernel/KgePositionImpl.h"
#include "geometry/kernel/KgeStaticImpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

// An implementation that counts its destructions and the times its transformBy runs.
class ProbeImpl : public KgeObjectzx {
public:
    static inline int destroyed = 0;
    int transforms = 0;
    KgeMatrix2d last;

    ~ProbeImpl() override { ++destroyed; }
    KgeObjectzx* copy() const override { return new ProbeImpl(*this); }
    ProbeImpl& transformBy(const KgeMatrix2d& m) override
    {
        ++transforms;
        last = m;
        return *this;
    }
};

} // namespace

TEST(KgeObject, RootHandleCopiesNothingAndConnectToKeepsTheHeldObject)
{
    const KgeLine line({ 1, 2 }, KgeVector2d(3, 4));
    const KgeObject rootCopy(line);
    EXPECT_EQ(rootCopy.impl(), nullptr);
    EXPECT_EQ(KgeObject().impl(), nullptr);

    ProbeImpl::destroyed = 0;
    auto* probe = new ProbeImpl;
    {
        KgeObject h(probe);
        h.connectTo(probe);
        EXPECT_EQ(h.impl(), probe);
        EXPECT_EQ(ProbeImpl::destroyed, 0);
        h.connectTo(new ProbeImpl);
        EXPECT_EQ(ProbeImpl::destroyed, 1);
    }
    EXPECT_EQ(ProbeImpl::destroyed, 2);
}

TEST(KgeObject, AssignmentClonesAndSelfAssignmentReplaces)
{
    KgeObject h(new ProbeImpl);
    const KgeObjectzx* before = h.impl();
    ProbeImpl::destroyed = 0;
    KgeObject& same = h;
    h = same;
    EXPECT_NE(h.impl(), before);
    EXPECT_NE(h.impl(), nullptr);
    EXPECT_EQ(ProbeImpl::destroyed, 1);

    KgeObject empty;
    h = empty; // a handle without implementation leaves this one without one
    EXPECT_EQ(h.impl(), nullptr);
}

TEST(KgeObject, MotionsGoThroughTransformBy)
{
    auto* probe = new ProbeImpl;
    KgeObject h(probe);
    h.translateBy({ 1, 2 });
    EXPECT_TRUE(probe->last == KgeMatrix2d::translation({ 1, 2 }));
    h.rotateBy(0.5, { 1, 1 });
    EXPECT_TRUE(probe->last == KgeMatrix2d::rotation(0.5, { 1, 1 }));
    h.scaleBy(3, { 2, 0 });
    EXPECT_TRUE(probe->last == KgeMatrix2d::scaling(3, { 2, 0 }));
    h.mirror(KgeLine::kXAxis);
    EXPECT_TRUE(probe->last == KgeMatrix2d::mirroring(KgeLine::kXAxis));
    EXPECT_EQ(probe->transforms, 4);
}

TEST(KgeObject, CopyOfALineIsAHeapRootHandle)
{
    const KgeLine line({ 1, 2 }, KgeVector2d(3, 4));
    const std::unique_ptr<KgeObject> copy(line.copy());
    EXPECT_EQ(copy->type(), Kge::kLine);
    EXPECT_NE(copy->impl(), line.impl());
    EXPECT_TRUE(*copy == line);
    EXPECT_TRUE(copy->isKindOf(Kge::kLinear));
    EXPECT_TRUE(copy->isKindOf(Kge::kCurve));
    EXPECT_TRUE(copy->isKindOf(Kge::kObject));
    EXPECT_FALSE(copy->isKindOf(Kge::kLineSeg));
}

TEST(KgeObject, HandlesOfDifferentTypesAreNeverEqual)
{
    const KgeLine3d line(KgePoint3d(0, 0, 0), KgePoint3d(1, 0, 0));
    const KgeLineSeg3d seg(KgePoint3d(0, 0, 0), KgePoint3d(1, 0, 0));
    EXPECT_FALSE(line == seg);
    EXPECT_TRUE(line != seg);
    EXPECT_TRUE(line == KgeLine3d(KgePoint3d(0, 0, 1e-11), KgeVector3d(1, 0, 0)));

    // The implementations' own operator compares the types before reading the other as its class.
    const KgePositionImpl position(KgePoint2d(1, 0));
    const KgeLineImpl lineImpl(KgePoint2d(1, 0), KgeVector2d(1, 0));
    EXPECT_FALSE(position == lineImpl);
    EXPECT_TRUE(position != lineImpl);
    EXPECT_FALSE(KgeLine3dImpl() == KgeLineSeg3dImpl());
    EXPECT_TRUE(KgeLineSeg3dImpl() == KgeLineSeg3dImpl());
}

TEST(KgeObject, KindOfChains)
{
    const struct {
        const KgeObject3dzx* impl;
        Kge::EntityId type;
        std::initializer_list<Kge::EntityId> kinds, notKinds;
    } cases3d[] = {
        { new KgeLineSeg3dImpl, Kge::kLineSeg3d, { Kge::kLineSeg3d, Kge::kLinear3d, Kge::kCurve3d, Kge::kObject3d },
            { Kge::kLine3d, Kge::kObject, Kge::kLineSeg } },
        { new KgeLine3dImpl, Kge::kLine3d, { Kge::kLine3d, Kge::kLinear3d, Kge::kCurve3d, Kge::kObject3d },
            { Kge::kLineSeg3d } },
        { new KgePosition3dImpl, Kge::kPosition3d, { Kge::kPosition3d, Kge::kPointObject3d, Kge::kObject3d },
            { Kge::kCurve3d } },
        { new KgePlaneImpl, Kge::kPlane, { Kge::kPlane, Kge::kPlanar, Kge::kObject3d }, { Kge::kCurve3d } },
        { new KgeObject3dzx, Kge::kObject3d, { Kge::kObject3d }, { Kge::kObject } },
    };
    for (const auto& c : cases3d) {
        EXPECT_EQ(c.impl->type(), c.type);
        for (Kge::EntityId id : c.kinds)
            EXPECT_TRUE(c.impl->isKindOf(id)) << c.type << " kind of " << id;
        for (Kge::EntityId id : c.notKinds)
            EXPECT_FALSE(c.impl->isKindOf(id)) << c.type << " not kind of " << id;
        delete c.impl;
    }
    const KgePositionImpl position;
    EXPECT_EQ(position.type(), Kge::kPosition);
    EXPECT_TRUE(position.isKindOf(Kge::kPointObject));
    EXPECT_TRUE(position.isKindOf(Kge::kObject));
    EXPECT_FALSE(position.isKindOf(Kge::kObject3d));
}

TEST(KgePosition, HoldsItsPointThroughEveryMotion)
{
    KgePosition p(3, 4);
    p.translateBy({ 1, 0 }).rotateBy(1, { 5, 5 }).scaleBy(2, { 0, 0 }).mirror(KgeLine::kYAxis);
    EXPECT_EQ(p.point2d().x, 3);
    EXPECT_EQ(p.point2d().y, 4);
    KgePosition3d q(1, 2, 3);
    q.translateBy({ 1, 0, 0 }).mirror(KgePlane::kXYPlane).rotateBy(1, { 0, 0, 1 }, KgePoint3d::kOrigin);
    EXPECT_TRUE(q.point3d() == KgePoint3d(1, 2, 3));
    EXPECT_TRUE(KgePoint3d(q) == KgePoint3d(1, 2, 3));

    EXPECT_TRUE(KgePosition(0, 0) == KgePosition(0, 1e-11));
    EXPECT_FALSE(KgePosition(0, 0) == KgePosition(0, 1e-9));
}

TEST(KgePosition, CopiesAndAssignments)
{
    KgePosition a(1, 2);
    KgePosition b(a);
    EXPECT_NE(a.impl(), b.impl());
    b.set(5, 6);
    EXPECT_EQ(a.point2d().x, 1);

    const KgeObjectzx* held = a.impl();
    a = b; // same kind: the point is copied in place
    EXPECT_EQ(a.impl(), held);
    EXPECT_EQ(a.point2d().y, 6);

    // Through the base handle a position replaces a different implementation by a clone.
    KgePointObject base;
    base.connectTo(new KgePointObjectzx);
    base = a;
    EXPECT_EQ(base.type(), Kge::kPosition);
    EXPECT_NE(base.impl(), a.impl());
    EXPECT_EQ(base.point2d().x, 5);

    KgePosition3d c(1, 2, 3), d;
    d = c;
    EXPECT_TRUE(d.point3d() == KgePoint3d(1, 2, 3));
    EXPECT_TRUE(KgePosition3d(d).set(7, 8, 9).point3d() == KgePoint3d(7, 8, 9));
}

TEST(KgeStaticImpl, DeletingThroughTheHandleFreesNoStorage)
{
    // Storage that is not from the heap: deleting it would fail under the address sanitizer.
    KgeStaticImplStorage<ProbeImpl> storage;
    ProbeImpl::destroyed = 0;
    {
        KgeObject constant(storage.create());
        const std::unique_ptr<KgeObject> copy(constant.copy());
        EXPECT_NE(copy->impl(), constant.impl());
    }
    EXPECT_EQ(ProbeImpl::destroyed, 2); // the copy and the static object, each once
}

TEST(KgeStaticImpl, ConstantEntitiesAndTheirCopies)
{
    {
        KgeLine copy(KgeLine::kXAxis);
        EXPECT_NE(copy.impl(), KgeLine::kXAxis.impl());
        copy.set({ 0, 1 }, KgeVector2d(1, 1));
        KgeLine assigned;
        assigned = KgeLine::kYAxis;
        EXPECT_TRUE(assigned.direction() == KgeVector2d(0, 1));
        const std::unique_ptr<KgeObject3d> heap(KgeLine3d::kZAxis.copy());
        EXPECT_EQ(heap->type(), Kge::kLine3d);
        KgePlane plane(KgePlane::kYZPlane);
        plane.set(KgePoint3d(0, 0, 1), KgeVector3d(0, 0, 1));
    }
    EXPECT_TRUE(KgeLine::kXAxis.direction() == KgeVector2d(1, 0));
    EXPECT_TRUE(KgeLine::kXAxis.pointOnLine() == KgePoint2d(0, 0));
    EXPECT_TRUE(KgeLine3d::kZAxis.direction() == KgeVector3d(0, 0, 1));
    EXPECT_TRUE(KgePlane::kYZPlane.normal() == KgeVector3d(1, 0, 0));
    EXPECT_TRUE(KgePlane::kZXPlane.normal() == KgeVector3d(0, 1, 0));
    EXPECT_TRUE(KgePlane().normal() == KgeVector3d(0, 0, 1));
}

TEST(KgeLinear, LineIntersectionAndTransform)
{
    KgePoint2d p(9, 9);
    EXPECT_TRUE(KgeLine({ 0, 1 }, KgeVector2d(1, 0)).intersectWith(KgeLine({ 2, 0 }, KgeVector2d(0, 3)), p));
    EXPECT_TRUE(p == KgePoint2d(2, 1));
    p.set(9, 9);
    EXPECT_FALSE(KgeLine({ 0, 1 }, KgeVector2d(1, 0)).intersectWith(KgeLine({ 0, 0 }, KgeVector2d(-2, 1e-11)), p));
    EXPECT_TRUE(p == KgePoint2d(9, 9));

    KgeLine line({ 1, 0 }, KgeVector2d(1, 0));
    line.rotateBy(std::numbers::pi / 2, { 0, 0 });
    EXPECT_TRUE(line.pointOnLine() == KgePoint2d(0, 1));
    EXPECT_TRUE(line.direction() == KgeVector2d(0, 1));

    KgeLineSeg3d seg(KgePoint3d(1, 1, 1), KgePoint3d(1, 1, 1));
    seg.transformBy(KgeMatrix3d::scaling(2));
    EXPECT_TRUE(seg.pointOnLine() == KgePoint3d(2, 2, 2));
    EXPECT_TRUE(seg.direction() == KgeVector3d(0, 0, 0));
    KgeLineSeg3d other(seg);
    EXPECT_TRUE(other == seg);
    other.set(KgePoint3d(0, 0, 0), KgeVector3d(0, 0, 4));
    EXPECT_TRUE(other.direction() == KgeVector3d(0, 0, 1));
}
