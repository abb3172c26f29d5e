// The blocks of dimensions: the arrow blocks and primitives the generator adds, the regeneration of
// a dimension's block and its drawing.
#include "tests/database/entities/EntityTestSupport.h"
#include "tests/database/entities/GiImpRecorder.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/TbDbPolyline.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbSolid.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/text/TbDbMText.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the point mode of the traits whenever a point is drawn.
class PointModeProbe : public RecordingGeometryImp {
public:
    // Keeps a reference to the traits, so they must outlive the probe and be the same ones the
    // world draw uses.
    explicit PointModeProbe(TbGiSubEntityTraitsImp& traits)
        : m_traits(traits)
    {
    }
    bool point(const TbGePoint3d& position) override
    {
        // The mode is read during the call, since by the time drawing has finished it may have
        // been put back.
        modes.push_back(m_traits.PointMode());
        return RecordingGeometryImp::point(position);
    }
    // One entry for each point drawn, so its length also tells how many points there were.
    std::vector<int> modes;

private:
    TbGiSubEntityTraitsImp& m_traits;
};

// Fixture that drives the block generator directly and also draws whole dimensions. The generator
// and the tests share one array of variables: a test writes to records and the generator sees it
// at the next call.
class DimensionBlockTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // Sized once, before the pointer is handed over. A later resize could move the storage and
        // leave the generator pointing at freed memory.
        records.resize(MakeDimensions::kVariableCount);
        generator.dimvars = records.data();
        generator.InitData();
        // Set after InitData so that it cannot overwrite them. With a scale of 1 the drawn arrow
        // size is plainly 0.18.
        records[DimVar::DIMASZ].realValue = 0.18;
        records[DimVar::DIMSCALE].realValue = 1.0;
    }

    TbDbObjectId blockId(const char* name)
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(db.get(), TbDb::kForRead);
        // Left null when the name is not found, as the result of getAt is not looked at; callers
        // test the id with isNull.
        TbDbObjectId id;
        table->getAt(name, id);
        return id;
    }
    int blockCount()
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(db.get(), TbDb::kForRead);
        // Compared before and after a call to show whether a block was added.
        return table->getSize();
    }
    // The entities of a block record, oldest first.
    std::vector<TbDbObjectId> entitiesOf(TbDbObjectId block)
    {
        std::vector<TbDbObjectId> ids;
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForRead);
        // A block that cannot be opened gives an empty list, the same answer as an empty block. It
        // therefore has to be closed, or at least not open for writing, before this is called.
        if (record.openStatus() != Kcad::eOk)
            return ids;
        TbDbBlockTableRecordIterator* iterator = nullptr;
        // The same two flags are used for the start and for each step: begin at the far end, go
        // backwards and skip erased entities. Starting and stepping have to agree, or the walk
        // would end at once. The newest entity comes last, which tests use through back().
        record->newIterator(iterator, false, true);
        for (; !iterator->done(); iterator->step(false, true)) {
            TbDbObjectId id;
            iterator->getEntityId(id);
            ids.push_back(id);
        }
        // The iterator belongs to the caller and is freed before the record closes on return.
        delete iterator;
        return ids;
    }
    // The entities of a block record described as text, oldest first.
    std::vector<std::string> describe(TbDbObjectId block)
    {
        std::vector<std::string> out;
        for (const TbDbObjectId& id : entitiesOf(block)) {
            TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
            std::string text;
            // Lines, solids and polylines are written out with their coordinates; another kind
            // gives just its class name. A circle's centre and radius are therefore not compared
            // by this text.
            if (auto* line = dynamic_cast<TbDbLine*>(entity.object())) {
                text = "line " + gi_recorder::text(line->startPoint()) + " " + gi_recorder::text(line->endPoint());
            } else if (auto* solid = dynamic_cast<TbDbSolid*>(entity.object())) {
                text = "solid";
                // A solid has four corners even when it is a triangle; the third corner then
                // appears twice.
                for (unsigned short i = 0; i < 4; ++i) {
                    TbGePoint3d corner;
                    solid->getPointAt(i, corner);
                    text += " " + gi_recorder::text(corner);
                }
            } else if (auto* polyline = dynamic_cast<TbDbPolyline*>(entity.object())) {
                text = polyline->isClosed() ? "closed polyline" : "polyline";
                for (unsigned i = 0; i < polyline->numVerts(); ++i) {
                    TbGePoint3d vertex;
                    polyline->getPointAt(i, vertex);
                    // For each vertex the text carries the bulge after b and the start and end
                    // width after w.
                    double bulge = 0, start = 0, end = 0;
                    polyline->getBulgeAt(i, bulge);
                    polyline->getWidthsAt(i, start, end);
                    text += " " + gi_recorder::text(vertex) + " b" + gi_recorder::text(bulge) + " w"
                        + gi_recorder::text(start) + "," + gi_recorder::text(end);
                }
            } else {
                text = entity->isA()->name();
            }
            // Colour and line weight are the raw numbers. Colour 0 is by block, and weights -2 and
            // -1 are by block and by layer.
            text += " c" + std::to_string(entity->colorIndex()) + " lw" + std::to_string(entity->lineWeight());
            out.push_back(text);
        }
        return out;
    }

    // Draws the dimension through a world draw of the system's own kind; the recorded calls.
    std::vector<std::string> draw(TbDbObjectId id, bool* result = nullptr)
    {
        // A new recorder for each call, so the returned list holds the calls of this drawing
        // alone.
        RecordingGeometryImp geometry;
        TbGiSubEntityTraitsImp traits(db.get(), nullptr, 1.0, false, nullptr);
        TbGiWorldDrawImp worldDraw(&geometry, &traits, nullptr, static_cast<TbGiRegenType>(4), 0);
        // Opened for reading, yet drawing may still build or refill the block of the dimension. It
        // closes on return, so a test can reopen it for writing.
        TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForRead);
        const bool drawn = dimension->worldDraw(&worldDraw);
        if (result != nullptr)
            *result = drawn;
        return geometry.calls;
    }
    TbDbObjectId blockOf(TbDbObjectId id)
    {
        // Opens the dimension briefly, so it must not be called while the test holds it open for
        // writing.
        TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForRead);
        return dimension->dimBlockId();
    }
    static TbDbRotatedDimension* rotated()
    {
        // Ten units between the extension points, with the dimension line passing through y = 2.
        // No style is given. The caller owns the object until it is appended.
        return new TbDbRotatedDimension(
            0.0, TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(5, 2, 0), nullptr, TbDbObjectId());
    }
    // A marker line in the block: it survives only while the block is not regenerated.
    TbDbObjectId mark(TbDbObjectId block) { return addTo(block, new TbDbLine(TbGePoint3d(), TbGePoint3d(1, 1, 0))); }

    MakeDimensions generator { 1 };
    // The storage behind the generator's variable pointer, indexed by the DimVar names.
    std::vector<cmd_dimvars> records;
    cmd_dimeparlink link;
};

