#pragma once

#include "display/gi/stuLineGraphProperty.h"
#include "display/gi/stuPixel.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KvClipPoints;
class KvVBOObject;
class SpaceDataForGet;
class SpaceDataForGetWithExdata;
class KvViewBase;
class KvViewData;

namespace Kv {
struct KvSubEntityIdArray;
struct stuDisplayParam;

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

} // namespace Kv

class TbGeMatrix2d;
class TbGePoint2d;

namespace KvVBO {
class KvGLVBOMemPoolsBase;
} // namespace KvVBO

// The display store of one display handle: the graph units drawn into it, with their kind, box in
// the logic frame and property record, linked to the other units of their entity; a hierarchical
// grid over the index square [0, 2^30] x [0, 2^30] that finds units by their boxes; the list of
// static objects (units never in the grid); and the clip-point sets and vertex pools of its units.
//
// Every record is pooled: graph units in blocks of 32, grid cells in search-space units of 8 x 8
// cells (a full cell is refined into a child unit, down to cells 2^12 wide), index entries in
// blocks of a cell, and work items of the insertion. Records are recycled through free lists and
// go back to the heap only when the store is destroyed. Units made for a caller (not pooled) are
// single heap records the caller releases.
class SpaceData {
public:
    // The index square of the logic frame.
    static constexpr uint32_t c_uiX1 = 0;
    static constexpr uint32_t c_uiY1 = 0;
    static constexpr uint32_t c_uiX2 = 0x40000000;
    static constexpr uint32_t c_uiY2 = 0x40000000;
    // Cell shift of the top level: top cells are 2^27 wide.
    static constexpr uint32_t c_uiSpaceByteNum = 27;
    static constexpr uint32_t c_uiInvalid = 0xFFFFFFFF;
    // A coordinate just outside the square (also a centre-line coordinate of a wide polyline fill
    // that is not to be drawn).
    static constexpr uint32_t c_uiInvalidCoordinateValue = 0x40000002;
    // The query stamp runs from the first value in steps to the last, then wraps.
    static constexpr uint32_t c_uiRetFlagMinCount = 0x01000000;
    static constexpr uint32_t c_uiRetFlagIncreaseValue = 0x01000000;
    static constexpr uint32_t c_uiRetFlagMaxConnt = 0xFF000000;
    // Sizes of the records. Index blocks here start with fewer entries and grow to 32, so their
    // byte sizes vary; the figures give the full block.
    static constexpr uint32_t c_uiGraphUnitSize = 96;
    static constexpr uint32_t c_uiDataSize = 3104;
    static constexpr uint32_t GraphUnitTostuDataSize = 32;
    static constexpr uint32_t c_uiSearchSpaceUnitSize = 1576;
    static constexpr uint32_t c_uiSearchPaneSize = 24;
    static constexpr uint32_t c_uiPriUnitSize = 16;
    static constexpr uint32_t c_uiPrivateSize = 544;
    static constexpr uint32_t PriUnitToPrivateDataSize = 32;
    static constexpr uint32_t c_uiPubUnitSize = 24;
    static constexpr uint32_t c_uiPublicSize = 832;
    static constexpr uint32_t PubUnitToPublicDataSize = 64;
    static constexpr uint32_t c_uiDiGuiSize = 48;
    static constexpr uint32_t c_uiTypeFlagSize = 16;
    static constexpr uint32_t c_uiDoubleSize = 8;
    static constexpr uint32_t c_uiUnIntSize = 4;
    // Units and entries a block holds at most; cells a search-space unit has; the shift at and
    // below which a search-space unit is a leaf.
    static constexpr uint32_t c_uiBlockUnits = 32;
    static constexpr uint32_t c_uiPaneNum = 64;
    static constexpr uint32_t c_uiLeafShift = 12;
    // Sizes of the property records and their chain nodes. The builder allocates the records it
    // makes by their own size; two of them (the loop data and the wide-arc record) leave out fields
    // the store never reads and are smaller.
    static constexpr uint32_t c_uiCircleProperySize = 32;
    static constexpr uint32_t c_uiArcProperySize = 56;
    static constexpr uint32_t c_uiEllipseProperySize = 48;
    static constexpr uint32_t c_uiDisperseCircleProperySize = 16;
    static constexpr uint32_t c_uiDisperseCircleProperyUnitSize = 32;
    static constexpr uint32_t c_uiDisperseArcProperySize = 16;
    static constexpr uint32_t c_uiDisperseArcProperyUnitSize = 32;
    static constexpr uint32_t c_uiDisperseEllipseProperySize = 16;
    static constexpr uint32_t c_uiDisperseEllipseProperyUnitSize = 32;
    static constexpr uint32_t c_uiQuarteredDisperseCircleProperySize = 40;
    static constexpr uint32_t c_uiQuarteredDisperseEllipseProperySize = 40;
    static constexpr uint32_t c_uiSolidFillProperySize = 24;
    static constexpr uint32_t c_uiLoopDataSize = 56;
    static constexpr uint32_t c_uiDashedLineProperySize = 24;
    static constexpr uint32_t c_uiPatternFillProperySize = 16;
    static constexpr uint32_t c_uiPlLineFillProperySize = 72;
    static constexpr uint32_t c_uiPlDashedLineFillProperySize = 32;
    static constexpr uint32_t c_uiPlDashedArcFillProperySize = 24;
    static constexpr uint32_t c_uiTrueTypeLoopDataSize = 40;
    static constexpr uint32_t c_uiOleProperySize = 72;
    static constexpr uint32_t c_uiPermanentGridProperySize = 16;
    static constexpr uint32_t c_uiSelectLineProperySize = 8;
    static constexpr uint32_t c_uiShxTextProperySize = 16;
    static constexpr uint32_t c_uiShxTextProperyUnitSize = 32;
    static constexpr uint32_t c_uiShxTextProperyExSize = 16;
    static constexpr uint32_t c_uiShxTextProperyUnitExSize = 80;
    static constexpr uint32_t c_uiThickLineProperySize = 16;
    static constexpr uint32_t c_uiThickLinesProperySize = 24;
    static constexpr uint32_t c_uiThickLinesProperyUnitSize = 32;
    static constexpr uint32_t c_uiThicksLineProperySize = 72;
    static constexpr uint32_t c_uiLinesProperySize = 16;
    static constexpr uint32_t c_uiLinesProperyUnitSize = 32;
    static constexpr uint32_t c_uiTempDrawLinesProperySize = 16;
    static constexpr uint32_t c_uiTempDrawLinesProperyUnitSize = 32;
    static constexpr uint32_t c_uiUnitDoubleArraySize = 32;
    static constexpr uint32_t c_uiDashedLineProperyUnitSize = 32;
    static constexpr uint32_t c_uiPatternFillLineProperyUnitSize = 32;
    static constexpr uint32_t c_uiPlArcFillProperySize = 88;
    static constexpr uint32_t c_uiPlDashedLineFillProperyUnitSize = 96;
    static constexpr uint32_t c_uiTrueTypeProperySize = 128;
    static constexpr uint32_t c_uiImageProperySize = 96;
    static constexpr uint32_t c_uiViewPortProperySize = 80;
    static constexpr uint32_t c_uiOwnerDrawProperySize = 40;
    static constexpr uint32_t c_uiOpenGLObjectProperySize = 16;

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

