/*
 * snapshot turns a block record into plain Items in placed x,y coordinates, and compare then works
 * on two such lists without touching the database. It drops exact repeats from the generated list,
 * compares the sets of kinds, derives the text zone, and then checks points, arrowheads and ends
 * of lines and arcs. Every check adds to one list of failures instead of stopping, so a single run
 * reports all differences. Points and arrowheads are looked up from the generated side only, while
 * kinds and ends are checked in both directions.
 */
#pragma once

// Compares the block the generator makes for a dimension with the block the authoring program
// stored for it, in x and y: both hold the same kinds of entities (text only where the stored block
// has one), every generated point lies on a stored point, the arrowheads match, and every end of a
// line or arc of either block meets an end of a line or arc of the other lying on the same line or
// circle, unless it lies in the zone of the generated text.

#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbSolid.h"
#include "database/entities/TbDbText.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/text/TbDbMText.h"
#include "database/text/TbDbMTextImp.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

namespace dimcompare {

// Absolute tolerance in drawing units for matching stored against generated geometry, also used in
// radians for arrowhead rotation. The finer 1e-9 further down only detects repeats within one
// block.
constexpr double kTight = 1e-5;

// One entity reduced to the values the comparison needs. The kind decides which fields snapshot
// fills; the others keep their defaults.
struct Item {
    std::string kind; // LINE, ARC, SOLID, INSERT, POINT, TEXT
    // For a LINE the start and end point, for an ARC the points at its start and end angle.
    TbGePoint3d ends[2];
    TbGePoint3d centre;
    double radius = 0.0;
    // The four corners of a SOLID in its own order; a triangular arrowhead repeats one of them,
    // which apex allows for.
    std::vector<TbGePoint3d> corners;
    std::string name;
    // Radians, with the turn of the placement already added.
    double rotation = 0.0;
    TbGePoint3d at;
    // Corners of the measured text box after placement; compare builds the zone from them.
    TbGePoint3d boxMin;
    TbGePoint3d boxMax;
};

inline TbGePoint3d flat(TbGePoint3d p, const TbGeMatrix3d& placement)
{
    // The placement is applied in full before z is dropped, so a z that the matrix carries into x
    // or y still counts.
    p.transformBy(placement);
    p.z = 0.0;
    return p;
}

// The entities of a block record placed by the matrix (x and y only).
inline std::vector<Item> snapshot(TbDbObjectId block, const TbGeMatrix3d& placement)
{
    std::vector<Item> items;
    TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForRead);
    // A record that does not open gives an empty list, just as an empty block does, and two empty
    // lists compare without failures.
    if (record.openStatus() != Kcad::eOk)
        return items;
    TbDbBlockTableRecordIterator* raw = nullptr;
    record->newIterator(raw, false, true);
    std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
    // The transformed unit x axis gives both the turn and the scale of the placement. A quarter
    // turn at scale 2 makes it (0,2,0), so turn is pi/2 and radii are doubled; one length serves
    // for the whole radius, which presumes equal scale in x and y.
    const TbGeVector3d xAxis = TbGeVector3d(1, 0, 0).transformBy(placement);
    const double turn = std::atan2(xAxis.y, xAxis.x);
    for (; it != nullptr && !it->done(); it->step(false, true)) {
        TbDbEntity* entity = nullptr;
        if (it->getEntity(entity, TbDb::kForRead, false) != Kcad::eOk || entity == nullptr)
            continue;
        Item item;
        if (auto* line = dynamic_cast<TbDbLine*>(entity)) {
            item.kind = "LINE";
            item.ends[0] = flat(line->startPoint(), placement);
            item.ends[1] = flat(line->endPoint(), placement);
        } else if (auto* arc = dynamic_cast<TbDbArc*>(entity)) {
            item.kind = "ARC";
            item.centre = flat(arc->center(), placement);
            item.radius = arc->radius() * xAxis.length();
            const TbGePoint3d c = arc->center();
            const double r = arc->radius();
            // The end is computed with the arc's own radius and scaled by flat; using item.radius
            // here would apply the scale twice. With centre (5,0), radius 2 and angle pi/2 the
            // point before placement is (5,2).
            item.ends[0]
                = flat(c + TbGeVector3d(std::cos(arc->startAngle()), std::sin(arc->startAngle()), 0) * r, placement);
            item.ends[1]
                = flat(c + TbGeVector3d(std::cos(arc->endAngle()), std::sin(arc->endAngle()), 0) * r, placement);
        } else if (auto* solid = dynamic_cast<TbDbSolid*>(entity)) {
            item.kind = "SOLID";
            for (unsigned short i = 0; i < 4; ++i) {
                TbGePoint3d corner;
                solid->getPointAt(i, corner);
                item.corners.push_back(flat(corner, placement));
            }
        } else if (auto* point = dynamic_cast<TbDbPoint*>(entity)) {
            item.kind = "POINT";
            item.at = flat(point->position(), placement);
        } else if (auto* reference = dynamic_cast<TbDbBlockReference*>(entity)) {
            item.name = KrxDbgUtils::getSymbolTableRecordName(reference->blockTableRecord(), true);
            // A reference to a block whose name starts with an asterisk counts as text, so it
            // takes no part in the arrowhead check; a reference to any other block is taken for an
            // arrowhead.
            item.kind = !item.name.empty() && item.name[0] == '*' ? "TEXT" : "INSERT";
            item.at = flat(reference->position(), placement);
            item.rotation = reference->rotation() + turn;
        } else if (dynamic_cast<TbDbMText*>(entity) != nullptr || dynamic_cast<TbDbText*>(entity) != nullptr) {
            item.kind = "TEXT";
            TbDbExtents box;
            Kcad::ErrorStatus measured = Kcad::eNotApplicable;
            if (auto* text = dynamic_cast<TbDbMText*>(entity)) {
                // A text made by the generator is laid out before it is measured.
                TbDbMText copy;
                copy.setContents(text->contents().c_str());
                copy.setTextHeight(text->textHeight());
                copy.setLocation(text->location());
                copy.setRotation(text->rotation());
                copy.setAttachment(text->attachment());
                copy.setTextStyle(text->textStyle());
                // The layout runs after all setters, so that the box reflects the copied height,
                // rotation, attachment and style. The work is done on a copy, which leaves the
                // entity in the block as it was, open for reading only.
                copy.mtextImp()->RecomputeMText(&copy, 0);
                measured = copy.mtextImp()->getGeomExtents(box, text->textStyle(), 1, true, true);
            } else {
                measured = entity->getGeomExtents(box);
            }
            if (measured == Kcad::eOk) {
                item.boxMin = flat(box.minPoint(), placement);
                item.boxMax = flat(box.maxPoint(), placement);
            }
            if (auto* text = dynamic_cast<TbDbMText*>(entity))
                item.at = flat(text->location(), placement);
        } else {
            // Other entities are known only by their class name. They take part in the comparison
            // of kinds, but their geometry is not compared.
            item.kind = entity->isA()->name();
        }
        // Each entity opened by getEntity is closed here, after the last read from it; the Item
        // holds its own values and outlives it.
        entity->close();
        items.push_back(item);
    }
    return items;
}