TEST_F(DimensionBlockTest, ArrowBlocksAreMadeOnceWithTheirGeometry)
{
    // Arrow blocks are drawn at unit size with the tip at the origin and the body towards negative
    // x; size and turning come from the reference. Colour and weight are by block, so the
    // reference decides them too.
    const std::string tail = "line (0,0,0) (-1,0,0) c0 lw-2";
    // Starts half a unit back, because a dot of radius 0.5 covers the part before it.
    const std::string halfTail = "line (-0.5,0,0) (-1,0,0) c0 lw-2";
    // Name as given, block name expected and its entities in order of creation. The numbers follow
    // from unit size: the architectural tick is one unit long at 45 degrees and 0.125 wide, the
    // closed arrow has a half width of 1/6, and the integral sign is made of pieces 0.25 long, the
    // first ending at (0.25 sin 30, 0.25 cos 30) = (0.125, 0.216506).
    const struct {
        const char* given;
        const char* block;
        std::vector<std::string> entities;
    } arrows[] = {
        { "_Oblique", "_OBLIQUE", { "line (-0.5,-0.5,0) (0.5,0.5,0) c0 lw-2", tail } },
        { "_ARCHTICK", "_ARCHTICK",
            { "solid (0.397748,0.309359,0) (0.309359,0.397748,0) (-0.309359,-0.397748,0) (-0.397748,-0.309359,0) c0 "
              "lw-2",
                tail } },
        // The second vertex ends at the polyline's constant width, which it has none of.
        { "_dot", "_DOT", { "closed polyline (-0.25,0,0) b0 w0.5,0.5 (0.25,0,0) b0.5 w0.5,0 c0 lw-2", halfTail } },
        { "_CLOSED", "_CLOSED",
            { "line (0,0,0) (-1,-0.166667,0) c0 lw-2", "line (-1,-0.166667,0) (-1,0.166667,0) c0 lw-2",
                "line (-1,0.166667,0) (0,0,0) c0 lw-2", tail } },
        { "_DATUMFILLED", "_DATUMFILLED", { "solid (0,0.5,0) (0,-0.5,0) (-1,0,0) (-1,0,0) c0 lw-2" } },
        { "_DOTBLANK", "_DOTBLANK", { "TbDbCircle c0 lw-2", halfTail } },
        { "_INTEGRAL", "_INTEGRAL",
            { "line (0,0,0) (-0.125,-0.216506,0) c0 lw-2", "line (-0.125,-0.216506,0) (-0.341506,-0.341506,0) c0 lw-2",
                "line (0,0,0) (0.125,0.216506,0) c0 lw-2", "line (0.125,0.216506,0) (0.341506,0.341506,0) c0 lw-2",
                tail } },
        { "_NONE", "_NONE", {} },
    };
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.given);
        KvStringA name = arrow.given;
        // The name is passed by reference and comes back in the block's spelling, so "_Oblique"
        // turns into "_OBLIQUE".
        ASSERT_TRUE(generator.checkBlock(name, db.get(), &link, records.data()));
        EXPECT_EQ(name, arrow.block);
        const TbDbObjectId block = blockId(arrow.block);
        ASSERT_FALSE(block.isNull());
        EXPECT_EQ(describe(block), arrow.entities);
        // A second dimension finds the block and adds nothing.
        const int blocks = blockCount();
        // Restored to the spelling given, because the first call has rewritten it; the second
        // lookup must succeed from the same input.
        name = arrow.given;
        EXPECT_TRUE(generator.checkBlock(name, db.get(), &link, records.data()));
        EXPECT_EQ(blockCount(), blocks);
        // The block count alone would miss a second set of entities added to the existing block.
        EXPECT_EQ(entitiesOf(block).size(), arrow.entities.size());
    }
    // Only the exact names count as arrows the generator can make.
    for (const char* name : { "_CLOSE", "A", "_", "", "_closefilled", "MYARROW" }) {
        // "_CLOSE" is the beginning of "_CLOSED" and must not match it. "_closefilled" is refused
        // as well: that arrow is drawn directly as a solid and needs no block.
        EXPECT_FALSE(MakeDimensions::IsInternalArrow(name)) << name;
        const int blocks = blockCount();
        KvStringA given = name;
        EXPECT_FALSE(generator.checkBlock(given, db.get(), &link, records.data())) << name;
        // A refused name must not leave an empty block behind.
        EXPECT_EQ(blockCount(), blocks) << name;
    }
    // Exact means the whole name, not its case.
    EXPECT_TRUE(MakeDimensions::IsInternalArrow("_open30"));
    records[DimVar::DIMBLK].stringValue = "_archtick";
    // This asks for something narrower than being an arrow the generator can make: the
    // architectural tick is accepted, in lower case too, while "_DOT" is not, although its block
    // can be made.
    EXPECT_TRUE(MakeDimensions::IsValidBlockName(DimVar::DIMBLK, records.data()));
    records[DimVar::DIMBLK].stringValue = "_DOT";
    EXPECT_FALSE(MakeDimensions::IsValidBlockName(DimVar::DIMBLK, records.data()));
}

