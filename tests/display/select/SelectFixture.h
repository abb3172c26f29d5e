#pragma once

#include "tests/display/DisplayDocumentTest.h"

#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "display/view/KvRegen.h"
#include "display/view/KvZoom.h"
#include "foundation/KvKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A filter chain released with the test.
struct Chain {
    explicit Chain(resbuf* head)
        : rb(head)
    {
    }
    ~Chain() { Kv::tbutRelRb(rb); }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    resbuf* rb;
};

// The active document over a 1700 x 1200 view whose model layout has the current display handle,
// with helpers that fill its drawing and regenerate it.
class SelectFixture : public DisplayDocumentTest {
protected:
    void SetUp() override
    {
        DisplayDocumentTest::SetUp();
        Kv::SetActiveDoc(document.get());
    }
    void TearDown() override
    {
        Kv::SetActiveDoc(nullptr);
        DisplayDocumentTest::TearDown();
    }

    TbDbObjectId addLayer(const char* name, bool locked = false)
    {
        return DisplayDocumentTest::addLayer(name, false, locked);
    }
    // Shows the window (x1, y1)-(x2, y2) and regenerates the model layout.
    void regen(double x1 = -10, double y1 = -10, double x2 = 110, double y2 = 110)
    {
        ASSERT_TRUE(Kv::ZoomW(x1, y1, 0, x2, y2, 0, doc(), nullptr, false));
        ASSERT_TRUE(Kv::Regen(doc(), -1, TbDbObjectId::kNull, true));
    }
};
