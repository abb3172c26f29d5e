#pragma once

#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <vector>

class TbGeMatrix2d;
class TbGePoint2d;

// The vertex data of one graph unit (or of one piece of it), of a fixed layout. Several objects of one
// unit are chained through m_pNext; the head owns the chain.
//
// There are no vertex pools yet: an object keeps its own vertices, in document coordinates, in place
// of a pool block (m_pMemPos stays null), and a request holds 1 to 20480 vertices as a pool block
// would.
class KvVBOObject {
public:
    // Most vertices one object holds.
    static constexpr unsigned kMaxVertices = 20480;

    KvVBOObject();
    // Deletes the objects chained behind this one.
    virtual ~KvVBOObject();
    KvVBOObject(const KvVBOObject&) = delete;
    KvVBOObject& operator=(const KvVBOObject&) = delete;

    // The layout number.
    virtual int GetType() = 0;
    // Recomputes the stroke widths of the object for a change of scale of the logic frame; the
    // base has none.
    virtual void reCalcStokeLineSize(double factor);
    // reCalcStokeLineSize on every object of the chain.
    void doReCalcStokeLineSize(double factor);
    // Takes a heap index list (malloc); the base frees it. The caller's pointer is null afterwards.
    virtual void SetIndex(unsigned short*& indices, int count);

    // The draw depth of the object; the base has none (0).
    virtual double GetDrawOrder();
    // Hit tests of the object's geometry. matrix (may be null) maps the object's vertices into the
    // frame of the rectangle or point; the base tests answer false. Window: every part lies in the
    // closed rectangle; crossing: a part touches it; point: a part lies within tolerance.
    virtual bool isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    virtual bool isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix);
    virtual bool isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    virtual bool isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon);
    // Flags the object's pool data for upload; the base keeps no pool data.
    virtual void setDirtyMemPoolData();
    // The chain's answers: the window test holds when every object passes, the others when one
    // does.
    bool doIsNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    bool doIsNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix);
    bool doIsNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix);
    bool doIsNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon);
    void doSetDirtyMemPoolData();

    // Reserves count vertices; false for 0 or more than kMaxVertices.
    bool BeginSetVal(unsigned count);
    // Vertex index at a document point; an index outside the reserved vertices is ignored.
    void SetDocVal(int index, double x, double y, double z);
    const std::vector<TbGePoint3d>& DocVertices() const { return m_docVertices; }

    // Puts object directly behind head, the order every multi-object builder chains in.
    static void InsertBehindHead(KvVBOObject* head, KvVBOObject* object);
    // Makes object the head of an empty chain, else puts it behind the head.
    static void AddToChain(KvVBOObject*& head, KvVBOObject* object);

    KvVBOObject* m_pNext = nullptr;
    void* m_pMemPos = nullptr;
    // The colour of the draw lists where a builder fixes it: 0x3000000 with the RGB (a fixed colour,
    // alpha scaled to six bits in bits 26 to 31); 0 draws with the unit's own colour.
    uint32_t m_uiColorKey = 0;

private:
    std::vector<TbGePoint3d> m_docVertices;
};