TEST_F(DimensionBlockTest, PrimitivesTakeTheirPropertiesAndLayer)
{
    const TbDbObjectId target = addBlock("*U2");
    // One write-opened record serves the calls below and stays open until the explicit close.
    TbDbObjectPointer<TbDbBlockTableRecord> block(target, TbDb::kForWrite);
    const double at[3] = { 1, 2, 0 };
    // Colour 2 and line weight 13 are passed directly and come back as c2 lw13.
    ASSERT_EQ(MakeDimensions::cmd_dimaddpoint("0", 2, 13, at, block.object()), MakeDimensions::kSuccess);
    ASSERT_EQ(MakeDimensions::cmd_dimaddmtext(
                  "0", 4, -2, at, 0.18, "\\A1;10.0000", 0.5, 0.0, "STANDARD", TbDbObjectId(), 5, block.object()),
        MakeDimensions::kSuccess);
    // The corners go row by row, not round the outline. The box joins 0-1, 0-2, 1-3 and 2-3, so
    // passing them in outline order would draw diagonals.
    const double corners[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } };
    // The box takes its layer from the generator, whereas the static calls receive it as an
    // argument.
    generator.layerName = "0";
    EXPECT_TRUE(generator.cmd_drawbox(1, 0, corners, block.object()));
    // A reference needs an existing block of the name.
    EXPECT_EQ(
        MakeDimensions::cmd_dimaddinsert("0", 1, 0, at, 1.0, 0.0, "NOSUCH", block.object()), MakeDimensions::kFailure);
    EXPECT_EQ(MakeDimensions::cmd_dimaddinsert("0", 1, 0, at, 1.0, 0.0, "", block.object()), MakeDimensions::kFailure);
    // Outside a database nothing can be looked up.
    TbDbBlockTableRecord loose;
    // "*U2" does exist in the test database, but a record outside a database gives the function
    // nowhere to search for it.
    EXPECT_EQ(MakeDimensions::cmd_dimaddinsert("0", 1, 0, at, 1.0, 0.0, "*U2", &loose), MakeDimensions::kFailure);
    EXPECT_EQ(MakeDimensions::cmd_dimaddmtext("0", 4, -2, at, 0.18, "x", 0.0, 0.0, "", TbDbObjectId(), 5, &loose),
        MakeDimensions::kFailure);
    // Has to be closed first, since the description opens the same record again for reading.
    block->close();

    // Exactly six entities: the failed insertions must have added nothing. The box gives one line
    // for each edge, in the order the corners are joined.
    const std::vector<std::string> expected = { "TbDbPoint c2 lw13", "TbDbMText c4 lw-2", "line (0,0,0) (1,0,0) c1 lw0",
        "line (0,0,0) (0,1,0) c1 lw0", "line (1,0,0) (1,1,0) c1 lw0", "line (0,1,0) (1,1,0) c1 lw0" };
    EXPECT_EQ(describe(target), expected);
    // Index 1 is the text, because it was added second.
    const std::vector<TbDbObjectId> ids = entitiesOf(target);
    TbDbObjectPointer<TbDbMText> text(ids[1], TbDb::kForRead);
    EXPECT_EQ(text->contents(), "\\A1;10.0000");
    EXPECT_EQ(text->textStyle(), db->textstyle());
    // The attachment was passed as the number 5.
    EXPECT_EQ(text->attachment(), TbDbMText::kMiddleCenter);
    EXPECT_DOUBLE_EQ(text->rotation(), 0.5);
    EXPECT_EQ(text->layerId(), db->clayer());
}

