#include "display/graphunit/KvTComplexDashedLine.h"

#include "database/gi/KvDashWalk.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/view/KvViewData.h"
#include "foundation/KvT.h"
#include "foundation/KvTmpGraphUnitCount.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <algorithm>
#include <cmath>

using namespace KvDashWalk;

namespace {

// Places the text or shape of a unit at (x, y) of the segment, within the linetype-text budget, and
// chains its strokes behind tail.
template <class Node> class TextPlacer {
public:
    TextPlacer(GraphUnitOpt& builder, const Segment& s, Node*& tail, Node*& head, const TbGeMatrix2d* matrix,
        bool mapTextToLogic)
        : m_builder(builder)
        , m_tail(tail)
        , m_head(head)
        , m_matrix(matrix)
        , m_mapTextToLogic(mapTextToLogic)
    {
        TbGePoint2d start(s.x1, s.y1);
        TbGePoint2d end(s.x2, s.y2);
        if (matrix != nullptr) {
            start.transformBy(*matrix);
            end.transformBy(*matrix);
        }
        m_direction = end - start;
        m_angle = m_direction.angle();
    }

    // False when the budget is spent (nothing is placed then).
    bool place(const Kv::stuComplexLineTypeUnit& unit, double x, double y)
    {
        if (!KvTmpGraphUnitCount::IsInShxNum())
            return false;
        KvTmpGraphUnitCount::AddLineShxNum();
        TbGePoint2d position(x, y);
        if (m_mapTextToLogic && m_builder.m_pViewData != nullptr) {
            const TbGeMatrix3d& toLogic = m_builder.m_pViewData->m_matDocToLogic;
            const TbGePoint3d mappedX = toLogic * TbGePoint3d(x, 0.0, 0.0);
            const TbGePoint3d mappedY = toLogic * TbGePoint3d(0.0, y, 0.0);
            position.set(mappedX.x, mappedY.y);
        }
        if (m_matrix != nullptr)
            position.transformBy(*m_matrix);
        const double rotation = unit.dRotation + (unit.iRelativeRotation != 0 ? m_angle : 0.0);
        chain(create(position, unit, rotation));
        return true;
    }

private:
    Node* create(const TbGePoint2d& position, const Kv::stuComplexLineTypeUnit& unit, double rotation)
    {
        if constexpr (std::is_same_v<Node, SpaceData::stuUnitDoubleArray>)
            return m_builder.CreateComplexDashedLineText_WebNew(position, unit.text, unit.llFontId, unit.llBigFontId,
                unit.dScale, rotation, 1.0, unit.dOffsetX, unit.dOffsetY, unit.iShapeNumber, m_direction);
        else
            return m_builder.CreateComplexDashedLineText(position, unit.text, unit.llFontId, unit.llBigFontId,
                unit.dScale, rotation, 1.0, unit.dOffsetX, unit.dOffsetY, unit.iShapeNumber, m_direction);
    }
    void chain(Node* nodes)
    {
        if (nodes == nullptr)
            return;
        if (m_tail != nullptr)
            m_tail->pNext = nodes;
        if (m_head == nullptr)
            m_head = nodes;
        while (nodes->pNext != nullptr)
            nodes = nodes->pNext;
        m_tail = nodes;
    }

    GraphUnitOpt& m_builder;
    Node*& m_tail;
    Node*& m_head;
    const TbGeMatrix2d* m_matrix;
    bool m_mapTextToLogic;
    TbGeVector2d m_direction;
    double m_angle = 0.0;
};

template <class Node>
bool ComplexWithoutPhase(Segment s, const Units& units, GraphUnitOpt& builder, Pieces& out, Node*& tail, Node*& head,
    bool keepEnds, const TbGeMatrix2d* matrix, double scale)
{
    const std::vector<double> lengths = LengthsOf(units);
    const double sum = SumOfMagnitudes(lengths, 1.0);
    if (!Prepare(s, lengths, sum, false, true, out))
        return true;
    s.setSteps(lengths, scale);
    TextPlacer<Node> placer(builder, s, tail, head, matrix, false);
    const size_t n = lengths.size();
    const size_t before = out.size();
    WalkWithoutPhase(s, lengths, sum, keepEnds, false, out,
        [&](size_t i, double x, double y, double nextX, double nextY, SavedStart& saved) {
            if (!IsTextOrShape(units[i]))
                return;
            const size_t following = (i + 1) % n;
            if (s.reached(nextX + s.stepX[following], nextY + s.stepY[following])) {
                // The text does not fit before the end: a gap in front of it becomes part of the
                // final piece.
                if (i != 0 && lengths[i - 1] < 0.0)
                    saved = { true, x - s.stepX[i - 1], y - s.stepY[i - 1] };
                return;
            }
            placer.place(units[i], x, y);
        });
    if (out.size() == before)
        s.whole(out);
    return true;
}

template <class Node>
bool ComplexWithPhase(Segment s, const Units& units, GraphUnitOpt& builder, Pieces& out, Node*& tail, Node*& head,
    int& index, double& consumed, bool lastSegment, const TbGeMatrix2d* matrix, bool mapTextToLogic,
    bool requireNextFits, double scale, bool checkSum)
{
    const std::vector<double> lengths = LengthsOf(units);
    if (!Prepare(s, lengths, SumOfMagnitudes(lengths, 1.0), true, checkSum, out)) {
        index = 0;
        consumed = 0.0;
        return true;
    }
    s.setSteps(lengths, scale);
    TextPlacer<Node> placer(builder, s, tail, head, matrix, mapTextToLogic);
    const size_t n = lengths.size();
    // Whether the end lies strictly beyond the point moved on by the step of the unit after i.
    auto fits = [&](size_t i, double x, double y, bool lookAhead) {
        if (lookAhead && i + 1 < n) {
            x += s.stepX[i + 1];
            y += s.stepY[i + 1];
        }
        return !s.reached(x, y);
    };
    return WalkWithPhase(
        s, lengths, scale, out, index, consumed, lastSegment, nullptr,
        [&](size_t i, double reached) {
            if (!IsTextOrShape(units[i]))
                return;
            // Where the carried unit's step began, behind the segment's start.
            const double backX = s.x1 - reached * s.cx * s.sx;
            const double backY = s.y1 - reached * s.cy * s.sy;
            if (fits(i, backX, backY, true))
                placer.place(units[i], s.x1, s.y1);
        },
        [&](size_t i, double x, double y) {
            if (IsTextOrShape(units[i]) && fits(i, x, y, requireNextFits))
                placer.place(units[i], x, y);
        });
}

} // namespace

