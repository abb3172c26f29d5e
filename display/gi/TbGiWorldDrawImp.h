#pragma once

#include "database/gi/TbGiWorldDraw.h"

class TbApDocument;
class TbGiSubEntityTraitsImp;
class TbGiWorldGeometryImp;

// The world-draw context of a drawing pass over the world geometry and the sub-entity traits. It
// owns nothing. Made over a geometry, it becomes that geometry's world draw and hands it the traits.
// Entities that draw their parts through a mapping geometry replace the geometry for the time of
// that drawing and put it back afterwards (setGeometry).
class TbGiWorldDrawImp : public TbGiWorldDraw {
    TB_GI_DECLARE_MEMBERS(TbGiWorldDrawImp)

public:
    TbGiWorldDrawImp(TbGiWorldGeometryImp* geometry, TbGiSubEntityTraitsImp* traits, TbApDocument* document,
        TbGiRegenType regenType, unsigned short flag);
    ~TbGiWorldDrawImp() override;

    TbGiSubEntityTraits* subEntityTraits() const override;
    TbGiRegenType regenType() const override;
    TbGiWorldGeometry* geometry() const override;
    unsigned short flag() const override;
    void setCurrentPostion(double x, double y) override;
    TbGePoint2d getCurrentPostion() const override;
    bool buildsGraphUnits() const override { return true; }
    // A mapping geometry over the current geometry becomes the geometry until the scope ends; no
    // scope without a geometry.
    std::unique_ptr<TbGiScope> pushEcs(
        const TbGeMatrix3d& matrix, bool uniformScale, double scale, TbGeMatrix3d* composed = nullptr) override;
    bool HasBlockRecordDisplaySpaces() const override;
    // The document the context was made for.
    virtual TbApDocument* getTbApDocument() const;

    // The geometry itself, and its replacement.
    TbGiWorldGeometryImp* geometryImp() const { return m_geometry; }
    void setGeometry(TbGiWorldGeometryImp* geometry) { m_geometry = geometry; }

private:
    TbGiWorldGeometryImp* m_geometry;
    TbGiSubEntityTraitsImp* m_traits;
    TbApDocument* m_document;
    TbGiRegenType m_regenType;
    unsigned short m_flag;
    double m_position[2] = { 0.0, 0.0 };
};
