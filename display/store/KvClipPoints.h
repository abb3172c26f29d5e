#pragma once

#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"

class TbGeMatrix3d;

#include <cstdint>
#include <vector>

// The clip data of one xclipped block reference while its contents are drawn: the boundary polygons
// in drawing coordinates with their inverted flags, a serial number given by the display store, the
// draw list of the drawing layer, the boundary box for quick tests, and the front and back clips.
// The set owns its polygons.
class KvClipPoints {
public:
    // One record of the draw list.
    struct stuOpenGLDraw {
        uint64_t words[3];
    };

    // An empty set with the serial number; front clip 0.1, back clip -0.1, everything else zero.
    explicit KvClipPoints(unsigned serialNumber);
    virtual ~KvClipPoints();
    KvClipPoints(const KvClipPoints&) = delete;
    KvClipPoints& operator=(const KvClipPoints&) = delete;

    // Appends a copy of the polygon (capacity 0, growing by 8) and its inverted flag.
    void addData(const TbArray<TbGePoint2d>& polygon, bool inverted);
    // A new empty polygon (growing by 8) owned by the set, with its inverted flag.
    TbArray<TbGePoint2d>* allocData(bool inverted);
    // Empties the draw list (the argument is not read).
    void clearDraw(bool all);
    // The draw list becomes a copy of list and counts as made.
    void initDraw(const std::vector<stuOpenGLDraw>& list);
    // The box of the points (drawing coordinates) with its inverted flag, and its box mapped by m;
    // without points the box is not valid. The empty flag is cleared.
    void initMinMax(TbArray<TbGePoint2d>* points, const TbGeMatrix3d& m, bool inverted);
    // Merges the box of the set of an enclosing clip: an empty other makes this empty; a box missing
    // on other's side, or of the other inverted kind, is given up; with no box here other's is
    // taken; overlapping boxes give their intersection, disjoint ones make this empty. The mapped
    // box follows m.
    void mergeMinMax(KvClipPoints* other, const TbGeMatrix3d& m);
    void initFrontBackClip(bool frontOn, bool backOn, double front, double back);
    // Takes on other's front and back clips: the larger front and the smaller back distance where
    // both are on.
    void mergeFrontBackClip(KvClipPoints* other);
    // Zeroes the temporary draw data.
    void clearTempDrawData();
    // The mapped box: the box of the two box corners transformed by m (z = 0), each axis ordered.
    void calcInMinMax(const TbGeMatrix3d& m);
    // A new set (serial 0) with copies of the box, the mapped box, the five flags and the two clip
    // distances, for the quick visibility test of nested entities; no polygons, no draw list. The
    // caller owns it.
    KvClipPoints* cloneOverlapObject() const;

    std::vector<TbArray<TbGePoint2d>*> m_polygons;
    std::vector<bool> m_inverted;
    unsigned m_serialNumber;
    std::vector<stuOpenGLDraw> m_drawList;
    bool m_drawListInit = false;
    TbGePoint2d m_boxMin;
    TbGePoint2d m_boxMax;
    double m_mappedMinX = 0.0;
    double m_mappedMinY = 0.0;
    double m_mappedMaxX = 0.0;
    double m_mappedMaxY = 0.0;
    bool m_boxValid = false;
    bool m_boxInverted = false;
    bool m_empty = false;
    bool m_frontClipOn = false;
    bool m_backClipOn = false;
    double m_frontClip = 0.1;
    double m_backClip = -0.1;
    uint64_t m_tempDrawData[3] = { 0, 0, 0 };
};
