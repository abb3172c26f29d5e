#pragma once

#include "tests/display/gi/TraitsTestSupport.h"
#include "tests/display/graphunit/GraphUnitFixture.h"

#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/vertex/KvVBOObject.h"
#include "tests/support/VertexDataTestSupport.h"

#include <memory>
#include <vector>

// Traits over a display handle (one drawing unit is two logic units), a collecting builder on it
// and the world geometry with its world draw over both.
class WorldGeometryTest : public TraitsTest {
protected:
    void SetUp() override
    {
        TraitsTest::SetUp();
        KvViewData* view = KvDisplay::GetViewData(handle);
        view->SetDToL(TbGeMatrix3d::translation(TbGeVector3d(1000, 3000, 0)) * TbGeMatrix3d::scaling(2, 2, 1));
        view->m_dDocToLogicScale = 2.0;
        builder = std::make_unique<CollectingBuilder>(handle);
        geometry = std::make_unique<TbGiWorldGeometryImp>(builder.get());
        worldDraw = std::make_unique<TbGiWorldDrawImp>(
            geometry.get(), traits.get(), nullptr, static_cast<TbGiRegenType>(4), 0);
        subject = entity(TbDbObjectId::kNull, 1);
        traits->setupForEntity(subject.get(), TbDbObjectId::kNull);
    }
    void TearDown() override
    {
        worldDraw.reset();
        geometry.reset();
        builder.reset();
        subject.reset();
        TraitsTest::TearDown();
    }

    size_t units() const { return builder->units.size(); }
    // Every vertex of unit i, in drawing coordinates.
    std::vector<TbGePoint3d> pointsOf(size_t i) const
    {
        return unitDocPoints(builder->units.at(i), KvDisplay::GetViewData(handle));
    }

    std::unique_ptr<CollectingBuilder> builder;
    std::unique_ptr<TbGiWorldGeometryImp> geometry;
    std::unique_ptr<TbGiWorldDrawImp> worldDraw;
    std::unique_ptr<BoxEntity> subject;
};