    // The test a query applies to each unit: crossing (the unit touches the rectangle), window (it
    // lies wholly inside), box (its box overlaps), and the crossing and window tests against a
    // closed polygon.
    enum GetFlag : int {
        kGetNone = 0,
        kGetEntityUnits = 1,
        kGetCross = 1,
        kGetWindow = 2,
        kGetBox = 3,
        kGetCrossPolyline = 4,
        kGetWindowPolyline = 5,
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
        kFlagVertexStorage = 0x30000,
        kFlagRetMask = 0xFF000000,
    };

    // The graph unit, declared outside the store so that entities can hold their links to units.
    using stuGraphUnit = Kv::stuGraphUnit;

    struct stuPrivateData;
    struct stuPublicData;
    struct stuSearchSpaceUnit;

    // A block of 32 graph units: the allocation chain, the list of blocks with free units, and the
    // first free unit (free units are linked through pPrevious).
    struct stuData {
        stuData* pNext;
        stuData* pNextFree;
        stuGraphUnit* pFirstFree;
        uint64_t ullReserved;
        stuGraphUnit* Units() { return reinterpret_cast<stuGraphUnit*>(this + 1); }
    };

    // One cell of a search-space unit. The private slot is null, the cell's private block, or a
    // child search-space unit that refines the cell (the pointer with bit 0 set); a cell that has
    // a child never gets a private block again. Then the cell's public blocks, and those of them
    // that have a free entry.
    struct stuSearchPane {
        uintptr_t uiPrivate;
        stuPublicData* pPublic;
        stuPublicData* pPublicFree;

        stuSearchSpaceUnit* Child() const
        {
            return (uiPrivate & 1u) != 0 ? reinterpret_cast<stuSearchSpaceUnit*>(uiPrivate & ~uintptr_t(1)) : nullptr;
        }
        stuPrivateData* Private() const
        {
            return (uiPrivate & 1u) == 0 ? reinterpret_cast<stuPrivateData*>(uiPrivate) : nullptr;
        }
    };

    // An 8 x 8 grid over the square x1, y1 (inclusive) to x2, y2; cells are 2^shift wide, row r
    // and column c is cell 8r + c, rows along y. The root is embedded in the store and its links
    // head the allocation chain and the free list of all other units.
    struct stuSearchSpaceUnit {
        stuSearchSpaceUnit* pNext;
        stuSearchSpaceUnit* pNextFree;
        uint32_t uiX1;
        uint32_t uiY1;
        uint32_t uiX2;
        uint32_t uiY2;
        uint32_t uiShift;
        uint32_t uiLeaf; // bit 0: cells are never refined, every unit placed here is public
        stuSearchPane panes[64];
    };

    // Private entry: a unit held by one cell alone, and the entry's place in its block.
    struct stuPriUnit {
        stuGraphUnit* pUnit;
        uint32_t uiIndex;
    };
    // Private block of one cell: the owning cell (the free-list link while free), the occupancy
    // mask, and the number of entries that follow the head (2, 4, 8, 16 or 32; a full block of
    // fewer than 32 entries is replaced by one twice as large).
    struct stuPrivateData {
        union {
            stuSearchPane* pCell;
            stuPrivateData* pNextFree;
        };
        uint32_t uiMask;
        uint32_t uiCapacity;
        stuPriUnit* Entries() { return reinterpret_cast<stuPriUnit*>(this + 1); }
    };

