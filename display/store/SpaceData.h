#pragma once

#include "display/gi/stuLineGraphProperty.h"

#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

class KvClipPoints;
class KvVBOObject;
class KvViewBase;
class KvViewData;

namespace Kv {
struct KvSubEntityIdArray;
struct stuDisplayParam;
} // namespace Kv

// The display store of one display handle: the graph units drawn into it, with their kind, box in
// the logic frame and property record, the list of static objects (units never indexed), and the
// clip-point sets of its units.
//
// Units are single heap records; the store owns the units it made for the store ("pooled") and
// frees them with their records, while units made for a caller are the caller's. The grid index
// is not kept yet: a unit added for indexing stays owned by the store without an index entry.
class SpaceData {
public:
    // The index square of the logic frame.
    static constexpr uint32_t c_uiX1 = 0;
    static constexpr uint32_t c_uiY1 = 0;
    static constexpr uint32_t c_uiX2 = 0x40000000;
    static constexpr uint32_t c_uiY2 = 0x40000000;
    // A centre-line coordinate of a wide polyline fill that is not to be drawn.
    static constexpr uint32_t c_uiInvalidCoordinateValue = 0x40000002;

    // Kinds of graph units: bits 8 to 15 of the flag word.
    enum GraphUnitKind : uint32_t {
        kLine = 0x02,
        kShxText = 0x03,
        kCircle = 0x06,
        kDisperseCircle = 0x07,
        kQuarteredDisperseCircle = 0x08,
        kArc = 0x09,
        kDisperseArc = 0x0A,
        kEllipse = 0x0B,
        kDisperseEllipse = 0x0C,
        kQuarteredDisperseEllipse = 0x0D,
        kThickLine = 0x0E,
        kThickLines = 0x0F,
        kLines = 0x10,
        kThicksLine = 0x11,
        kSolidFill = 0x14,
        kDashedLine = 0x15,
        kPatternFill = 0x16,
        kPlLineFill = 0x17,
        kPlDashedLineFill = 0x18,
        kPlArcFill = 0x19,
        kPlDashedArcFill = 0x20,
        kTrueTypeFill = 0x21,
        kImage = 0x22,
        kViewPort = 0x23,
        kShxTextEx = 0x24,
        kPermanentGrid = 0x25,
        kOwnerDrawPropery = 0x26,
        kOle = 0x27,
        kSelectLine = 0x28,
        kOpenGLObject = 0x29,
        kTempDrawLines = 0x30,
    };

    // What a window query answers: the least store answers every indexed unit of an entity in the
    // window whatever the flag.
    enum GetFlag : int {
        kGetNone = 0,
        kGetEntityUnits = 1,
    };

    // Bits of the flag word besides the kind.
    enum GraphUnitFlag : uint32_t {
        kFlagPublic = 0x8,
        kFlagDescending = 0x10,
        kFlagClipped = 0x20,
        kFlagVirtual = 0x40,
        kFlagParam1 = 0x80,
        kFlagKindMask = 0xFF00,
        kFlagParam2 = 0x40000,
        kFlagStatic = 0x80000,
        kFlagAlwaysClip = 0x100000,
        kFlagOpenGLOption = 0x200000,
    };

    // One graph unit: a box in the logic frame (lower-left corner, width and height), a kind and a
    // property record, linked to the other units of its entity.
    struct stuGraphUnit {
        void* pProperty;
        stuGraphUnit* pNext; // next unit of the entity
        void* pIndex; // index entry; for a static object the previous unit of the static-object list
        stuGraphUnit* pNextResult; // query results; the next unit of the static-object list
        Kv::KvSubEntityIdArray* pSubEntityIds; // shared, counted
        KvClipPoints* pClipPoints; // not owned
        uint32_t uiFlag;
        uint32_t uiIndexInBlock;
        stuGraphUnit* pPrevious; // previous unit of the entity
        long long llId;
        double dX;
        double dY;
        float fWidth;
        float fHeight;
    };

