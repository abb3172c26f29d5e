#pragma once

// A dimension generator over 69 variable records with the values of a new style (DIMSCALE 1,
// arrows 0.18, gap 0.09, extension 0.18 beyond and 0.0625 off, text 0.18, four decimals), and
// the entities of the blocks it makes described one line each.

#include "tests/database/entities/EntityTestSupport.h"

#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbSolid.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/text/TbDbMText.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace dimtest {

constexpr double kPi = 3.14159265358979323846;

inline std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::fabs(value) < 5e-5 ? 0.0 : value);
    return text;
}

inline std::string point(const TbGePoint3d& p)
{
    return "(" + number(p.x) + "," + number(p.y) + ")";
}

inline std::string degrees(double radians)
{
    return number(radians * 180.0 / kPi);
}

// The entities of a block, oldest first: "line (x,y)-(x,y)", "point (x,y)", "text (x,y) rotation"
// (with its contents after when asked), "arc (x,y) radius start end" in degrees, "solid (apex)
// direction" in degrees, "arrow (x,y) rotation" for a block reference, else the class name.
inline std::vector<std::string> describe(TbDbObjectId block, bool textContents = false)
{
    std::vector<std::string> out;
    TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForRead);
    TbDbBlockTableRecordIterator* iterator = nullptr;
    record->newIterator(iterator, false, true);
    for (; !iterator->done(); iterator->step(false, true)) {
        TbDbEntity* entity = nullptr;
        iterator->getEntity(entity, TbDb::kForRead, false);
        if (auto* line = dynamic_cast<TbDbLine*>(entity)) {
            out.push_back("line " + point(line->startPoint()) + "-" + point(line->endPoint()));
        } else if (auto* dot = dynamic_cast<TbDbPoint*>(entity)) {
            out.push_back("point " + point(dot->position()));
        } else if (auto* text = dynamic_cast<TbDbMText*>(entity)) {
            out.push_back("text " + point(text->location()) + " " + number(text->rotation())
                + (textContents ? " " + std::string(text->contents().c_str()) : ""));
        } else if (auto* arc = dynamic_cast<TbDbArc*>(entity)) {
            out.push_back("arc " + point(arc->center()) + " " + number(arc->radius()) + " " + degrees(arc->startAngle())
                + " " + degrees(arc->endAngle()));
        } else if (auto* solid = dynamic_cast<TbDbSolid*>(entity)) {
            // The generator's arrowhead: apex first, then the two corners of its base.
            TbGePoint3d apex, base1, base2;
            solid->getPointAt(0, apex);
            solid->getPointAt(1, base1);
            solid->getPointAt(2, base2);
            const double x = apex.x - (base1.x + base2.x) / 2.0;
            const double y = apex.y - (base1.y + base2.y) / 2.0;
            out.push_back("solid " + point(apex) + " " + degrees(std::atan2(y, x)));
        } else if (auto* insert = dynamic_cast<TbDbBlockReference*>(entity)) {
            out.push_back("arrow " + point(insert->position()) + " " + number(insert->rotation()));
        } else {
            out.push_back(entity->isA()->name());
        }
        entity->close();
    }
    delete iterator;
    return out;
}

// The descriptions that start with the text.
inline std::vector<std::string> only(const std::vector<std::string>& entities, const std::string& kind)
{
    std::vector<std::string> out;
    for (const std::string& entity : entities)
        if (entity.rfind(kind, 0) == 0)
            out.push_back(entity);
    return out;
}

class GeneratorTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        records.resize(MakeDimensions::kVariableCount);
        generator.dimvars = records.data();
        generator.InitData();
        const struct {
            int index;
            double value;
        } reals[] = { { DimVar::DIMSCALE, 1.0 }, { DimVar::DIMASZ, 0.18 }, { DimVar::DIMGAP, 0.09 },
            { DimVar::DIMEXE, 0.18 }, { DimVar::DIMEXO, 0.0625 }, { DimVar::DIMDLI, 0.38 }, { DimVar::DIMTXT, 0.18 },
            { DimVar::DIMTFAC, 1.0 }, { DimVar::DIMLFAC, 1.0 } };
        for (const auto& real : reals)
            records[real.index].realValue = real.value;
        set(DimVar::DIMUNIT, 2);
        set(DimVar::DIMDEC, 4);
        set(DimVar::DIMDSEP, '.');
        set(DimVar::DIMFIT, 3);
        set(DimVar::DIMLWD, -2);
        set(DimVar::DIMLWE, -2);
        generator.layerName = "0";
        generator.hasFixedTextExtents = true;
    }
    void set(int index, int value) { records[index].intValue = value; }
    void set(int index, double value) { records[index].realValue = value; }
    // A new anonymous block for the generator to fill.
    void newBlock() { generator.blockId = addBlock(("*U" + std::to_string(++blocks)).c_str()); }
    // Closes the block the generator filled; its entities.
    std::vector<std::string> finish(bool textContents = false)
    {
        if (generator.blockRecord != nullptr) {
            generator.blockRecord->close();
            generator.blockRecord = nullptr;
        }
        return describe(generator.blockId, textContents);
    }

    MakeDimensions generator { 0 };
    std::vector<cmd_dimvars> records;
    int blocks = 0;
};

} // namespace dimtest
