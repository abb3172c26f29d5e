#include "DbTestSupport.h"

#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbIndexFilterManager.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSpatialFilter.h"

#include <gtest/gtest.h>

TEST(SortentsTable, RelativeDrawOrderAndSortedIteration)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId a = appendTestLine(db);
    const OdDbObjectId b = appendTestLine(db);
    const OdDbObjectId c = appendTestLine(db);
    const OdDbObjectId d = appendTestLine(db);
    EXPECT_TRUE(modelSpace->getSortentsTable(false).isNull());
    OdDbSortentsTablePtr sortents = modelSpace->getSortentsTable(true);
    ASSERT_FALSE(sortents.isNull());
    EXPECT_EQ(sortents->blockId(), modelSpace->objectId());
    EXPECT_EQ(modelSpace->getSortentsTable(false).get(), sortents.get());

    // Entities given draw orders 5, 1, 3 (a, b, c) are drawn b, c, a; d keeps its place after them.
    sortents->setRelativeDrawOrder(OdDbObjectIdArray { b, c, a });
    OdDbObjectIdArray order;
    sortents->getFullDrawOrder(order, 0);
    EXPECT_EQ(order, (OdDbObjectIdArray { b, c, a, d }));

    OdDbObjectIdArray walked;
    for (OdDbObjectIteratorPtr it = modelSpace->newIterator(true, true, true); !it->done(); it->step())
        walked.append(it->objectId());
    EXPECT_EQ(walked, order);

    sortents->moveToTop(OdDbObjectIdArray { b });
    sortents->getFullDrawOrder(order);
    EXPECT_EQ(order.last(), b);
    c.safeOpenObject(OdDb::kForWrite)->erase();
    sortents->getFullDrawOrder(order);
    EXPECT_EQ(order.size(), 3u);
    // The table is kept in the extension dictionary under its usual name.
    OdDbDictionaryPtr xdict = modelSpace->extensionDictionary().safeOpenObject();
    EXPECT_EQ(xdict->getAt(L"ACAD_SORTENTS"), sortents->objectId());
}

TEST(SpatialFilter, WindowDefinitionAndFilterManager)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbEntityPtr reference = appendTestLine(db).safeOpenObject(OdDb::kForWrite);
    OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
    OdGePoint2dArray window { OdGePoint2d(10, 20), OdGePoint2d(10, 0), OdGePoint2d(0, 0), OdGePoint2d(0, 20),
        OdGePoint2d(10, 20) };
    filter->setDefinition(window, OdGeMatrix3d::kIdentity, 1e300, 1e300, true);
    EXPECT_TRUE(filter->isEnabled());
    EXPECT_FALSE(filter->frontClipEnabled());
    EXPECT_FALSE(filter->backClipDistEnabled());
    EXPECT_EQ(filter->normal(), OdGeVector3d(0, 0, 1));
    EXPECT_EQ(filter->origin(), OdGePoint3d(0, 0, 0));

    OdDbIndexFilterManager::addFilter(reference, filter);
    EXPECT_EQ(OdDbIndexFilterManager::numFilters(reference), 1);
    OdDbDictionaryPtr xdict = reference->extensionDictionary().safeOpenObject();
    OdDbDictionaryPtr filters = xdict->getAt(L"ACAD_FILTER", OdDb::kForRead);
    ASSERT_FALSE(filters.isNull());
    EXPECT_EQ(filters->getAt(L"SPATIAL"), filter->objectId());
    EXPECT_EQ(OdDbIndexFilterManager::getFilter(reference, OdDbSpatialFilter::desc()).get(), filter.get());

    OdGiClipBoundary boundary;
    bool enabled = false;
    filter->getDefinition(boundary, enabled, false);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(boundary.m_bDrawBoundary);
    ASSERT_EQ(boundary.m_Points.size(), 5u);
    EXPECT_EQ(boundary.m_Points[1], OdGePoint2d(10, 0));
    EXPECT_TRUE(boundary.m_xInverseBlockRefXForm.isEqualTo(OdGeMatrix3d::kIdentity));

    // Definition by boundary record, with clip planes.
    OdGiClipBoundary clip;
    clip.m_vNormal = OdGeVector3d(0, 0, 1);
    clip.m_Points = window;
    clip.m_bClippingFront = true;
    clip.m_dFrontClipZ = 5.0;
    filter->setFilterInverted(true);
    filter->setDefinition(clip, false);
    EXPECT_TRUE(filter->frontClipEnabled());
    EXPECT_EQ(filter->frontClipDist(), 5.0);
    EXPECT_FALSE(filter->isEnabled());
    EXPECT_TRUE(filter->isFilterInverted());
    EXPECT_TRUE(OdDbIndexFilterManager::removeFilter(reference, OdDbSpatialFilter::desc()));
    EXPECT_EQ(OdDbIndexFilterManager::numFilters(reference), 0);
}