// The tolerance applies to x and y separately, so points 0.000009 apart in both directions are
// still the same. z is ignored.
inline bool same(const TbGePoint3d& a, const TbGePoint3d& b, double tolerance = kTight)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

inline std::string text(const TbGePoint3d& p)
{
    std::ostringstream out;
    // Nine significant digits show a difference of the size of kTight up to coordinates such as
    // 1234.56789.
    out.precision(9);
    out << "(" << p.x << "," << p.y << ")";
    return out.str();
}

// Whether the point lies on the line or circle of the item.
inline bool carries(const Item& item, const TbGePoint3d& p)
{
    // The whole circle counts, whatever part of it the arc covers.
    if (item.kind == "ARC")
        return std::fabs(std::hypot(p.x - item.centre.x, p.y - item.centre.y) - item.radius) <= kTight;
    const double dx = item.ends[1].x - item.ends[0].x;
    const double dy = item.ends[1].y - item.ends[0].y;
    const double length = std::hypot(dx, dy);
    // A line without length has no direction to measure from and would divide by zero, so it
    // carries only its own point.
    if (length <= 1e-12)
        return same(item.ends[0], p);
    // The cross product divided by the length is the distance to the endless line, not to the
    // segment. For a line from (0,0) to (10,0), the point (4,3) gives 30 / 10 = 3 and fails, while
    // (25,0) gives 0 and passes.
    return std::fabs((p.x - item.ends[0].x) * dy - (p.y - item.ends[0].y) * dx) / length <= kTight;
}