    // Public entry: one of the entries of a unit that spans several cells (or lies in a leaf); the
    // unit's index entry is its latest entry, each entry leads to the one made before it.
    struct stuPubUnit {
        stuGraphUnit* pUnit;
        stuPubUnit* pEarlier;
        uint32_t uiIndex;
    };
    // Public block: links of the cell's list of blocks (the next one is the free-list link while
    // free) and of its list of blocks with a free entry (both null while full), the owning cell,
    // the occupancy mask and the number of entries (a cell's first block has 2, each further one
    // twice as many as the cell's newest, at most 32).
    struct stuPublicData {
        stuPublicData* pNext;
        stuPublicData* pPrev;
        stuPublicData* pNextFree;
        stuPublicData* pPrevFree;
        stuSearchPane* pCell;
        uint32_t uiMask;
        uint32_t uiCapacity;
        stuPubUnit* Entries() { return reinterpret_cast<stuPubUnit*>(this + 1); }
    };

    // A work item that replaces recursion in insertion: the search-space unit to insert into, a
    // full private block whose units move there, and a unit to insert. Items link through pNextItem
    // into work lists, and the free list; pNext is the allocation chain.
    struct stuDiGui {
        stuDiGui* pNext;
        stuDiGui* pNextItem;
        stuSearchSpaceUnit* pSpace;
        stuPrivateData* pPrivate;
        stuGraphUnit* pUnit;
    };

    // What the store holds, for benchmarks and tests.
    struct stuMemoryCount {
        size_t graphUnitBlocks = 0;
        size_t searchSpaceUnits = 0; // besides the root
        size_t privateBlocks = 0; // in use
        size_t publicBlocks = 0; // in use
        size_t diGuiRecords = 0;
        size_t bytes = 0; // every record the store allocated, free ones included
    };

