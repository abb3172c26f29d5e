#pragma once

#include "display/gi/TbGiWorldGeometryImp.h"

// A world geometry that draws everything but text: its TextImp draws nothing and answers true. The
// text forms of an entity-matrix geometry made directly over it are suppressed as well; MText
// through such a geometry still draws. It answers the class of the world geometry.
class TbGiWorldGeometryImpTextToCurve : public TbGiWorldGeometryImp {
public:
    explicit TbGiWorldGeometryImpTextToCurve(GraphUnitOpt* builder);
    ~TbGiWorldGeometryImpTextToCurve() override;

    bool TextImp(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, double height,
        double widthFactor, double obliqueAngle, const char* text, bool upsideDown, bool backward, bool vertical,
        TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode, long long fontId, long long bigFontId,
        const TbGeMatrix2d* matrix, const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily,
        double fillValue) override;
};