    // A run of points in the logic frame as doubles.
    struct stuUnitDoubleArray {
        uint32_t uiNum;
        double* pX;
        double* pY;
        stuUnitDoubleArray* pNext;
    };
    // A run of integer points in the logic frame.
    struct stuDashedLineProperyUnit {
        uint32_t uiNum;
        uint32_t* pX;
        uint32_t* pY;
        stuDashedLineProperyUnit* pNext;
    };
    // The strokes of one text of a linetype, integer points in the logic frame.
    struct stuShxTextProperyUnit {
        uint32_t uiNum;
        uint32_t* pX;
        uint32_t* pY;
        stuShxTextProperyUnit* pNext;
    };

    // Property records. Every record but the vertex-object record starts with the line property of
    // the draw call, which it does not own.
    struct stuDisperseArcPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuDashedLineProperyUnit* pPoints;
    };
    struct stuDisperseEllipsePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuDashedLineProperyUnit* pPoints;
    };
    // A circle by its centre and the offsets of one quarter; the other quarters mirror it.
    struct stuQuarteredDisperseCirclePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        uint32_t uiCenterX;
        uint32_t uiCenterY;
        uint32_t uiNum;
        uint32_t* pDX;
        uint32_t* pDY;
    };
    // Dashes (point pairs) and the text units of a complex linetype.
    struct stuDashedLinePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuDashedLineProperyUnit* pDashes;
        stuShxTextProperyUnit* pLines;
    };
    // Polylines as integer runs, each run a connected polyline inside the index square.
    struct stuLinesPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuDashedLineProperyUnit* pPoints;
    };
    struct stuTempDrawLinesPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuDashedLineProperyUnit* pPoints;
    };
    // A thick line: its width in logic units.
    struct stuThickLinePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double dWidth;
    };
    // Thick polylines: integer runs as for temporary-draw lines and the width in logic units.
    struct stuThickLinesPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuDashedLineProperyUnit* pPoints;
        double dWidth;
    };
    // A stroked quadrilateral: its four corners in the logic frame, in the order given.
    struct stuThicksLinePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double ptA[2];
        double ptB[2];
        double ptC[2];
        double ptD[2];
    };
    // Hatch pattern lines: a chain of point runs in drawing coordinates whose points pair up into
    // segments.
    struct stuPatternFillPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuUnitDoubleArray* pLines;
    };
    // One loop of a solid fill in drawing coordinates, with its kind: 0 an outer loop, 1 a hole.
    struct stuLoopData {
        uint32_t uiNum;
        double* pX;
        double* pY;
        int32_t iTag;
        stuLoopData* pNext;
    };
    // A solid fill: its loops, and the four fill values of the draw call in argument order, which
    // only the vertex builder may read.
    struct stuSolidFillPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuLoopData* pOutlines;
        bool bFlag1;
        uint8_t ucFlag2;
        bool bFlag3;
        bool bFlag4;
    };
    // A wide polyline segment: closed outline, width in logic units, two reference points.
    struct stuPlLineFillPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        uint32_t uiNum;
        double* pX;
        double* pY;
        uint32_t uiWidth;
        double dRef1X;
        double dRef1Y;
        double dRef2X;
        double dRef2Y;
    };
    // A wide polyline arc: box, closed outline, width, whether the box lies in the index square,
    // and the discretised centre line (owned, may be null).
    struct stuPlArcFillPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double dMinX;
        double dMinY;
        double dMaxX;
        double dMaxY;
        uint32_t uiNum;
        double* pX;
        double* pY;
        uint32_t uiWidth;
        bool bInRange;
        stuDisperseArcPropery* pArcData;
    };
    // One dash piece of a wide polyline: box, closed outline and two further points.
    struct stuPlDashedLineFillProperyUnit {
        double dMinX;
        double dMinY;
        double dMaxX;
        double dMaxY;
        uint32_t uiNum;
        double* pX;
        double* pY;
        double dPt1X;
        double dPt1Y;
        double dPt2X;
        double dPt2Y;
        stuPlDashedLineFillProperyUnit* pNext;
    };
    struct stuPlDashedLineFillPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double dWidth;
        stuPlDashedLineFillProperyUnit* pDashedOutlines;
        stuUnitDoubleArray* pLines;
    };
    // A viewport: boundary (at most 5120 points; 0 when none), rectangle, the caller's value and the
    // display handle of the viewport's own view, which the record owns.
    struct stuViewPortPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        uint32_t uiNum;
        double* pX;
        double* pY;
        double dMinX;
        double dMinY;
        double dMaxX;
        double dMaxY;
        double dValue;
        void* pDisplay;
    };
    struct stuSelectLinePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
    };
    struct stuPermanentGridPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        int32_t iValue;
        uint32_t uiValue;
    };
    // A unit whose geometry is a vertex object (the head of its chain, owned by the record); the shown
    // word is the layer's.
    struct stuOpenGLObjectPropery {
        const uint32_t* pdwLayerIsShow;
        KvVBOObject* pVBOObject;
    };

    explicit SpaceData(KvViewBase* view);
    // Frees every unit the store owns with its record, and every clip-point set.
    virtual ~SpaceData();
    // Drops every unit the store owns with its record, the static-object list and every clip-point
    // set: the store is empty again.
    void ReSet();
    SpaceData(const SpaceData&) = delete;
    SpaceData& operator=(const SpaceData&) = delete;

    KvViewBase* View() const { return m_pView; }
    KvViewData* ViewData() const { return m_pViewData; }
    void SetViewData(KvViewData* viewData) { m_pViewData = viewData; }

    // Makes a unit for the box x1, y1, x2, y2 (any corner order) with id; see the implementation
    // for the clipping and add-mode rules. pooled: the store owns the unit, else the caller. The
    // unit follows previous in its entity chain. False (out null) when the unit is dropped.
    bool BulidGraphUnitNew(const Kv::stuDisplayParam* param, long long outerId, stuGraphUnit*& out, double x1,
        double y1, double x2, double y2, long long id, bool pooled, stuGraphUnit* previous, bool clip, bool secondFlag,
        int addMode);
    // The older entry, whose box is kept in integers inside the index square. ids, depth and value
    // are not read.
    bool BulidGraphUnit(const Kv::stuDisplayParam* param, bool firstFlag, const std::deque<long long>* ids,
        long long outerId, KvClipPoints* clipPoints, KvViewData* viewData, long long depth, stuGraphUnit*& out,
        double x1, double y1, double x2, double y2, long long id, bool pooled, stuGraphUnit* previous, bool clip,
        unsigned value, bool secondFlag, bool alwaysClip);

    // Hands a unit to the index when its box overlaps the index square.
    void AddGraphUnit(stuGraphUnit* unit);
    // The units the store keeps in the index square whose boxes meet the logic-frame window x1, y1,
    // x2, y2 (any corner order), linked through pNextResult in creation order of their ids; the
    // first, or null. Least form of the grid query: every unit is tested.
    stuGraphUnit* FindUnits(double x1, double y1, double x2, double y2);
    // The static-object list: push at the front, unlink, first unit.
    void AddStaticObject(stuGraphUnit* unit);
    void DeleteStaticObject(stuGraphUnit* unit);
    stuGraphUnit* GetStaticObject() const { return m_staticSentinel.pNextResult; }

    // Typing: the unit takes the record and the kind; the record takes the line property.
    static void BulidViewPort(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuViewPortPropery* record);
    static void BulidSelectLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuSelectLinePropery* record);
    static void BulidPermanentGrid(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPermanentGridPropery* record);
    static void BulidTempDrawLines(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuTempDrawLinesPropery* record);
    static void BulidThickLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThickLinePropery* record);
    static void BulidThickLines(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThickLinesPropery* record);
    static void BulidThicksLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuThicksLinePropery* record);
    // Also sets the option bit 0x200000 when option is set.
    static void BulidOpenGLObject(
        stuGraphUnit* unit, const uint32_t* layerIsShow, stuOpenGLObjectPropery* record, bool option);

    // Releases one unit a builder gave up: its sub-entity reference, its link to the unit before it
    // (and the back link of the unit after it), then, for a pooled unit, the unit with the units
    // after it, for a caller's unit the unit alone. previous is the builder's last unit and may be
    // null. A null unit is ignored.
    void Free(stuGraphUnit* unit, bool pooled, stuGraphUnit* previous);
    // Frees the entity chain of a pooled unit (all units before and after it) and nulls the pointer.
    void DelGrapUnit(stuGraphUnit*& unit);
    // Releases what a unit owns besides itself: its sub-entity reference and its property record by
    // kind; the clip-point pointer is cleared.
    static void FreePropData(stuGraphUnit* unit);
    // Frees a property record of the kind in bits 8 to 15 of flags, with what it owns.
    static void FreePropDataEx(void* record, uint32_t flags);
    static void FreeUnitDoubleArray(stuUnitDoubleArray* chain);
    static void FreePropDataDisperseArc(stuDisperseArcPropery* record);
    static void FreePropDataDisperseEllipse(stuDisperseEllipsePropery* record);
    static void FreeQuarteredDisperseCircle(stuQuarteredDisperseCirclePropery* record);
    static void FreePropDataDashedLine(stuDashedLinePropery* record);
    static void FreePropPlArcFill(stuPlArcFillPropery* record);
    static void FreePlDashedLineFill(stuPlDashedLineFillPropery* record);
    static void FreePropPlLineFill(stuPlLineFillPropery* record);
    static void FreePropSolidFill(stuSolidFillPropery* record);

    // A new clip-point set numbered 1, 2, ... 65536 and then 1 again, kept by the store.
    KvClipPoints* AllocClipPoints();
    void ClearClipPoints();
    // A sub-entity id array of the path (see KvSubEntityIdArray::Create); null for a null deque.
    Kv::KvSubEntityIdArray* AllocSubEntityId(std::deque<long long>* ids);

    // Cohen-Sutherland clip of a segment to the index square; the ends are clipped in place. True
    // when a part remains: then the outputs hold the clipped ends (truncated to integers by
    // LineClip). False otherwise, with every output 0xFFFFFFFF (4294967295.0). The codes tell
    // whether each end lay outside (1 left, 2 right, 4 below, 8 above). A coordinate that is not
    // finite rejects the segment.
    bool LineClip(double& x1, double& y1, double& x2, double& y2, uint32_t& ux1, uint32_t& uy1, uint32_t& ux2,
        uint32_t& uy2, uint8_t& code1, uint8_t& code2) const;
    bool LineClipDouble(double& x1, double& y1, double& x2, double& y2, double& ox1, double& oy1, double& ox2,
        double& oy2, uint8_t& code1, uint8_t& code2) const;
    // LineClip on copies: the segment given stays as it was.
    bool LineClipNoModifyParam(double x1, double y1, double x2, double y2, uint32_t& ux1, uint32_t& uy1, uint32_t& ux2,
        uint32_t& uy2, uint8_t& code1, uint8_t& code2) const;

private:
    // A zeroed unit, kept by the store when pooled, linked behind previous.
    stuGraphUnit* NewUnit(bool pooled, stuGraphUnit* previous);
    void TakeSubEntityIds(const Kv::stuDisplayParam* param, stuGraphUnit* unit, long long outerId) const;

    stuGraphUnit m_staticSentinel {};
    std::vector<KvClipPoints*> m_clipPoints;
    uint32_t m_uiClipPointSerial = 0;
    KvViewBase* m_pView;
    KvViewData* m_pViewData = nullptr;
    std::unordered_set<stuGraphUnit*> m_units;
};
