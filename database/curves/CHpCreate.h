#pragma once

#include "database/curves/TbDbHatch.h"
#include "database/gi/KvTDashedLine.h"
#include "database/gi/TbGiGraphUnitBuilder.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <cstdint>
#include <memory>
#include <vector>

class CHpFillLineVector;
class CHpInstance;
class CHpLineStyle;
class TbGeMatrix3d;

// Makes the line segments of a hatch pattern: for each definition line the family of parallel lines
// across the boundary's box, cut at the boundary chains by the even-odd rule, with the text-box
// rectangles cut out and the line's dashes applied.
//
// Work is bounded whatever the boundary: a family is drawn with at most 50,001 lines (a family
// denser than that across the box is drawn at the spacing that gives 50,001 lines, a coarser pattern
// over the whole box), its crossings are collected per line and sorted once, and a family whose
// crossings pass kMaxCrossings stops as failed. The output holds at most kMaxFillLine + 1 segments.
class CHpCreate {
public:
    static constexpr int64_t kMaxLines = 50001;
    static constexpr int64_t kMaxCrossings = 4000000;
    static constexpr int kMaxDashes = 100;

    // False at once, the output untouched, for no loops, a box without width or height (1e-10), any
    // value that is not finite (box, z, definition lines, chain and block points, matrix) or a family
    // whose line indexes would not fit 64 bits. Otherwise the output is emptied and filled: true when
    // at least one definition line's family succeeded (a failed family keeps its earlier segments).
    static bool Do(const std::vector<TbGiGraphUnitBuilder::stuLoop>& loops, std::vector<TbArray<TbGePoint2d>>& chains,
        std::vector<TbArray<TbGePoint2d>>& blocks, double minX, double minY, double maxX, double maxY,
        const std::vector<TbDbHatchImp::stuFillLine>* lines, std::vector<Kv::stuLineSeg>* out,
        const TbGeMatrix3d* matrix, bool doubleHatch, double z);

    CHpCreate(const std::vector<TbGiGraphUnitBuilder::stuLoop>& loops, std::vector<TbArray<TbGePoint2d>>& chains,
        std::vector<TbArray<TbGePoint2d>>& blocks, const std::vector<TbDbHatchImp::stuFillLine>* lines, double minX,
        double minY, double maxX, double maxY, double tolerance);
    virtual ~CHpCreate();
    CHpCreate(const CHpCreate&) = delete;
    CHpCreate& operator=(const CHpCreate&) = delete;

    // Runs every definition line (and with doubleHatch each one turned by 90 degrees about its base
    // point after a successful first pass).
    bool Generate(std::vector<Kv::stuLineSeg>* out, const TbGeMatrix3d* matrix, bool doubleHatch, double z);
    // One family: Reset, the lines, Slice, ClipAwayBlocks, then each line drawn in its style.
    bool DoOneLine();
    // The normal, spacing and index range of the current family; false when no line crosses the box.
    bool Reset();
    // The boundary's crossings with every line.
    bool Slice();
    // Cuts the five-point block chains out of the lines.
    bool ClipAwayBlocks();
    // The least and greatest value of v . c over the four box corners c.
    void GetMinMax(const TbGeVector2d& v, double& min, double& max) const;
    // The projection of p on the normal and the position (from first) of the line at or below it,
    // held within the family.
    int64_t Locate(const TbGePoint2d& p, double& projection, long& index) const;

private:
    // The range of line positions (from first) whose lines lie between two projections on the normal.
    void LineRange(double h, double u, int64_t& low, int64_t& high) const;

    double m_tolerance;
    std::unique_ptr<CHpLineStyle> m_style;
    TbGeVector2d m_offset;
    TbGePoint2d m_base;
    TbGeVector2d m_direction;
    TbGeVector2d m_normal;
    double m_baseProjection = 0.0;
    int64_t m_first = 0;
    int64_t m_last = 0;
    double m_spacing = 1.0;
    double m_inverseSpacing = 1.0;
    std::vector<CHpInstance> m_instances;
    const std::vector<TbGiGraphUnitBuilder::stuLoop>& m_loops;
    std::vector<TbArray<TbGePoint2d>>& m_chains;
    std::vector<TbArray<TbGePoint2d>>& m_blocks;
    const std::vector<TbDbHatchImp::stuFillLine>* m_lines;
    CHpFillLineVector* m_sink = nullptr;
    double m_minX;
    double m_maxX;
    double m_minY;
    double m_maxY;
};
