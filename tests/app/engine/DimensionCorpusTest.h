/*
 * A test fixture that starts the kernel and the drawing modules for each test, loads one drawing
 * and turns its dimensions into Item lists for dimcompare::compare. A test calls read first, since
 * byHandle, style and dimensions all work on the database it loads, and passes the ids it gets to
 * regenerate. regenerate changes the dimension in the loaded database, so a second call on the
 * same id takes the result of the first as its stored block. The static helpers only search Item
 * lists and need no database.
 */
#pragma once

// Shared drawings read into the engine database with the kernel's fonts, their dimensions
// regenerated in a given style and their generated blocks set beside the stored ones.
#include "BridgeTestSupport.h"
#include "DimensionBlockComparison.h"

#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/dimensions/TbDbDimension.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/text/KvShxFilesManage.h"
#include "foundation/KvKernel.h"
#include "foundation/KvKernelServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DimensionCorpusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts measure in the fonts generated at build time.
        const std::filesystem::path fonts = std::filesystem::path(bridgetest::ExecutableFolder()) / "fonts";
        // With an error code the iterator does not throw on a missing folder: it starts at its end
        // and no fonts are linked.
        std::error_code ignored;
        for (const auto& font : std::filesystem::directory_iterator(
                 std::filesystem::path(bridgetest::ProgramFolder()) / "fonts", ignored)) {
            const std::filesystem::path link = fonts / font.path().filename();
            // exists follows links and is false for one whose target is gone, hence the second
            // test. Files and links already present are left alone and stay out of m_links, so
            // TearDown does not remove them.
            if (!std::filesystem::exists(link) && !std::filesystem::is_symlink(link)) {
                std::filesystem::create_symlink(font.path(), link, ignored);
                m_links.push_back(link);
            }
        }
        // The kernel's SHX registry loads the default fonts, as the engine's start does.
        KvKernelServices services = Kv::GetKernelServices();
        // Only this one factory is replaced; the other services are handed back as they were. It
        // is set before InitKernel so that it is in place when the kernel starts.
        services.createShxFilesManage = []() -> IKvShxFilesManage* { return new KvShxFilesManage(); };
        Kv::SetKernelServices(services);
        Kv::InitKernel();
        Kv::InitArx();
        KvDwgModule::Init();
        // A failure here keeps the test body from running, but gtest still calls TearDown.
        ASSERT_TRUE(KvDwgInit::IsSucInit());
    }
    void TearDown() override
    {
        // The database goes first, while the modules it relies on are still up; these are then
        // shut down in the reverse order of SetUp.
        m_database.reset();
        KvDwgModule::Uninit();
        Kv::UnInitArx();
        Kv::UnInitKernel();
        std::error_code ignored;
        for (const std::filesystem::path& link : m_links)
            std::filesystem::remove(link, ignored);
    }

    // False means that no path was found for the drawing, which lets a test tell this apart from a
    // failed read. A read error marks the test as failed but still returns true. Reading again
    // replaces the database, so ids from the earlier drawing must not be used any more.
    bool read(const char* drawing)
    {
        const std::string path = bridgetest::CorpusFile(drawing);
        if (path.empty())
            return false;
        m_database = std::make_unique<TbDbDatabase>();
        EXPECT_EQ(m_database->readDwgFile(path.c_str(), 64, true, nullptr, Kcad::kReadContentStandard, nullptr), 0);
        return true;
    }
    TbDbObjectId byHandle(const char* handle)
    {
        TbDbObjectId id;
        EXPECT_EQ(KrxDbgUtils::handleStrToObjId(m_database.get(), handle, id), Kcad::eOk) << handle;
        return id;
    }
    // Looks the name up in the dimension styles of the loaded drawing; the id can be passed to
    // regenerate.
    TbDbObjectId style(const char* name)
    {
        TbDbSymbolTablePointer<TbDbDimStyleTable> table(m_database.get(), TbDb::kForRead);
        TbDbObjectId id;
        table->getAt(name, id);
        return id;
    }

    // The dimension regenerated in the style (null: its own); the stored and the generated block,
    // with the margin of the text zone.
    struct Blocks {
        std::vector<dimcompare::Item> stored;
        std::vector<dimcompare::Item> generated;
        // Stays 0 when the style cannot be opened, and the zone is then the bare text box.
        double margin = 0.0;
    };
    Blocks regenerate(TbDbObjectId id, TbDbObjectId styleId)
    {
        Blocks blocks;
        // Open for writing, because both the change of style and the recomputing alter the
        // dimension.
        TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForWrite);
        EXPECT_EQ(dimension.openStatus(), Kcad::eOk);
        if (dimension.openStatus() != Kcad::eOk)
            return blocks;
        // The stored block has to be captured before recomputeDimBlock. The Items are copies of
        // its values, so they stay valid whatever happens to the block afterwards.
        blocks.stored = dimcompare::snapshot(dimension->dimBlockId(), dimension->dimBlockTransform());
        if (!styleId.isNull())
            dimension->setDimensionStyle(styleId);
        EXPECT_EQ(dimension->recomputeDimBlock(true), Kcad::eOk);
        // Block id and transform are asked for again rather than reused, so the snapshot follows
        // the dimension to whichever block it has now.
        blocks.generated = dimcompare::snapshot(dimension->dimBlockId(), dimension->dimBlockTransform());
        // The text zone grows the measured text by the gap and then by the text height, as the
        // style in force gives them.
        TbDbObjectPointer<TbDbDimStyleTableRecord> inForce(dimension->dimensionStyle(), TbDb::kForRead);
        EXPECT_EQ(inForce.openStatus(), Kcad::eOk);
        if (inForce.openStatus() == Kcad::eOk) {
            const double scale = inForce->dimscale();
            // dimgap can be negative, which asks for a frame around the text, so its size alone
            // counts. With dimscale 2, dimgap -0.5 and dimtxt 2.5 the margin is 1 + 5 = 6.
            blocks.margin = std::fabs(inForce->dimgap() * scale) + inForce->dimtxt() * scale;
        }
        return blocks;
    }
    // Returns the first text, or null when there is none. The pointer leads into the list passed
    // in, so that list must outlive it and must not be changed meanwhile.
    static const dimcompare::Item* text(const std::vector<dimcompare::Item>& items)
    {
        for (const dimcompare::Item& item : items)
            if (item.kind == "TEXT")
                return &item;
        return nullptr;
    }
    static std::vector<dimcompare::Item> lines(const std::vector<dimcompare::Item>& items)
    {
        std::vector<dimcompare::Item> out;
        for (const dimcompare::Item& item : items)
            if (item.kind == "LINE")
                out.push_back(item);
        return out;
    }
    // The line may run either way, but one item must span both points; two pieces that together
    // cover the distance do not count.
    static bool hasLine(const std::vector<dimcompare::Item>& items, TbGePoint3d a, TbGePoint3d b)
    {
        for (const dimcompare::Item& line : lines(items))
            if ((dimcompare::same(line.ends[0], a) && dimcompare::same(line.ends[1], b))
                || (dimcompare::same(line.ends[0], b) && dimcompare::same(line.ends[1], a)))
                return true;
        return false;
    }
    // The ids of the dimensions in the current space of which wanted holds, in their order.
    template <class Wanted> std::vector<TbDbObjectId> dimensions(Wanted wanted)
    {
        std::vector<TbDbObjectId> ids;
        TbDbObjectPointer<TbDbBlockTableRecord> space(m_database->currentSpaceId(), TbDb::kForRead);
        EXPECT_EQ(space.openStatus(), Kcad::eOk);
        if (space.openStatus() != Kcad::eOk)
            return ids;
        TbDbBlockTableRecordIterator* raw = nullptr;
        space->newIterator(raw, true, true);
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step(true, true)) {
            TbDbEntity* entity = nullptr;
            if (it->getEntity(entity, TbDb::kForRead, false) != Kcad::eOk)
                continue;
            // wanted sees the dimension while it is open for reading and must not keep the
            // pointer, as the entity is closed right after. The collected ids remain usable.
            if (auto* dimension = dynamic_cast<TbDbDimension*>(entity); dimension != nullptr && wanted(dimension))
                ids.push_back(entity->objectId());
            entity->close();
        }
        return ids;
    }
    // Direction matters here: a line from (0,0) to (5,0) starts at (0,0) but not at (5,0).
    static bool startsLine(const std::vector<dimcompare::Item>& items, TbGePoint3d a)
    {
        for (const dimcompare::Item& line : lines(items))
            if (dimcompare::same(line.ends[0], a))
                return true;
        return false;
    }

    std::unique_ptr<TbDbDatabase> m_database;
    // The font links to be removed in TearDown.
    std::vector<std::filesystem::path> m_links;
};
