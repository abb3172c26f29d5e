/*
 * Checks that links which can only be set after the entity pass, from groups to members and from
 * viewports to clip entities, are filled in by DoReplace. A test fills the context's
 * source-to-target id maps by hand, records the links with the AddMap methods and calls DoReplace,
 * which has to translate the recorded ids through those maps. The context starts out reading, from
 * kit to engine, so the writing tests call SetReading(false) first. An id with no usable mapping
 * must leave no trace in the target.
 */
#include "ConversionTestSupport.h"

#include "conversion/KvOptLastReplaceId.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbGroup.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbViewport.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbViewport.h"

#include <memory>
#include <set>
#include <vector>

namespace {

class KvOptLastReplaceIdTest : public ContextTest {
protected:
    KvOptLastReplaceId& record() { return *context->GetLastReplaceId(); }

    // An engine entity appended to model space.
    TbDbObjectId addEngine(TbDbEntity* entity)
    {
        // The space record closes when the function returns, so several entities can be added in a
        // row. The entity has to be closed by hand: appending gives it to the database but leaves
        // it open, and later steps reach it by its id.
        TbDbObjectPointer<TbDbBlockTableRecord> space(database->modelSpace(), TbDb::kForWrite);
        TbDbObjectId id;
        space->appendAcDbEntity(id, entity);
        entity->close();
        return id;
    }
    TbDbObjectId addEngineLine(double x)
    {
        return addEngine(new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0)));
    }

    // A kit entity appended to paper space.
    OdDbObjectId addKit(OdDbEntityPtr entity)
    {
        OdDbBlockTableRecordPtr space = odDatabase->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
        entity->setDatabaseDefaults(odDatabase);
        return space->appendOdDbEntity(entity);
    }
    OdDbObjectId addKitLine(double x)
    {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(x, 0, 0));
        line->setEndPoint(OdGePoint3d(x, 1, 0));
        return addKit(line);
    }
    OdDbObjectId addKitPolyline()
    {
        // A closed right triangle with sides 4, 3 and 5, which is a plausible non-rectangular clip
        // boundary for a viewport.
        OdDbPolylinePtr polyline = OdDbPolyline::createObject();
        polyline->addVertexAt(0, OdGePoint2d(0, 0));
        polyline->addVertexAt(1, OdGePoint2d(4, 0));
        polyline->addVertexAt(2, OdGePoint2d(4, 3));
        polyline->setClosed(true);
        return addKit(polyline);
    }

    // Returning a set drops the order of the members, so the reading test checks membership alone;
    // the order is checked in the writing test.
    std::set<TbDbObjectId> engineMembers(TbDbObjectId groupId)
    {
        TbDbObjectPointer<TbDbGroup> group(groupId, TbDb::kForRead);
        std::set<TbDbObjectId> ids;
        group->allEntityIds(ids);
        return ids;
    }

};

TEST_F(KvOptLastReplaceIdTest, ReadingAppendsTheConvertedMembersOnly)
{
    // Three kit members, of which the entity pass converted the first and the third; the second
    // record for the group is ignored.
    const OdDbObjectId kit[] = { addKitLine(0), addKitLine(1), addKitLine(2) };
    const TbDbObjectId first = addEngineLine(0);
    const TbDbObjectId third = addEngineLine(2);
    // There is no entry for kit[1], which stands for a member the entity pass did not convert.
    // DoReplace has to skip it rather than append a null id.
    context->m_entitiesOd2Tb.emplace(kit[0], first);
    context->m_entitiesOd2Tb.emplace(kit[2], third);
    TbDbObjectId groupId;
    {
        TbDbDictionary* groups = nullptr;
        ASSERT_EQ(database->getGroupDictionary(groups, TbDb::kForWrite), Kcad::eOk);
        auto* group = new TbDbGroup("Three", true);
        ASSERT_EQ(groups->setAt("Three", group, groupId), Kcad::eOk);
        // The group and its dictionary are closed before DoReplace runs, so that neither is still
        // open for writing when the group is filled.
        group->close();
        groups->close();
    }

    OdDbObjectIdArray members;
    for (const OdDbObjectId& id : kit)
        members.append(id);
    record().AddMap_GroupKv2Od(groupId, members);
    // Were this empty list to replace the first record, the group would end up without members and
    // the comparison below would fail.
    record().AddMap_GroupKv2Od(groupId, OdDbObjectIdArray());
    record().DoReplace();

    EXPECT_EQ(engineMembers(groupId), (std::set<TbDbObjectId> { first, third }));
}

