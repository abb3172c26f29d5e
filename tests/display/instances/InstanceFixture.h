/*
 * Gives tests a small drawing of blocks and references together with a set of display spaces over
 * it. A test first builds its content with instanced, insert and clip, then calls regen, and only
 * then looks at the result through space and only, since the spaces start out empty. The spaces
 * belong to the fixture and are not attached to the document's view. They are made after the
 * document and destroyed before it.
 */
#pragma once

// A document whose model space holds blocks drawn as instances, with block-record display spaces made
// over it as a view with a window would make them.

#include "tests/display/DisplayDocumentTest.h"

#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

class InstanceFixture : public DisplayDocumentTest {
protected:
    // A block drawn as instances holding one line from (0, 0) to (size, size) (none for size 0).
    TbDbObjectId instanced(const char* name, double size = 10)
    {
        const TbDbObjectId block = addBlock(name);
        // Size 0 leaves the block empty so that a test can add geometry of its own.
        if (size > 0)
            add(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(size, size, 0)), block);
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        // This flag is what sets the block apart from one made with addBlock alone, which is drawn
        // the ordinary way.
        record->setIsInstanceworldDraw(true);
        return block;
    }
    // A null owner puts the reference into model space, which makes it a root reference; a block
    // as owner nests it.
    TbDbObjectId insert(TbDbObjectId block, TbDbObjectId owner, TbGePoint3d at = TbGePoint3d(0, 0, 0),
        TbDbObjectId layer = TbDbObjectId::kNull)
    {
        auto* reference = new TbDbBlockReference(at, block);
        // A null layer leaves the new reference on the layer it starts with.
        if (!layer.isNull())
            reference->setLayer(layer);
        return add(reference, owner);
    }
    void clip(TbDbObjectId reference, double minX, double minY, double maxX, double maxY, bool inverted = false)
    {
        TbDbObjectPointer<TbDbBlockReference> open(reference, TbDb::kForWrite);
        TbDbObjectPointer<TbDbSpatialFilter> filter(open->createSpatialFilter(), TbDb::kForWrite);
        // A failed ASSERT leaves only this helper; the calling test carries on without the clip.
        ASSERT_NE(filter.object(), nullptr);
        TbArray<TbGePoint2d> points;
        // The corners go round the rectangle in order, starting at the minimum, and the first one
        // is not repeated at the end.
        for (const TbGePoint2d& p :
            { TbGePoint2d(minX, minY), TbGePoint2d(maxX, minY), TbGePoint2d(maxX, maxY), TbGePoint2d(minX, maxY) })
            points.append(p);
        filter->setBoundary(points);
        filter->setFilterInverted(inverted);
    }
    // The default callback never asks to stop, so the regeneration runs through.
    bool regen(const std::function<bool()>& stop = [] { return false; })
    {
        return spaces->Regen(db->modelSpace(), stop);
    }
    KvDisplayBlockReocrdSpace* space(TbDbObjectId block) { return spaces->GetBlockRecordSpace(block); }
    // The only instance of the block's space.
    KvDisplayBlockReocrdInstance* only(TbDbObjectId block)
    {
        KvDisplayBlockReocrdSpace* s = space(block);
        EXPECT_NE(s, nullptr);
        if (s == nullptr || s->m_instances.size() != 1)
            return nullptr;
        return s->m_instances.begin()->second;
    }

    void SetUp() override
    {
        DisplayDocumentTest::SetUp();
        spaces = std::make_unique<KvDisplayBlockReocrdSpaces>(document.get());
    }
    void TearDown() override
    {
        // The spaces were made from the document's pointer, so they go before the base class takes
        // the document down.
        spaces.reset();
        DisplayDocumentTest::TearDown();
    }
    std::unique_ptr<KvDisplayBlockReocrdSpaces> spaces;
};

