// The blocks that one entity draws have a budget of points a page for what they repeat: a reference
// array, or references nested in blocks, that would draw more leave the rest out with one warning an
// export, while the entities outside blocks, the blocks of the entities after it and the first drawing
// of each block (however large) are all drawn. A drawing within the budget draws everything.
#include "tests/kit/render/RenderTestSupport.h"

#include "kit/db/ExDbCommandContext.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/render/SvgExportModule.h"
#include "kit/runtime/ExStringIO.h"
#include "kit/runtime/OdEdCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

using namespace rendertest;

namespace {

OdDbObjectId newBlock(OdDbDatabase* db, const wchar_t* name)
{
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return table->add(block);
}

void appendLine(OdDbDatabase* db, const OdGePoint3d& from, const OdGePoint3d& to, OdDbObjectId space = OdDbObjectId(),
    OdUInt16 color = 7)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    append(db, line, space);
    line->setColorIndex(color);
}

// 2,500 cells of a block of one line: a 50 x 50 array.
void arrayOfCells(OdDbDatabase* db)
{
    const OdDbObjectId cell = newBlock(db, L"CELL");
    appendLine(db, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), cell);
    OdDbMInsertBlockPtr array = OdDbMInsertBlock::createObject();
    array->setBlockTableRecord(cell);
    array->setColumns(50);
    array->setRows(50);
    array->setColumnSpacing(2);
    array->setRowSpacing(2);
    append(db, array);
}

// 2,500 cells of a block that draws nothing: the cells spend the budget all the same.
void arrayOfEmptyCells(OdDbDatabase* db)
{
    const OdDbObjectId cell = newBlock(db, L"EMPTY");
    OdDbMInsertBlockPtr array = OdDbMInsertBlock::createObject();
    array->setBlockTableRecord(cell);
    array->setColumns(50);
    array->setRows(50);
    append(db, array);
}

// 2,500 lines in one block, drawn once.
void oneLargeBlock(OdDbDatabase* db)
{
    const OdDbObjectId large = newBlock(db, L"LARGE");
    for (int i = 0; i < 2500; ++i)
        appendLine(db, OdGePoint3d(2 * (i % 50), 2 * (i / 50), 0), OdGePoint3d(2 * (i % 50) + 1, 2 * (i / 50) + 1, 0),
            large);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(large);
    append(db, reference);
}

// The same 2,500 lines through references: a block of 50 references of a block of 50 lines.
void nestedReferences(OdDbDatabase* db)
{
    const OdDbObjectId row = newBlock(db, L"ROW");
    for (int i = 0; i < 50; ++i)
        appendLine(db, OdGePoint3d(2 * i, 0, 0), OdGePoint3d(2 * i + 1, 1, 0), row);
    const OdDbObjectId rows = newBlock(db, L"ROWS");
    for (int i = 0; i < 50; ++i) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(row);
        reference->setPosition(OdGePoint3d(0, 2 * i, 0));
        append(db, reference, rows);
    }
    OdDbBlockReferencePtr top = OdDbBlockReference::createObject();
    top->setBlockTableRecord(rows);
    append(db, top);
}

struct Svg {
    int paths = 0; // stroked
    int red = 0; // paths stroked in red
};

Svg svgOf(OdDbDatabase* db)
{
    OdSmartPtr<SvgExportModule> module = SvgExportModule::createObject();
    module->initApp();
    const std::string path = (scratch() / "budget.svg").string();
    const std::vector<OdString> script = { OdString(path.c_str(), CP_UTF_8), L"1", L"6", L"", L"./", L".png",
        L"sans-serif", L"0", L"768", L"1024", L"Yes", L"Yes", L"Default" };
    OdEdCommandContextPtr context = ExDbCommandContext::createObject(ExStringIO::create(script), db);
    odedRegCmds()->executeCommand(L"svgout", context);
    module->uninitApp();
    std::ifstream in(path);
    const std::string svg { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    const std::regex stroke("<path[^>]*stroke");
    Svg out;
    out.paths
        = static_cast<int>(std::distance(std::sregex_iterator(svg.begin(), svg.end(), stroke), std::sregex_iterator()));
    const std::regex red("stroke:rgb\\(100%, ?0%, ?0%\\)");
    out.red = static_cast<int>(std::distance(std::sregex_iterator(svg.begin(), svg.end(), red), std::sregex_iterator()));
    return out;
}

TEST(PrimitiveBudget, BlocksBeyondItAreLeftOutWithOneWarning)
{
    const struct {
        const char* name;
        std::function<void(OdDbDatabase*)> blocks;
        const char* kind;
        int lines; // what the blocks draw in full
        bool cut; // by a budget of 400 points
    } drawings[] = { { "array", arrayOfCells, "AcDbMInsertBlock", 2500, true },
        { "nested references", nestedReferences, "AcDbBlockReference", 2500, true },
        { "empty cells", arrayOfEmptyCells, "AcDbMInsertBlock", 0, true },
        { "one large block", oneLargeBlock, "AcDbBlockReference", 2500, false } };
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        for (const OdUInt64 budget : { OdUInt64(0), OdUInt64(10000), OdUInt64(400) }) {
            SCOPED_TRACE(budget);
            TestHost host;
            host.budget = budget;
            OdDbDatabasePtr db = newDrawing(host);
            drawing.blocks(db.get());
            // Drawn after the blocks in red: a line outside any block and a reference of a block of
            // one line, which has a budget of its own.
            appendLine(db.get(), OdGePoint3d(0, -10, 0), OdGePoint3d(200, -10, 0), OdDbObjectId(), 1);
            const OdDbObjectId after = newBlock(db.get(), L"AFTER");
            appendLine(db.get(), OdGePoint3d(0, -20, 0), OdGePoint3d(200, -20, 0), after, 1);
            OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
            reference->setBlockTableRecord(after);
            append(db.get(), reference);

            const Svg svg = svgOf(db.get());
            const int paths = svg.paths;
            EXPECT_EQ(svg.red, 2);
            const Exported pdf = exportPdf(db.get(), PdfJob());
            ASSERT_EQ(pdf.code, 0u);
            const int warned = host.count("exceed " + std::to_string(budget) + " points on a page");
            if (budget != 400 || !drawing.cut) {
                // 2,500 lines of 2 points each, and an entity for each line and each block drawn, fit.
                EXPECT_GE(paths, drawing.lines + 2);
                EXPECT_EQ(warned, 0);
            } else {
                // 400 points are some 100 lines beyond the first drawing of each block (a cell of two
                // points, its line and its block), and the two red lines.
                if (drawing.lines != 0) {
                    EXPECT_GE(paths, 90);
                    EXPECT_LE(paths, 250);
                } else {
                    EXPECT_EQ(paths, 2);
                }
                // One warning each export, naming the entity whose blocks were cut.
                EXPECT_EQ(warned, 2);
                EXPECT_EQ(host.count(drawing.kind), 2);
            }
        }
    }
}

} // namespace
