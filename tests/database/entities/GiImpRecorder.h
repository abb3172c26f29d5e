#pragma once

// Recording doubles of the system's own drawing interface: a world geometry of the
// TbGiWorldGeometryImp kind whose fill, wipeout and image primitives are listed too, and a world
// draw over any geometry and traits, so entity tests can check what draws only through the
// system's geometry.

#include "GiRecorder.h"

#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/store/KvClipPoints.h"

// The primitives of the system's geometry become lines of calls as well. When clipSource is set,
// every image also records the rings of the clip-point set current on those traits in clipRings
// (each ring's points, then "inverted" for an inverted ring).
class RecordingGeometryImp : public RecordingGeometryOf<TbGiWorldGeometryImp> {
public:
    explicit RecordingGeometryImp(GraphUnitOpt* builder = nullptr) { m_pGraphUnitOpt = builder; }

    bool lines(const std::vector<TbGePoint2d>& points, const std::vector<double>*) override
    {
        std::string entry = "lines";
        for (const TbGePoint2d& p : points)
            entry += " " + gi_recorder::text(p);
        return record(entry);
    }
    bool TextImp(const TbGePoint3d& position, const TbGeVector3d&, double, double, double, double, const char* text,
        bool, bool, bool, TbDb::TextHorzMode, TbDb::TextVertMode, long long, long long, const TbGeMatrix2d*,
        const char*, bool, bool, int, int, double) override
    {
        return record("TextImp " + gi_recorder::text(position) + " " + (text != nullptr ? text : ""));
    }
    bool Hatch(const TbDbHatchImp*) override { return record("Hatch"); }
    bool Spline(const TbDbSplineImp*) override { return record("Spline"); }
    bool Solid(const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4) override
    {
        return record("Solid " + gi_recorder::text(p1) + " " + gi_recorder::text(p2) + " " + gi_recorder::text(p3) + " "
            + gi_recorder::text(p4));
    }
    bool Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag) override
    {
        std::string entry = "Wiepout " + std::to_string(flag);
        for (int i = 0; i < boundary.length(); ++i)
            entry += " " + gi_recorder::text(boundary[i]);
        return record(entry);
    }
    bool ViewProt(const TbGePoint3d&, const TbGePoint3d&, const TbArray<TbGePoint3d>&, void*, double) override
    {
        return record("ViewProt");
    }
    bool MText(const TbGePoint3d&, const TbGeVector3d&, double, const char*, long, bool, const TbGiTextStyle&,
        TbDb::TextHorzMode, TbDb::TextVertMode, const TbGeMatrix2d*, double) override
    {
        return record("MText");
    }
    bool PermanentGrid(const TbGePoint3d&, unsigned, int) override { return record("PermanentGrid"); }
    bool DrawImage(
        const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName) override
    {
        if (clipSource != nullptr) {
            clipRings.clear();
            if (const KvClipPoints* clip = clipSource->GetDisplayParam()->m_param.pClipPoints) {
                for (size_t i = 0; i < clip->m_polygons.size(); ++i) {
                    std::string ring;
                    for (int j = 0; j < clip->m_polygons[i]->length(); ++j)
                        ring += (j > 0 ? " " : "") + gi_recorder::text((*clip->m_polygons[i])[j]);
                    clipRings.push_back(ring + (clip->m_inverted[i] ? " inverted" : ""));
                }
            }
        }
        return record("DrawImage " + gi_recorder::text(position) + " " + gi_recorder::text(width) + " "
            + gi_recorder::text(height) + " " + gi_recorder::text(rotation) + " " + imageName);
    }
    // Display data is recorded by its records' count, the flag and the size.
    bool drawExDrawingEntity(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double size) override
    {
        return record("drawExDrawingEntity " + std::to_string(records.size()) + " " + (flag ? "true" : "false") + " "
            + gi_recorder::text(size));
    }
    bool drawExDrawingEntity_SimplifyData2d(
        const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, bool flag,
        double size) override
    {
        return record("drawExDrawingEntity_SimplifyData2d " + std::to_string(records.size()) + " "
            + (flag ? "true" : "false") + " " + gi_recorder::text(size));
    }
    bool SelectLine(TbGePoint3d start, TbGePoint3d end) override
    {
        return record("SelectLine " + gi_recorder::text(start) + " " + gi_recorder::text(end));
    }

    TbGiSubEntityTraitsImp* clipSource = nullptr;
    std::vector<std::string> clipRings;
};

// A world draw over a geometry and traits that the test owns.
class WorldDrawOver : public TbGiWorldDraw {
public:
    WorldDrawOver(TbGiWorldGeometry* geometry, TbGiSubEntityTraits* traits, int regenType = 4)
        : m_geometry(geometry)
        , m_traits(traits)
        , m_regenType(regenType)
    {
    }
    TbGiWorldGeometry* geometry() const override { return m_geometry; }
    unsigned short flag() const override { return 0; }
    void setCurrentPostion(double x, double y) override { m_position.set(x, y); }
    TbGePoint2d getCurrentPostion() const override { return m_position; }
    TbGiSubEntityTraits* subEntityTraits() const override { return m_traits; }
    TbGiRegenType regenType() const override { return static_cast<TbGiRegenType>(m_regenType); }

private:
    TbGiWorldGeometry* m_geometry;
    TbGiSubEntityTraits* m_traits;
    int m_regenType;
    TbGePoint2d m_position;
};