TEST_F(DimensionBlockTest, TheArrowNamesOfADimension)
{
    // With DIMSAH at 0 both ends use DIMBLK and DIMBLK1 is ignored. With 1 each end has its own
    // name, and an empty one falls back to DIMBLK: in the second case the empty DIMBLK2 gives
    // "_DOT". "_closefilled" becomes an empty name, which stands for the built-in filled arrow.
    const struct {
        int sah;
        const char *blk, *blk1, *blk2, *first, *second;
    } cases[] = {
        { 0, "_DOT", "_OPEN", "", "_DOT", "_DOT" },
        { 1, "_DOT", "_open", "", "_OPEN", "_DOT" },
        { 1, "", "_closefilled", "_Oblique", "", "_OBLIQUE" },
        { 0, "_closefilled", "", "", "", "" },
        { 0, "", "", "", "", "" },
    };
    for (const auto& c : cases) {
        // The four variables are written anew for each case, so nothing carries over from the case
        // before.
        records[DimVar::DIMSAH].intValue = c.sah;
        records[DimVar::DIMBLK].stringValue = c.blk;
        records[DimVar::DIMBLK1].stringValue = c.blk1;
        records[DimVar::DIMBLK2].stringValue = c.blk2;
        const int blocks = blockCount();
        KvStringA first, second;
        generator.CreateDimBlock(db.get(), &link, records.data(), first, second);
        EXPECT_EQ(first, c.first) << c.blk << " " << c.blk1;
        EXPECT_EQ(second, c.second) << c.blk << " " << c.blk2;
        // The built-in arrow at both ends needs no block, so none may be added.
        if (first.empty() && second.empty()) {
            EXPECT_EQ(blockCount(), blocks);
        }
        for (const KvStringA& name : { first, second }) {
            // A name that is returned must already have its block, because the arrowhead is
            // inserted by looking the name up.
            if (!name.empty()) {
                EXPECT_FALSE(blockId(name.c_str()).isNull()) << name;
            }
        }
    }
}