namespace KvT {

bool CalcComplexDashedLine(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, GraphUnitOpt& builder, std::vector<Kv::stuLineSeg>& out,
    SpaceData::stuShxTextProperyUnit*& tail, SpaceData::stuShxTextProperyUnit*& head, bool keepEnds,
    const TbGeMatrix2d* matrix, double scale)
{
    return ComplexWithoutPhase({ x1, y1, x2, y2 }, units, builder, out, tail, head, keepEnds, matrix, scale);
}

bool CalcComplexDashedLine_WebNew(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, GraphUnitOpt& builder, std::vector<Kv::stuLineSeg>& out,
    SpaceData::stuUnitDoubleArray*& tail, SpaceData::stuUnitDoubleArray*& head, bool keepEnds,
    const TbGeMatrix2d* matrix, double scale)
{
    return ComplexWithoutPhase({ x1, y1, x2, y2 }, units, builder, out, tail, head, keepEnds, matrix, scale);
}

bool CalcComplexDashedLine2(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, GraphUnitOpt& builder, std::vector<Kv::stuLineSeg>& out,
    SpaceData::stuShxTextProperyUnit*& tail, SpaceData::stuShxTextProperyUnit*& head, int& index, double& consumed,
    bool lastSegment, const TbGeMatrix2d* matrix, bool mapTextToLogic, bool requireNextFits, double scale)
{
    return ComplexWithPhase({ x1, y1, x2, y2 }, units, builder, out, tail, head, index, consumed, lastSegment, matrix,
        mapTextToLogic, requireNextFits, scale, false);
}

bool CalcComplexDashedLine2_WebNew(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, GraphUnitOpt& builder, std::vector<Kv::stuLineSeg>& out,
    SpaceData::stuUnitDoubleArray*& tail, SpaceData::stuUnitDoubleArray*& head, int& index, double& consumed,
    bool lastSegment, const TbGeMatrix2d* matrix, bool, bool requireNextFits, double scale)
{
    return ComplexWithPhase({ x1, y1, x2, y2 }, units, builder, out, tail, head, index, consumed, lastSegment, matrix,
        false, requireNextFits, scale, true);
}

} // namespace KvT