TEST_F(KvOptLastReplaceIdTest, WritingAppendsTheWrittenMembersInOrder)
{
    const TbDbObjectId engine[] = { addEngineLine(0), addEngineLine(1), addEngineLine(2) };
    const OdDbObjectId first = addKitLine(0);
    const OdDbObjectId third = addKitLine(2);
    // The pairs go in as third, first, second, so the expected order of first then third can come
    // only from the recorded member list. The middle line is mapped to a null id, unlike the
    // reading test, where the entry is absent; both cases must be skipped.
    context->m_entitiesTb2Od.emplace(engine[2], third);
    context->m_entitiesTb2Od.emplace(engine[0], first);
    context->m_entitiesTb2Od.emplace(engine[1], OdDbObjectId());
    OdDbGroupPtr group = OdDbGroup::createObject();
    const OdDbObjectId groupId = odDatabase->addOdDbObject(group);
    // Dropping the smart pointer releases the open group, so DoReplace can open it again through
    // groupId.
    group = nullptr;

    TbArray<TbDbObjectId> members;
    for (const TbDbObjectId& id : engine)
        members.append(id);
    context->SetReading(false);
    record().AddMap_GroupOd2Kv(groupId, members);
    record().AddMap_GroupOd2Kv(groupId, TbArray<TbDbObjectId>());
    record().DoReplace();

    OdDbGroupPtr written = groupId.safeOpenObject();
    OdDbObjectIdArray ids;
    written->allEntityIds(ids);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], first);
    EXPECT_EQ(ids[1], third);
}

TEST_F(KvOptLastReplaceIdTest, ReadingSetsTheConvertedClipEntity)
{
    const OdDbObjectId kitClip = addKitPolyline();
    const OdDbObjectId kitUnconverted = addKitPolyline();
    // The engine counterpart is a plain line although the kit clip is a polyline. The ids alone
    // are compared, so the type does not matter here.
    const TbDbObjectId clip = addEngineLine(0);
    context->m_entitiesOd2Tb.emplace(kitClip, clip);
    const TbDbObjectId clipped = addEngine(new TbDbViewport());
    const TbDbObjectId unclipped = addEngine(new TbDbViewport());

    record().AddMap_KvViewport(clipped, kitClip);
    // kitUnconverted is missing from m_entitiesOd2Tb, so the second viewport must keep its null
    // clip id instead of receiving a wrong one.
    record().AddMap_KvViewport(unclipped, kitUnconverted);
    // The writing maps are not replayed while reading.
    record().AddMap_OdViewport(OdDbObjectId(), clip);
    record().DoReplace();

    TbDbObjectPointer<TbDbViewport> viewport(clipped, TbDb::kForRead);
    EXPECT_EQ(viewport->nonRectClipEntityId(), clip);
    TbDbObjectPointer<TbDbViewport> other(unclipped, TbDb::kForRead);
    EXPECT_TRUE(other->nonRectClipEntityId().isNull());
}

TEST_F(KvOptLastReplaceIdTest, WritingSetsTheWrittenClipEntityOnly)
{
    const TbDbObjectId clip = addEngineLine(0);
    const TbDbObjectId unwritten = addEngineLine(1);
    const OdDbObjectId kitClip = addKitPolyline();
    context->m_entitiesTb2Od.emplace(clip, kitClip);
    const OdDbObjectId clipped = addKit(OdDbViewport::createObject());
    const OdDbObjectId unclipped = addKit(OdDbViewport::createObject());

    context->SetReading(false);
    record().AddMap_OdViewport(clipped, clip);
    // The engine line called unwritten has no entry in m_entitiesTb2Od, so its viewport must stay
    // unclipped while the first one receives kitClip.
    record().AddMap_OdViewport(unclipped, unwritten);
    record().DoReplace();

    EXPECT_EQ(OdDbViewportPtr(clipped.safeOpenObject())->nonRectClipEntityId(), kitClip);
    EXPECT_TRUE(OdDbViewportPtr(unclipped.safeOpenObject())->nonRectClipEntityId().isNull());
}

} // namespace