TEST_F(DimensionBlockTest, OneArrowheadEachWay)
{
    const TbDbObjectId target = addBlock("*U1");
    const double first[3] = { 0, 0, 0 };
    const double second[3] = { 10, 0, 0 };
    const double origin[3] = { 0, 0, 0 };
    const auto head = [&](const char* name, unsigned char flip, int color) {
        // Opened and closed within each call, so the block can be described straight after.
        TbDbObjectPointer<TbDbBlockTableRecord> block(target, TbDb::kForWrite);
        return generator.cmd_MakeItemHead(
            first, second, name, block.object(), 0.0, 1.0, 0.5, flip, 1, origin, color, records.data());
    };
    // The built-in closed filled arrow.
    ASSERT_TRUE(head("", 0, 3));
    // The length is DIMASZ, 0.18, and the half width a sixth of it, 0.03. The colour is the one
    // passed in, and the weight is by layer.
    EXPECT_EQ(describe(target).back(), "solid (0,0,0) (0.18,-0.03,0) (0.18,0.03,0) (0.18,0.03,0) c3 lw-1");
    // A null name counts as an empty one. With flip set, the arrow points the other way and its x
    // values change sign.
    ASSERT_TRUE(head(nullptr, 1, 3));
    EXPECT_EQ(describe(target).back(), "solid (0,0,0) (-0.18,-0.03,0) (-0.18,0.03,0) (-0.18,0.03,0) c3 lw-1");
    // A name without a block draws nothing.
    const size_t before = entitiesOf(target).size();
    // An unknown name is no failure: the call answers true, so the entity count has to show that
    // nothing was drawn.
    EXPECT_TRUE(head("_NOSUCH", 0, 3));
    EXPECT_EQ(entitiesOf(target).size(), before);
    // The tick of DIMTSZ, in DIMCLRD and DIMLWD.
    records[DimVar::DIMTSZ].realValue = 0.1;
    records[DimVar::DIMSCALE].realValue = 2.0;
    records[DimVar::DIMCLRD].intValue = 5;
    records[DimVar::DIMLWD].intValue = 30;
    ASSERT_TRUE(head("", 0, 3));
    EXPECT_EQ(describe(target).back(), "line (0.2,0.2,0) (-0.2,-0.2,0) c5 lw30");
    // A reference to an arrow block, scaled by DIMASZ x DIMSCALE and turned by the block rotation.
    records[DimVar::DIMSCALE].realValue = 1.0;
    KvStringA open = "_OPEN";
    // The arrowhead call does not make the block itself, so it is prepared beforehand.
    ASSERT_TRUE(generator.checkBlock(open, db.get(), &link, records.data()));
    // DIMTSZ is still 0.1 at this point, so a named arrow block goes before the tick.
    ASSERT_TRUE(head("_open", 0, 3));
    const TbDbObjectId inserted = entitiesOf(target).back();
    TbDbObjectPointer<TbDbBlockReference> reference(inserted, TbDb::kForRead);
    ASSERT_EQ(reference.openStatus(), Kcad::eOk);
    EXPECT_EQ(reference->blockTableRecord(), blockId("_OPEN"));
    EXPECT_NEAR(reference->scaleFactors().sx, 0.18, 1e-7);
    // The 0.5 comes from the rotation argument in the lambda, not from the direction of the two
    // points.
    EXPECT_NEAR(reference->rotation(), 0.5, 1e-12);
    // DIMCLRD again, not the colour 3 that was passed.
    EXPECT_EQ(reference->colorIndex(), 5);
    EXPECT_EQ(reference->lineWeight(), 30);
}

