#pragma once

#include "database/curves/TbMLSegment.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

#include <list>
#include <memory>
#include <vector>

class TbDbMline;

// Implementation of TbDbMline: the multiline's defining data. It keeps no geometry of its own:
// what the multiline shows lives in one owned proxy entity.
class TbDbMlineImp : public TbDbEntityImp {
public:
    // One vertex: its position and the parameters of every style element there.
    struct stuMlineData {
        TbGePoint3d position;
        TbArray<TbMLSegment> segments { 0, 8 };
    };

    explicit TbDbMlineImp(TbDbMline* mline);
    ~TbDbMlineImp() override;

    // 3 when i is out of range; else points out at vertex i's segments (read-only, valid while the
    // multiline is unchanged).
    Kcad::ErrorStatus getParametersAt(int i, const TbArray<TbMLSegment>*& out) const;
    // 3 when i is out of range; else appends a copy of every entry of in to vertex i's segments (on
    // a freshly appended vertex this sets them).
    Kcad::ErrorStatus setParametersAtEx(int i, const TbArray<TbMLSegment>& in);
    // The owned proxy entity, made and added to the multiline's database on first use; the null id
    // when the multiline is in no database or the proxy cannot be added.
    TbDbObjectId CreateProxyEntity();

    bool validIndex(int i) const { return i >= 0 && i < static_cast<int>(m_vertices.size()); }

    std::vector<std::unique_ptr<stuMlineData>> m_vertices;
    std::list<TbDbObjectId> m_innerIds;
    float m_scale = 1.0f;
    TbDbObjectId m_style;
    TbDbObjectId m_proxy;
    signed char m_justification = 2;
    bool m_closed = false;
    bool m_supressStartCaps = false;
    bool m_supressEndCaps = false;
};

// The multiline ("MLINE"): parallel lines along one run of vertices. It keeps its style,
// justification (0 top, 1 zero, 2 bottom), scale, flags, vertices and the per-vertex element
// parameters so that it converts back without loss; it draws and measures itself through its owned
// proxy entity, which holds ready-made entities. Transforming and mirroring are the entity base's
// (3, nothing changed).
class TbDbMline : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbMline)

public:
    TbDbMline();
    ~TbDbMline() override;

    TbDbMlineImp* mlineImp() const;

    Kcad::ErrorStatus setStyle(const TbDbObjectId& style);
    TbDbObjectId style() const;
    Kcad::ErrorStatus setJustification(signed char justification);
    signed char justification() const;
    // Kept at float precision.
    Kcad::ErrorStatus setScale(double scale);
    double scale() const;
    Kcad::ErrorStatus setClosedMline(bool closed);
    bool closedMline() const;
    void setSupressStartCaps(bool suppress);
    bool supressStartCaps() const;
    void setSupressEndCaps(bool suppress);
    bool supressEndCaps() const;

    // Appends a vertex without element parameters; 0.
    Kcad::ErrorStatus appendSeg(const TbGePoint3d& point);
    int numVertices() const;
    // The origin for an index out of range.
    TbGePoint3d vertexAt(int i) const;
    // 3 when i is out of range; else out becomes a copy of vertex i's segments.
    Kcad::ErrorStatus getParametersAt(int i, TbArray<TbMLSegment>& out) const;
    // 3 when i is out of range; else vertex i's segments become a copy of in.
    Kcad::ErrorStatus setParametersAt(int i, const TbArray<TbMLSegment>& in);

    // Drawn by the proxy; false without one.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The proxy's extents; 291 without a readable proxy.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // The proxy id when it names a live object (written nested behind the multiline's record).
    std::list<TbDbObjectId>* GetInnerListId() const override;
    // The first id becomes the proxy, owned by the multiline, when it names a live proxy entity that
    // belongs to no other object (no owner, the database itself, or this multiline); any other id
    // changes nothing.
    void SetInnerListId(std::list<TbDbObjectId>* ids) override;
    // Appends copies of the entities the proxy holds (new, in no database, owned by the caller); 0.
    // 3 without a readable proxy.
    Kcad::ErrorStatus explode(TbArray<void*>& pieces) const override;
    // The entity fields, then style, justification (16 bits), scale, the three flags, the vertex
    // count (16 bits) and per vertex its position and segments. A multiline of more than 65535
    // vertices is refused with 3 before anything is written. Reading fails with 360 on a segment or
    // parameter count beyond what a multiline can hold.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
};

// The create function of the runtime class.
TbRxObject* makeTbDbMline();
