// The sample drawing that ./run.sh converts when it is given nothing to do.
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string narrow(const OdString& text)
{
    return std::string(text.c_str(), text.c_str() + text.getLength());
}

TEST(SampleDrawing, HoldsEveryKindOfTheFirstRun)
{
    OdStaticRxObject<ExHostAppServices> services;
    try {
        OdDbDatabasePtr db = services.readFile(OdString(KV_SAMPLE_DIR "/sample.dxf", CP_UTF_8));
        ASSERT_FALSE(db.isNull());
        OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
        EXPECT_TRUE(layers->has(OdString(L"Walls")));
        EXPECT_TRUE(layers->has(OdString(L"Notes")));
        std::vector<std::string> entities;
        OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = modelSpace->newIterator(); !it->done(); it->step())
            entities.push_back(narrow(it->objectId().getHandle().ascii()) + " "
                + narrow(it->objectId().safeOpenObject()->isA()->name()));
        const std::vector<std::string> expected = { "30 AcDbLine", "31 AcDbArc", "32 AcDbCircle", "33 AcDbText",
            "34 AcDbPolyline", "35 AcDbBlockReference" };
        EXPECT_EQ(entities, expected);
    } catch (const OdError& e) {
        ADD_FAILURE() << "OdError " << e.code();
    }
}

} // namespace