TEST_F(DimensionBlockTest, ADimensionOutsideADrawingDrawsFromItsOwnDatabase)
{
    // Not in any database, so the test owns it until it is appended further down.
    auto dimension = std::unique_ptr<TbDbRotatedDimension>(rotated());
    RecordingWorldDraw worldDraw;
    EXPECT_TRUE(dimension->worldDraw(&worldDraw));
    TbDbDimensionImp* imp = dimension->dimensionImp();
    // The first drawing creates this database, which supplies the style and holds the block while
    // the dimension has no drawing.
    ASSERT_NE(imp->m_privateDatabase, nullptr);
    EXPECT_EQ(imp->m_dimensionStyle, imp->m_privateDatabase->dimstyle());
    const TbDbObjectId block = imp->m_block;
    ASSERT_FALSE(block.isNull());
    // A result of 0 from this search means that the name starts with the prefix; what follows it
    // is left open.
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(block, true).rfind("*UKV", 0), 0u);
    EXPECT_FALSE(dimension->needsRegeneration());
    // Drawn again, the block is not rebuilt.
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        auto* line = new TbDbLine(TbGePoint3d(), TbGePoint3d(1, 0, 0));
        // An extra entity serves as a marker: a rebuild would clear the block and change the list
        // of ids.
        ASSERT_EQ(record->appendAcDbEntity(line), Kcad::eOk);
        line->close();
    }
    const std::vector<TbDbObjectId> kept = entitiesOf(block);
    dimension->worldDraw(&worldDraw);
    // Comparing ids and not descriptions also catches a rebuild that produced equal geometry under
    // new ids.
    EXPECT_EQ(entitiesOf(block), kept);

    // Appended to a drawing, it leaves its own database and takes the drawing's style and a block
    // of the drawing.
    const TbDbObjectId id = append(dimension.release());
    // The test looks for the new block after drawing, the step that builds one when needed.
    draw(id);
    TbDbObjectPointer<TbDbDimension> placed(id, TbDb::kForRead);
    // The private database must be gone, as its style and block ids would mean nothing in the
    // drawing.
    EXPECT_EQ(placed->dimensionImp()->m_privateDatabase, nullptr);
    EXPECT_EQ(placed->dimensionStyle(), db->dimstyle());
    EXPECT_NE(placed->dimBlockId(), block);
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(placed->dimBlockId(), true).rfind("*UKV", 0), 0u);
    EXPECT_FALSE(placed->needsRegeneration());
}

