#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/curves/TbDbPolylineImp.h"

#include <memory>
#include <vector>

// Indexed access to the vertex records of a polyline through a snapshot of pointers to them, for
// callers that make many indexed accesses. While the snapshot exists the polyline's vertex list
// must not change (records may be edited in place); without it every access goes to the polyline.
class TbDbPolylineTempBufferImp {
public:
    // Takes the snapshot at once when the polyline has vertices.
    explicit TbDbPolylineTempBufferImp(TbDbPolylineImp* polyline);
    ~TbDbPolylineTempBufferImp();
    TbDbPolylineTempBufferImp(const TbDbPolylineTempBufferImp&) = delete;
    TbDbPolylineTempBufferImp& operator=(const TbDbPolylineTempBufferImp&) = delete;

    // Takes the snapshot when there is none and the polyline has vertices.
    void BeginBuffer();
    // Drops the snapshot.
    void EndBuffer();

    // Record index, or null when there is none.
    TbDbPolylineImp::stuPoint* GetData(unsigned index) const;
    unsigned numVerts() const;
    // 24 when there is no vertex index (point untouched).
    Kcad::ErrorStatus getPointAt(unsigned index, TbGePoint3d& point) const;
    Kcad::ErrorStatus setPointAt(unsigned index, const TbGePoint3d& point);

private:
    TbDbPolylineImp* m_polyline;
    std::unique_ptr<std::vector<TbDbPolylineImp::stuPoint*>> m_buffer;
};
