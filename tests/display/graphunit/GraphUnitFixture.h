#pragma once

#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A builder that does not add to a space and keeps the units it is handed; it frees them.
class CollectingBuilder : public GraphUnitOpt {
public:
    explicit CollectingBuilder(void* handle)
        : GraphUnitOpt(handle, false, -1)
    {
    }
    ~CollectingBuilder() override
    {
        for (SpaceData::stuGraphUnit* unit : units)
            FreeGraphUnitStatic(unit);
    }
    void OnAddGraphUnitData(SpaceData::stuGraphUnit* unit) override { units.push_back(unit); }

    std::vector<SpaceData::stuGraphUnit*> units;
};

// A display handle whose document-to-logic matrix maps (x, y) to (2x + 1000, 2y + 3000) (a pixel is one
// drawing unit), and display parameters that use their own line property. Every handle made is
// released.
class GraphUnitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_baseline = KvDisplay::LiveHandleCount();
        m_handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kModelSpace);
        KvViewData* view = KvDisplay::GetViewData(m_handle);
        view->SetDToL(TbGeMatrix3d::translation(TbGeVector3d(1000, 3000, 0)) * TbGeMatrix3d::scaling(2, 2, 1));
        view->m_dDocToLogicScale = 2.0;
        m_param.pLineProperty = &m_param.lineProperty;
    }
    void TearDown() override
    {
        KvDisplay::Release(m_handle);
        EXPECT_EQ(KvDisplay::LiveHandleCount(), m_baseline) << "a display handle was not released";
    }

    template <class Builder> void bind(Builder& builder, long long unitId = 42, long long entityId = 7)
    {
        builder.m_pDisplayParam = &m_param;
        builder.m_llUnitId = unitId;
        builder.m_llEntityId = entityId;
    }
    SpaceData* store() const { return KvDisplay::GetSpaceData(m_handle); }

    long m_baseline = 0;
    void* m_handle = nullptr;
    Kv::stuDisplayParam m_param;
};

// The fixture with a collecting builder bound to its handle and display parameters.
class CollectingFixture : public GraphUnitFixture {
protected:
    void SetUp() override
    {
        GraphUnitFixture::SetUp();
        builder = std::make_unique<CollectingBuilder>(m_handle);
        bind(*builder);
    }
    void TearDown() override
    {
        builder.reset();
        GraphUnitFixture::TearDown();
    }

    std::unique_ptr<CollectingBuilder> builder;
};