    // Declared outside the store so that the entities can pass chains of them on.
    using stuUnitDoubleArray = Kv::stuUnitDoubleArray;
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
    // Records of kinds the builder here does not make; the store keeps their fields and releases
    // what they own. Fields named unread are the drawing side's.
    struct stuShxTextPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuShxTextProperyUnit* pPoints;
    };
    // A run of integer points with 48 further bytes of the drawing side.
    struct stuShxTextProperyUnitEx {
        uint32_t uiNum;
        uint32_t* pX;
        uint32_t* pY;
        stuShxTextProperyUnitEx* pNext;
        uint64_t unread[6];
    };
    struct stuShxTextProperyEx {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuShxTextProperyUnitEx* pPoints;
    };
    struct stuCirclePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double geometry[3];
    };
    struct stuArcPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double geometry[6];
    };
    struct stuEllipsePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double geometry[5];
    };
    struct stuDisperseCirclePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        stuDashedLineProperyUnit* pPoints;
    };
    // An ellipse by its centre and the signed offsets of one quarter.
    struct stuQuarteredDisperseEllipsePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        uint32_t uiCenterX;
        uint32_t uiCenterY;
        uint32_t uiNum;
        int32_t* pDX;
        int32_t* pDY;
    };
    struct stuPlDashedArcFillPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        uint64_t unread;
        stuPlDashedLineFillProperyUnit* pDashedOutlines;
    };
    // One contour of a TrueType fill: points and a third array of the drawing side.
    struct stuTrueTypeLoopData {
        uint32_t uiNum;
        double* pX;
        double* pY;
        void* pExtra;
        stuTrueTypeLoopData* pNext;
    };
    struct stuTrueTypePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        uint64_t unread1[9];
        stuTrueTypeLoopData* pContours;
        uint64_t unread2[3];
        void* pBuffer;
        uint64_t unread3;
    };
    // An image: four corners, and two buffers owned together.
    struct stuImagePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double ptA[2];
        double ptB[2];
        double ptC[2];
        double ptD[2];
        uint64_t unread;
        void* pImageData;
        void* pImageData2;
    };
    struct stuOlePropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double ptA[2];
        double ptB[2];
        double ptC[2];
        double ptD[2];
    };
    struct stuOwnerDrawPropery {
        Kv::stuLineGraphProperty* pGraphProperty;
        double ptPos[2];
        uint64_t unread[2];
    };

    // A unit whose geometry is a vertex object (the head of its chain, owned by the record); the shown
    // word is the layer's.
    struct stuOpenGLObjectPropery {
        const uint32_t* pdwLayerIsShow;
        KvVBOObject* pVBOObject;
    };

    // An empty store: the root covers the index square with shift 27; nothing is allocated.
    explicit SpaceData(KvViewBase* view);
    // Releases every record with what it owns, and every clip-point set and pool set.
    virtual ~SpaceData();
    // Empties the store and keeps its memory: every graph unit is free again (its property data
    // released), the grid, the static-object list and the clip-point sets are empty. Returns 1.
    int ReSet();
    // A number that changes whenever the store's graph units are all freed (ReSet, DelAllData);
    // numbers come from one process-wide count, so no two stores, and no store made later at the
    // same address, share one. A link to a unit is good only while it matches.
    uint64_t Generation() const { return m_generation; }
    SpaceData(const SpaceData&) = delete;
    SpaceData& operator=(const SpaceData&) = delete;

    KvViewBase* View() const { return m_pView; }
    KvViewData* ViewData() const { return m_pViewData; }
    void SetViewData(KvViewData* viewData) { m_pViewData = viewData; }

    // The range of cells of the search-space unit (square x1, y1, x2, y2, shift) that the box l, b,
    // r, t touches. A box side on a cell border belongs to both neighbouring cells.
    static void CalcPosAtSearchSpace(const double& l, const double& b, const double& r, const double& t,
        const uint32_t& x1, const uint32_t& y1, const uint32_t& x2, const uint32_t& y2, const uint32_t& shift,
        uint32_t& rowFirst, uint32_t& colFirst, uint32_t& rowLast, uint32_t& colLast)
    {
        // Each side clamped into the square first, so the conversion is always defined (a value
        // that is not a number goes to the lower side).
        auto side = [](double v, uint32_t lo, uint32_t hi) -> uint32_t {
            if (v > double(hi))
                return hi;
            return v >= double(lo) ? static_cast<uint32_t>(v) : lo;
        };
        const uint32_t L = side(l, x1, x2);
        const uint32_t B = side(b, y1, y2);
        const uint32_t R = side(r, x1, x2);
        const uint32_t T = side(t, y1, y2);
        rowFirst = y1 < B ? (B - y1 - 1) >> shift : 0;
        colFirst = x1 < L ? (L - x1 - 1) >> shift : 0;
        rowLast = T < y2 ? (T - y1) >> shift : 7;
        colLast = R < x2 ? (R - x1) >> shift : 7;
    }
    // Clamps each value into [0, 2^30].
    static void ProcRangeToMaxSpace(double& x1, double& y1, double& x2, double& y2);
    // Advances the query stamp; from the last value it wraps to the first and clears the stamp of
    // every unit.
    void IncreaseRetFlagCount();
    uint32_t GetRetFlagCount() const { return m_uiRetFlag; }

    // Makes a unit for the box x1, y1, x2, y2 (any corner order) with id; see the implementation
    // for the clipping and add-mode rules. pooled: the store owns the unit, else the caller. The
    // unit follows previous in its entity chain. False (out null) when the unit is dropped.
    bool BulidGraphUnitNew(const Kv::stuDisplayParam* param, long long outerId, stuGraphUnit*& out, double x1,
        double y1, double x2, double y2, long long id, bool pooled, stuGraphUnit* previous, bool clip, bool secondFlag,
        int addMode);
    // The older entry, whose box lies on whole logic units inside the index square. ids, depth
    // and value are not read.
    bool BulidGraphUnit(const Kv::stuDisplayParam* param, bool firstFlag, const std::deque<long long>* ids,
        long long outerId, KvClipPoints* clipPoints, KvViewData* viewData, long long depth, stuGraphUnit*& out,
        double x1, double y1, double x2, double y2, long long id, bool pooled, stuGraphUnit* previous, bool clip,
        unsigned value, bool secondFlag, bool alwaysClip);

    // Indexes a unit when its box overlaps the index square, else does nothing.
    void AddGraphUnit(stuGraphUnit* unit);
    // Indexes a unit, starting at the search-space unit where the last insertion ended when the
    // box lies in its square.
    void Add(stuGraphUnit* unit);
    // Places the unit in the search-space unit space; deeper work goes at the front of list.
    void AddData(stuGraphUnit* unit, stuSearchSpaceUnit* space, stuDiGui* list);
    // Takes the whole entity chain of unit (units before and after it) out of the grid.
    void DelGraphUnitPriPubConnection(stuGraphUnit* unit);
    // DelGraphUnitPriPubConnection for every unit of a result list (linked through pNextResult).
    void DelPriPubConnection(stuGraphUnit* list);
    // Moves every entity chain of a result list by dx, dy and indexes it again; a unit moved
    // wholly out of the square is left out of the grid.
    void Move(stuGraphUnit* list, double dx, double dy);
    // Maps every typed unit through m and rebuilds the grid; units outside go to the static list.
    int reBuildSearchSpace(const TbGeMatrix2d& m);

    // ---- Queries (logic frame). Result lists link through pNextResult, the newest find first;
    // a list given to a query is extended at its front. Every query but the fast-exit one
    // advances the stamp; a rectangle, polygon point or angle that is not finite answers false
    // (or null) without touching the store. ----

    // Whole-entity rectangle query (corners in any order): once one unit of an entity is taken the
    // rest of its chain is passed over; a unit of the exempt kind (kind x 256, 0 for none) is taken
    // alone. True when the list is not empty.
    bool Get(double x1, double y1, double x2, double y2, stuGraphUnit*& result, GetFlag flag, unsigned exemptKind);
    // Units tested alone; a non-zero kind filter (kind x 256) passes over units of other kinds.
    bool GetSubEntity(
        double x1, double y1, double x2, double y2, stuGraphUnit*& result, GetFlag flag, unsigned kindFilter);
    // The rectangle given in the frame of a view twisted by angle (radians).
    bool GetForRotation(double x1, double y1, double x2, double y2, double angle, stuGraphUnit*& result,
        GetFlag flag, unsigned exemptKind);
    bool GetForRotationSubEntity(double x1, double y1, double x2, double y2, double angle, stuGraphUnit*& result,
        GetFlag flag, unsigned kindFilter);
    // Closed polygon query, flags 4 and 5.
    bool Get(const std::vector<TbGePoint2d>& polygon, stuGraphUnit*& result, GetFlag flag);
    // The same answered as a new result object (null when nothing is found); the rotated forms when
    // the angle is not zero.
    SpaceDataForGet* Get(double x1, double y1, double x2, double y2, GetFlag flag, double angle, unsigned exemptKind);
    SpaceDataForGet* GetSubEntity(
        double x1, double y1, double x2, double y2, GetFlag flag, double angle, unsigned kindFilter);
    // Null unless the polygon has at least three points and the flag is 4 or 5.
    SpaceDataForGet* Get(const std::vector<TbGePoint2d>& polygon, GetFlag flag);
    // The first typed unit of the store (block order) whose top-level id is id: the last id of its
    // sub-entity path when it has one, else its own id.
    SpaceDataForGetWithExdata* GetWithExdata(long long id);
    // The first unit with that id in the cells the rectangle covers (no stamps, no hit tests);
    // false with out untouched when none.
    bool GetWithExdata(double x1, double y1, double x2, double y2, long long id, stuGraphUnit*& out);
    SpaceDataForGetWithExdata* GetWithExdata(double x1, double y1, double x2, double y2, long long id);
    // Units to draw in the rectangle: the vector gets four list heads, only the first filled (the
    // units without the 0x80 bit); highlighted units go to the virtual list. With virtualImages
    // false a highlighted Image or OwnerDraw unit of a public entry is drawn as not highlighted.
    // True whenever the rectangle overlaps the index square.
    bool GetForDisplayAndVirtual(double x1, double y1, double x2, double y2, std::vector<stuGraphUnit*>& lists,
        stuGraphUnit*& virtualUnits, bool virtualImages);
    bool GetForDisplayNoVirtual(double x1, double y1, double x2, double y2, std::vector<stuGraphUnit*>& lists);
    bool GetForDisplayOnlyVirtual(double x1, double y1, double x2, double y2, stuGraphUnit*& virtualUnits);
    // A query that calls found for every hit and polls abort throughout, stopping as soon as it
    // answers true; it keeps its visited units in the set and its work records on the heap, so
    // the stamp is left alone. An empty abort never aborts, an empty found does nothing. True when
    // the walk completed.
    bool GetForFastExitWhenMessage(double x1, double y1, double x2, double y2, GetFlag flag,
        const std::function<bool()>& abort, const std::function<void(stuGraphUnit*)>& found,
        std::set<stuGraphUnit*>& visited, bool wholeEntity, unsigned kindFilter);
    bool GetForFastExitWhenMessage(double x1, double y1, double x2, double y2, GetFlag flag, double unused,
        const std::function<bool()>& abort, const std::function<void(stuGraphUnit*)>& found, bool wholeEntity,
        unsigned kindFilter);
    // The walk of the fast-exit query; work holds the current record and, after an abort, the
    // records still to visit, for the caller to release.
    bool GetForFastExitWhenMessageHelp(double x1, double y1, double x2, double y2, GetFlag flag,
        const std::function<bool()>& abort, const std::function<void(stuGraphUnit*)>& found,
        std::set<stuGraphUnit*>& visited, stuDiGui*& work, bool wholeEntity, unsigned kindFilter);
    // The per-unit decision of the fast-exit query; the units of the chain it takes go into
    // visited when given.
    bool IsNeedGetMultiThread(double minX, double minY, double maxX, double maxY, stuGraphUnit* unit, GetFlag flag,
        std::set<stuGraphUnit*>* visited);
    // Sets or clears the highlighted bit on the whole entity chain of unit; vertex data of the
    // chain is flagged for upload. Null does nothing.
    static void SetEntityDisplayDataVirtualFalg(stuGraphUnit* unit, bool on);
    // x1 = min(x1, X2), y1 = min(y1, Y2), x2 = max(x2, X1), y2 = max(y2, Y1). Returns 0.
    static int CorrectionRange(
        double& x1, double& y1, double& x2, double& y2, uint32_t& X1, uint32_t& Y1, uint32_t& X2, uint32_t& Y2);
    // How many box pre-tests the hit tests have run on this store (a measure of query cost).
    uint64_t BoxTestCount() const { return m_ullBoxTests; }

    // ---- Hit tests of one unit (logic frame; rectangles as min x, min y, max x, max y). Each
    // form stamps the unit and requires its box to overlap the rectangle strictly. ----
    bool IsNeedGet(double minX, double minY, double maxX, double maxY, stuGraphUnit* unit, GetFlag flag,
        bool wholeEntity, unsigned exemptKind);
    bool IsNeedGetSubEntity(double minX, double minY, double maxX, double maxY, stuGraphUnit* unit, GetFlag flag);
    // box: the upright bounding rectangle of the rotated query; rect: the query in the rotated
    // frame; rotation maps the logic frame into it.
    bool IsNeedGetForRotation(double boxMinX, double boxMinY, double boxMaxX, double boxMaxY, double minX,
        double minY, double maxX, double maxY, const TbGeMatrix2d& rotation, stuGraphUnit* unit, GetFlag flag,
        bool wholeEntity, unsigned exemptKind);
    bool IsNeedGetForRotationSubEntity(double boxMinX, double boxMinY, double boxMaxX, double boxMaxY, double minX,
        double minY, double maxX, double maxY, const TbGeMatrix2d& rotation, stuGraphUnit* unit, GetFlag flag);
    // Polygon form: box is the polygon's bounding rectangle.
    bool IsNeedGet(double boxMinX, double boxMinY, double boxMaxX, double boxMaxY,
        const std::vector<TbGePoint2d>& polygon, stuGraphUnit* unit, GetFlag flag);
    // Kind tests behind the visibility gate: every test point in the closed rectangle (window);
    // a test segment keeps a part in it (crossing).
    bool isNeedGetForWindow(double& minX, double& minY, double& maxX, double& maxY, stuGraphUnit* unit);
    bool isNeedGetForCross(double& minX, double& minY, double& maxX, double& maxY, stuGraphUnit* unit);
    bool isNeedGetForWindowForRotation(
        double& minX, double& minY, double& maxX, double& maxY, const TbGeMatrix2d& rotation, stuGraphUnit* unit);
    bool isNeedGetForCrossForRotation(
        double& minX, double& minY, double& maxX, double& maxY, const TbGeMatrix2d& rotation, stuGraphUnit* unit);
    bool isNeedGetForWindowPolyline(const std::vector<TbGePoint2d>& polygon, stuGraphUnit* unit);
    bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon, stuGraphUnit* unit);
    // The visibility gate: a unit without kind is never shown; a vertex-object unit follows its
    // layer; while hidden objects are asked for every other unit passes; a viewport follows its
    // own shown word; any other unit needs its layer and its draw call shown.
    static bool IsShownForGet(const stuGraphUnit* unit);
    // The stamp of the current query on one unit, and on its whole entity chain.
    void Stamp(stuGraphUnit* unit) const { unit->uiFlag = (unit->uiFlag & ~uint32_t(kFlagRetMask)) | m_uiRetFlag; }
    void StampChain(stuGraphUnit* unit) const;

    // The static-object list: push at the front, unlink, forget all, first unit.
    void AddStaticObject(stuGraphUnit* unit);
    void DeleteStaticObject(stuGraphUnit* unit);
    void ClearStaticObject() { m_staticSentinel.pNextResult = nullptr; }
    stuGraphUnit* GetStaticObject() const { return m_staticSentinel.pNextResult; }

    // Records of the pools. New* take one from the free list, else allocate it (zero-filled);
    // Del* put one back; DelAll* put back every one, keeping the memory; FreeAll* release them.
    void NewSearchSpace(stuSearchSpaceUnit*& unit);
    // A private or public block of capacity entries (2 to 32, a power of two).
    void NewPrivate(stuPrivateData*& block, uint32_t capacity = 2);
    void NewPublic(stuPublicData*& block, uint32_t capacity = 2);
    void NewDiGui(stuDiGui*& record);
    // Records taken from the heap outside every list, for a query that runs beside others.
    static void NewDiGuiMultiThread(stuDiGui*& record);
    static void DelDiGuiMultiThread(stuDiGui* record);
    void DelPrivate(stuPrivateData* block);
    void DelPublic(stuPublicData* block);
    void DelAllPrivate();
    void DelAllPublic();
    void DelAllSearchSpace();
    void DelAllDiGui();
    void FreeAllPrivate();
    void FreeAllPublic();
    void FreeAllSearchSpace();
    void FreeAllDiGui();
    void FreeAllOleData() {}
    void FreeAllImageData() {}

    // The grid as it stands, and what the store holds.
    const stuSearchSpaceUnit& RootSearchSpace() const { return m_root; }
    stuSearchSpaceUnit* CurrentSearchSpace() const { return m_pCurrent; }
    stuData* FirstGraphUnitBlock() const { return m_pDataChain; }
    stuData* FirstFreeGraphUnitBlock() const { return m_pDataFree; }
    stuMemoryCount MemoryCount() const;
    // Walks the whole store and tells the first broken rule: units and their entries point at each
    // other, a unit's entries sit in one search-space unit, masks match the used entries, public
    // bits match the entries, free lists and non-full lists are whole, static units are on the
    // static list alone. Empty when all hold.
    std::string CheckInvariants() const;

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
    static void BulidShxText(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuShxTextPropery* record);
    static void BulidCircle(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuCirclePropery* record);
    static void BulidDisperseCircle(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuDisperseCirclePropery* record);
    static void BulidQuarteredDisperseCircle(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuQuarteredDisperseCirclePropery* record);
    static void BulidArc(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuArcPropery* record);
    static void BulidDisperseArc(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuDisperseArcPropery* record);
    static void BulidEllipse(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuEllipsePropery* record);
    static void BulidDisperseEllipse(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuDisperseEllipsePropery* record);
    static void BulidQuarteredDisperseEllipse(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuQuarteredDisperseEllipsePropery* record);
    static void BulidLines(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuLinesPropery* record);
    static void BulidSolidFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuSolidFillPropery* record);
    static void BulidDashedLine(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuDashedLinePropery* record);
    static void BulidPatternFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPatternFillPropery* record);
    static void BulidPlLineFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPlLineFillPropery* record);
    static void BulidPlDashedLineFill(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPlDashedLineFillPropery* record);
    static void BulidPlArcFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPlArcFillPropery* record);
    static void BulidPlDashedArcFill(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuPlDashedArcFillPropery* record);
    static void BulidTrueTypeFill(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuTrueTypePropery* record);
    static void BulidImage(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuImagePropery* record);
    static void BulidShxTextEx(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuShxTextProperyEx* record);
    static void BulidOwnerDrawPropery(
        stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuOwnerDrawPropery* record);
    static void BulidOle(stuGraphUnit* unit, Kv::stuLineGraphProperty* property, stuOlePropery* record);
    // A line's property is the line-graph record itself.
    static void BulidLine(stuGraphUnit* unit, void* lineProperty);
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
    static void FreeImageData(stuGraphUnit*) {}
    static void FreeOleData(stuGraphUnit*) {}
    // Takes the unit's entity chain out of the grid, then DelGrapUnit.
    void DelGrapUnitAndPriPubConnection(stuGraphUnit*& unit);
    // Releases a result list (linked through pNextResult): every chain leaves the grid, then every
    // result unit's chain goes back to the pool. The reference ends null.
    void Del(stuGraphUnit*& list);
    // Releases every record of every unit and frees every unit, keeping the blocks.
    void DelAllData();
    // Releases every record and every graph-unit block.
    void FreeAllData();

    // A new clip-point set numbered 1, 2, ... 65536 and then 1 again, kept by the store.
    KvClipPoints* AllocClipPoints();
    void ClearClipPoints();
    void clearClipPointsTempDrawData();

    // Housekeeping passed on to every pool set, in creation order.
    bool isHaveDirtyDataInMemPools();
    void reSetDrawStatus();
    void clearGlBuffer(bool all);
    void invalidVboVAoEbo();
    void reLoadAllGlBuffer(bool a, bool b);
    void getMemPoolsTestParam(unsigned long& pools, unsigned long& blocks, unsigned long& vertices);
    void getMemPoolsUseMemory(unsigned long& bytes);
    // Appends every OpenGLObject unit, in block and unit order; whether the vector is not empty.
    bool GetAllOpenGLObject(std::vector<stuGraphUnit*>& units);
    // Destroys every pool set of the six maps and empties them (the vector of sets stays).
    void FreeAllMemPoolForLayerNew();
    // Releases all pools: 1, or 0 when the view has no window (then the graphics checks are quiet
    // meanwhile). Without a view or a pool set nothing is done and the answer is 1.
    int clearAllVBO();
    // The pool set of lines (or line fills) for the layer handle and colour key, made with the layer
    // colour and listed with the store's pool sets when missing.
    KvVBO::KvGLVBOMemPoolsBase* GetMemPoolForLayerNew_kvV3F_LINE(
        unsigned long long layerHandle, unsigned int colorKey, const Kv::stuPixel* layerColor);
    KvVBO::KvGLVBOMemPoolsBase* GetMemPoolForLayerNew_kvV3F_LINE_FILL(
        unsigned long long layerHandle, unsigned int colorKey, const Kv::stuPixel* layerColor);
    // The pool sets, for the vertex layer.
    std::vector<KvVBO::KvGLVBOMemPoolsBase*>& MemPools() { return m_memPools; }
    std::unordered_map<uint64_t, std::unordered_map<uint32_t, KvVBO::KvGLVBOMemPoolsBase*>>& GetPoolMap(int layout)
    {
        return *m_poolMaps[size_t(layout)];
    }
    // A sub-entity id array of the path (see KvSubEntityIdArray::Create): the ids from the back
    // of the deque to its front; null for a null or empty deque and for one that holds 0.
    Kv::KvSubEntityIdArray* AllocSubEntityId(std::deque<long long>* ids);

    // Cohen-Sutherland clip of a segment to [0, maxX] x [0, maxY]; the ends are clipped in place.
    // True when a part remains: then the outputs hold the clipped ends (truncated to integers by
    // LineClip). False otherwise, with every output 0xFFFFFFFF (4294967295.0). The codes tell
    // whether each end lay outside before clipping (1 left, 2 right, 4 below, 8 above). A
    // coordinate that is not finite rejects the segment. The short forms clip to the index square.
    bool LineClip(double& x1, double& y1, double& x2, double& y2, uint32_t& maxX, uint32_t& maxY, uint32_t& ux1,
        uint32_t& uy1, uint32_t& ux2, uint32_t& uy2, uint8_t& code1, uint8_t& code2) const;
    bool LineClip(double& x1, double& y1, double& x2, double& y2, uint32_t& ux1, uint32_t& uy1, uint32_t& ux2,
        uint32_t& uy2, uint8_t& code1, uint8_t& code2) const;
    bool LineClipDouble(double& x1, double& y1, double& x2, double& y2, uint32_t& maxX, uint32_t& maxY, double& ox1,
        double& oy1, double& ox2, double& oy2, uint8_t& code1, uint8_t& code2) const;
    bool LineClipDouble(double& x1, double& y1, double& x2, double& y2, double& ox1, double& oy1, double& ox2,
        double& oy2, uint8_t& code1, uint8_t& code2) const;
    // The same on copies: the segment given stays as it was.
    bool LineClipNoModifyParam(double x1, double y1, double x2, double y2, uint32_t& ux1, uint32_t& uy1, uint32_t& ux2,
        uint32_t& uy2, uint8_t& code1, uint8_t& code2) const;
    bool LineClipDoubleNoModifyParam(double x1, double y1, double x2, double y2, double& ox1, double& oy1,
        double& ox2, double& oy2, uint8_t& code1, uint8_t& code2) const;
    // Clips the polygon to the index square (see KvT::RegionClip).
    bool RegionClip(std::vector<TbGePoint2d>& polygon) const;