// The tip of a solid arrowhead: of its three distinct corners, the one opposite the shortest side.
inline TbGePoint3d apex(const Item& solid)
{
    std::vector<TbGePoint3d> distinct;
    for (const TbGePoint3d& corner : solid.corners)
        if (std::none_of(distinct.begin(), distinct.end(), [&](const TbGePoint3d& p) { return same(p, corner, 1e-9); }))
            distinct.push_back(corner);
    // Without exactly three distinct corners there is no tip to find, so the first corner stands
    // in, or a default point when there are no corners.
    if (distinct.size() != 3)
        return solid.corners.empty() ? TbGePoint3d() : solid.corners[0];
    int tip = 0;
    double shortest = 1e300;
    for (int i = 0; i < 3; ++i) {
        // Side i joins the two corners other than i, so the shortest side names the corner
        // opposite it. With corners (0,0), (3,0.5) and (3,-0.5) the sides are 1, about 3.04 and
        // about 3.04, so the tip is (0,0), in whatever order the corners are stored.
        const double side = distinct[(i + 1) % 3].distanceTo(distinct[(i + 2) % 3]);
        if (side < shortest) {
            shortest = side;
            tip = i;
        }
    }
    return distinct[tip];
}

// The zone of a text: its box grown on every side by margin.
struct Zone {
    TbGePoint3d min;
    TbGePoint3d max;
    // Points on the border are inside.
    bool holds(const TbGePoint3d& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The failures of the comparison, described; empty when the blocks agree. solidApexOnly compares
// only the apex (first corner) of solid arrowheads.
inline std::vector<std::string> compare(
    const std::vector<Item>& stored, std::vector<Item> generated, double margin, bool solidApexOnly)
{
    std::vector<std::string> failures;
    // Entities the generator repeats exactly count once.
    std::vector<Item> kept;
    for (const Item& item : generated) {
        // Ends are compared in order, so a line repeated in the opposite direction is kept. That
        // does no harm, because the checks below ask for some match and never pair items off. The
        // corner counts are compared before std::equal, which would otherwise read past the
        // shorter list.
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const Item& other) {
            return other.kind == item.kind && same(other.ends[0], item.ends[0], 1e-9)
                && same(other.ends[1], item.ends[1], 1e-9) && same(other.at, item.at, 1e-9)
                && same(other.centre, item.centre, 1e-9) && std::fabs(other.radius - item.radius) <= 1e-9
                && other.corners.size() == item.corners.size()
                && std::equal(other.corners.begin(), other.corners.end(), item.corners.begin(),
                    [](const TbGePoint3d& a, const TbGePoint3d& b) { return same(a, b, 1e-9); });
        });
        if (!repeated)
            kept.push_back(item);
    }
    generated = kept;

    std::set<std::string> storedKinds;
    std::set<std::string> generatedKinds;
    for (const Item& item : stored)
        storedKinds.insert(item.kind);
    // Generated text is left out when the stored block has none: stored LINE SOLID agrees with
    // generated LINE SOLID TEXT. Stored text without generated text is still a failure.
    for (const Item& item : generated)
        if (item.kind != "TEXT" || storedKinds.count("TEXT") != 0)
            generatedKinds.insert(item.kind);
    if (storedKinds != generatedKinds) {
        std::string list = "kinds differ: stored";
        for (const std::string& kind : storedKinds)
            list += " " + kind;
        list += ", generated";
        for (const std::string& kind : generatedKinds)
            list += " " + kind;
        failures.push_back(list);
    }