TEST_F(DimensionBlockTest, ADimensionInADrawingRefillsItsOwnBlock)
{
    const TbDbObjectId id = append(rotated());
    // The first drawing makes the block; before it there would be nothing to refill.
    draw(id);
    const TbDbObjectId block = blockOf(id);
    ASSERT_FALSE(block.isNull());
    const KvStringA name = KrxDbgUtils::getSymbolTableRecordName(block, true);
    const TbDbObjectId marker = mark(block);
    {
        TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForWrite);
        // The change makes the dimension due for a rebuild at the next drawing. The scope closes
        // it first so that it can be opened again.
        dimension->setDimasz(0.5);
    }
    draw(id);
    // Same id and same name but an erased marker: the contents were replaced inside the existing
    // block, so references to the block stay valid.
    EXPECT_EQ(blockOf(id), block);
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(block, true), name);
    EXPECT_TRUE(marker.isObjectEraseSataus());

    // Without write assertions an unchanged dimension is not rebuilt.
    const TbDbObjectId second = mark(block);
    {
        TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForWrite);
        // Declared after the dimension pointer, so it ends before the dimension is closed. While
        // it lives, opening for writing does not count as a change.
        CDisableAssertWrite storeOnly;
        // Without force the call finds nothing to do, and that still counts as success.
        EXPECT_EQ(dimension->recomputeDimBlock(false), Kcad::eOk);
    }
    // The marker is what proves that the rebuild was skipped, since the status is the same either
    // way.
    EXPECT_FALSE(second.isObjectEraseSataus());
}

TEST_F(DimensionBlockTest, ABlockThatCannotBePreparedKeepsThePlacement)
{
    const TbDbObjectId id = append(rotated());
    TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForWrite);
    // A layer id is valid but cannot be opened as a block record, so preparing the block must
    // fail.
    dimension->setDimBlockId(db->clayer());
    // Position, rotation and scale are set away from their defaults; a reset made before the
    // failure would otherwise go unnoticed.
    dimension->setDimBlockPosition(TbGePoint3d(3, 4, 0));
    dimension->setDimBlockRotation(0.25);
    dimension->setDimBlockScale(TbGeScale3d(2, 2, 2));
    // The rebuild is forced, so the failure cannot be avoided by finding the dimension unchanged.
    EXPECT_EQ(dimension->recomputeDimBlock(true), Kcad::eNotApplicable);
    EXPECT_EQ(dimension->dimBlockPosition(), TbGePoint3d(3, 4, 0));
    EXPECT_NEAR(dimension->dimBlockRotation(), 0.25, 1e-7);
    EXPECT_EQ(dimension->dimBlockScale().sx, 2.0);
}

TEST_F(DimensionBlockTest, AFailedGenerationIsReported)
{
    // Parallel lines give no angle to dimension.
    const TbDbObjectId id = append(new TbDb2LineAngularDimension(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0),
        TbGePoint3d(0, 1, 0), TbGePoint3d(10, 1, 0), TbGePoint3d(5, 5, 0), nullptr, TbDbObjectId()));
    TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForWrite);
    // The test asks for a failure without fixing which one.
    EXPECT_NE(dimension->recomputeDimBlock(true), Kcad::eOk);
    // The block is prepared before the geometry is worked out, so the dimension has one even
    // though the generation failed.
    EXPECT_FALSE(dimension->dimBlockId().isNull());
}