private:
    // A unit from the blocks (pooled) or a single zeroed heap record, linked behind previous.
    stuGraphUnit* NewUnit(bool pooled, stuGraphUnit* previous);
    // Whether the unit lies in one of the store's blocks.
    bool IsPoolUnit(const stuGraphUnit* unit) const;
    // Puts a pooled unit back on its block's free list (its property data already released).
    void ReturnUnit(stuGraphUnit* unit);
    void TakeSubEntityIds(const Kv::stuDisplayParam* param, stuGraphUnit* unit, long long outerId) const;
    void InsertPrivate(stuSearchPane& pane, stuGraphUnit* unit, stuDiGui* list, stuSearchSpaceUnit* space,
        uint32_t row, uint32_t col);
    void InsertPublic(stuSearchPane& pane, stuGraphUnit* unit);
    void RemoveEntries(stuGraphUnit* unit);
    // Empties the grid and the static-object list, keeping units and memory.
    void EmptyGrid();
    bool BoxPreTest(double minX, double minY, double maxX, double maxY, const stuGraphUnit* unit);
    // Walks the cells the clamped rectangle covers, depth first, calling step(unit, isPublic) for
    // every entry (with stamped, only units without the current stamp) until it answers true.
    template <class Step> void WalkCells(double minX, double minY, double maxX, double maxY, bool stamped, Step&& step);
    // Orders, checks and clamps a query rectangle and advances the stamp; false when it is not
    // finite or misses the open index square.
    bool BeginQuery(double& x1, double& y1, double& x2, double& y2);
    // The rectangle queries, whole-entity (kind: exempt kind) or sub-entity (kind: kind filter).
    bool UprightGet(
        double x1, double y1, double x2, double y2, stuGraphUnit*& result, GetFlag flag, unsigned kind, bool subEntity);
    bool RotatedGet(double x1, double y1, double x2, double y2, double angle, stuGraphUnit*& result, GetFlag flag,
        unsigned kind, bool subEntity);
    // A work record from the free list, else a new one.
    stuDiGui* TakeDiGui();
    bool ClipToSquare(double& x1, double& y1, double& x2, double& y2, double maxX, double maxY, uint8_t& code1,
        uint8_t& code2) const;

    struct BlockPool {
        size_t blockSize = 0;
        std::vector<char*> slabs;
        size_t slabUsed = 0; // slabs handed out from, the last one up to cursor
        size_t cursor = 0;
        void* freeList = nullptr;
        size_t inUse = 0;
        void* Take();
        void Give(void* block);
        void Reset();
        void Release();
    };
    static constexpr int kSizeClasses = 5; // capacities 2, 4, 8, 16, 32
    static int SizeClass(uint32_t capacity);

    stuSearchSpaceUnit m_root {};
    stuData* m_pDataChain = nullptr;
    stuData* m_pDataFree = nullptr;
    std::unordered_set<const stuData*> m_dataBlocks;
    BlockPool m_privatePools[kSizeClasses];
    BlockPool m_publicPools[kSizeClasses];
    stuDiGui* m_pDiGuiChain = nullptr;
    stuDiGui* m_pDiGuiFree = nullptr;
    // Scratch of segment clipping: outcode of the end being moved and the last border point.
    mutable uint8_t m_ucOutCode = 0;
    mutable double m_dClipX = 0.0;
    mutable double m_dClipY = 0.0;
    stuSearchSpaceUnit* m_pCurrent = &m_root;
    uint32_t m_uiRetFlag = c_uiRetFlagMinCount;
    uint32_t m_uiCellWidth = 0;
    uint64_t m_ullBoxTests = 0;
    std::vector<KvClipPoints*> m_clipPoints;
    uint32_t m_uiClipPointSerial = 0;
    stuGraphUnit m_staticSentinel {};
    KvViewBase* m_pView;
    uint64_t m_generation;
    KvViewData* m_pViewData = nullptr;
    // Vertex pool sets by layer key and colour key, one map per vertex layout (two-dimensional
    // lines, lines, points, triangles, line fills, textured images), every pool set made, and the
    // six maps in that order.
    using PoolMap = std::unordered_map<uint64_t, std::unordered_map<uint32_t, KvVBO::KvGLVBOMemPoolsBase*>>;
    PoolMap m_mapV2fLine;
    PoolMap m_mapV3fLine;
    PoolMap m_mapV3fPoint;
    PoolMap m_mapV3fTriangle;
    PoolMap m_mapV3fLineFill;
    PoolMap m_mapV3fT2f;
    std::vector<KvVBO::KvGLVBOMemPoolsBase*> m_memPools;
    std::vector<PoolMap*> m_poolMaps;
};