    // The starting zone is inside out and holds no point, so without generated text no end is
    // excused.
    Zone zone { TbGePoint3d(1e300, 1e300, 0), TbGePoint3d(-1e300, -1e300, 0) };
    for (const Item& item : generated) {
        if (item.kind != "TEXT")
            continue;
        // A box from (2,1) to (6,2) with margin 0.5 gives a zone from (1.5,0.5) to (6.5,2.5). If
        // there are several texts, the last one sets the zone.
        zone.min = TbGePoint3d(item.boxMin.x - margin, item.boxMin.y - margin, 0);
        zone.max = TbGePoint3d(item.boxMax.x + margin, item.boxMax.y + margin, 0);
    }

    for (const Item& item : generated) {
        if (item.kind == "POINT" && std::none_of(stored.begin(), stored.end(), [&](const Item& other) {
                return other.kind == "POINT" && same(other.at, item.at);
            }))
            failures.push_back("point " + text(item.at) + " not stored");
    }

    // Arrowheads.
    const auto arrows = [](const std::vector<Item>& items) {
        std::vector<Item> out;
        for (const Item& item : items)
            if (item.kind == "INSERT" || item.kind == "SOLID")
                out.push_back(item);
        return out;
    };
    for (const Item& item : arrows(generated)) {
        const std::vector<Item> candidates = arrows(stored);
        const bool matched = std::any_of(candidates.begin(), candidates.end(), [&](const Item& other) {
            if (other.kind != item.kind)
                return false;
            if (item.kind == "INSERT") {
                // The remainder brings the difference into -pi to pi, so rotations of 0 and 2 pi
                // count as equal.
                double turn = std::remainder(other.rotation - item.rotation, 2.0 * M_PI);
                return strcasecmp(other.name.c_str(), item.name.c_str()) == 0 && same(other.at, item.at)
                    && std::fabs(turn) <= kTight;
            }
            if (solidApexOnly)
                return same(apex(other), apex(item));
            // Corners may come in any order; each generated corner only has to be found among the
            // stored ones.
            for (const TbGePoint3d& corner : item.corners)
                if (std::none_of(other.corners.begin(), other.corners.end(),
                        [&](const TbGePoint3d& c) { return same(c, corner); }))
                    return false;
            return true;
        });
        if (!matched)
            failures.push_back(
                item.kind + " arrowhead at " + text(item.kind == "INSERT" ? item.at : apex(item)) + " not stored");
    }

    // Ends of lines and arcs.
    const auto endsMeet = [&](const std::vector<Item>& from, const std::vector<Item>& to, const char* side) {
        for (const Item& item : from) {
            if (item.kind != "LINE" && item.kind != "ARC")
                continue;
            for (const TbGePoint3d& end : item.ends) {
                // Lines may be broken differently around the text, so ends within the zone need no
                // partner.
                if (zone.holds(end))
                    continue;
                const bool met = std::any_of(to.begin(), to.end(), [&](const Item& other) {
                    if (other.kind != "LINE" && other.kind != "ARC")
                        return false;
                    // The other item must end at this point and its line or circle must carry both
                    // ends of this one. A line from (0,0) to (10,0) thus matches two pieces, (0,0)
                    // to (4,0) and (6,0) to (10,0), provided the inner ends at 4 and 6 lie in the
                    // zone.
                    return (same(other.ends[0], end) || same(other.ends[1], end)) && carries(other, item.ends[0])
                        && carries(other, item.ends[1]);
                });
                if (!met)
                    failures.push_back(std::string(side) + " " + item.kind + " end " + text(end) + " unmatched");
            }
        }
    };
    // The first pass finds ends the generator added, the second finds stored ends it left out.
    // Both use the zone of the generated text.
    endsMeet(generated, stored, "generated");
    endsMeet(stored, generated, "stored");
    return failures;
}

} // namespace dimcompare