TEST_F(DimensionBlockTest, DimensionsDrawTheirBlockWithPlainPoints)
{
    // The block is filled by hand with content no generator would make, so a rebuild would be seen
    // at once.
    const TbDbObjectId block = addBlock("*U9");
    auto* point = new TbDbPoint();
    point->setPosition(TbGePoint3d(1, 2, 0));
    addTo(block, point);
    addTo(block, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    TbDbObjectId id;
    TbDbObjectId bare;
    {
        // Made as a drawing is read: the block stays as given.
        KvSetCallReadOpt reading;
        auto* dimension = rotated();
        // Setting the block while the reading scope is active keeps it from being replaced. The
        // second dimension made here gets none and serves for the last check.
        dimension->setDimBlockId(block);
        dimension->setDimBlockPosition(TbGePoint3d(10, 0, 0));
        id = append(dimension);
        bare = append(rotated());
    }
    const std::vector<TbDbObjectId> before = entitiesOf(block);

    TbGiSubEntityTraitsImp traits(db.get(), nullptr, 1.0, false, nullptr);
    PointModeProbe probe(traits);
    TbGiWorldDrawImp worldDraw(&probe, &traits, nullptr, static_cast<TbGiRegenType>(4), 0);
    // A mode other than 0, so that both the switch to plain points and the return to the old mode
    // are visible.
    traits.SetPointMode(3);
    {
        TbDbObjectPointer<TbDbDimension> dimension(id, TbDb::kForRead);
        EXPECT_TRUE(dimension->worldDraw(&worldDraw));
    }
    // One point, drawn in mode 0 although the caller had set 3.
    EXPECT_EQ(probe.modes, std::vector<int> { 0 });
    // The caller's mode has to be put back, or entities drawn after the dimension would show their
    // points wrongly.
    EXPECT_EQ(traits.PointMode(), 3);
    EXPECT_EQ(entitiesOf(block), before);
    // The block position is applied while drawing: the line from x = 0 to 1 appears from 10 to 11.
    EXPECT_NE(std::find(probe.calls.begin(), probe.calls.end(), "line (10,0,0) (11,0,0)"), probe.calls.end());

    // Without a block nothing is drawn.
    bool drawn = false;
    EXPECT_TRUE(draw(bare, &drawn).empty());
    // Starts as false, so the true must come from the call: having nothing to draw counts as
    // drawn.
    EXPECT_TRUE(drawn);
}

TEST_F(DimensionBlockTest, ACopyGetsABlockOfItsOwnWhenItChanges)
{
    const TbDbObjectId source = append(rotated());
    // Drawn before copying, so that there is a block for the two to share.
    draw(source);
    const TbDbObjectId block = blockOf(source);
    ASSERT_FALSE(block.isNull());
    const TbDbObjectId marker = mark(block);
    TbDbObjectId copy;
    {
        TbDbObjectPointer<TbDbDimension> dimension(source, TbDb::kForRead);
        // The clone is appended while the source is still open for reading, which is enough for
        // copying it.
        copy = append(static_cast<TbDbDimension*>(dimension->clone()));
    }
    // Copying alone makes no new block: both dimensions refer to the same one until the copy
    // changes.
    EXPECT_EQ(blockOf(copy), block);
    {
        TbDbObjectPointer<TbDbDimension> dimension(copy, TbDb::kForWrite);
        dimension->setDimasz(1.0);
    }
    // The changed copy is drawn first. Had it refilled the shared block, the marker would be gone
    // and the source would show the copy's geometry.
    draw(copy);
    draw(source);
    // Checked after both drawings, so it also shows that the unchanged source was not rebuilt.
    EXPECT_FALSE(marker.isObjectEraseSataus());
    EXPECT_EQ(blockOf(source), block);
    EXPECT_NE(blockOf(copy), block);
    EXPECT_EQ(KrxDbgUtils::getSymbolTableRecordName(blockOf(copy), true).rfind("*UKV", 0), 0u);
}

} // namespace
