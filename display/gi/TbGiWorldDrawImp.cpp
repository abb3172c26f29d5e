#include "display/gi/TbGiWorldDrawImp.h"

#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"

TB_GI_DEFINE_MEMBERS(TbGiWorldDrawImp, TbGiWorldDraw)

TbGiWorldDrawImp::TbGiWorldDrawImp(TbGiWorldGeometryImp* geometry, TbGiSubEntityTraitsImp* traits,
    TbApDocument* document, TbGiRegenType regenType, unsigned short flag)
    : m_geometry(geometry)
    , m_traits(traits)
    , m_document(document)
    , m_regenType(regenType)
    , m_flag(flag)
{
    if (geometry != nullptr)
        geometry->SetWordDraw(this);
}

TbGiWorldDrawImp::~TbGiWorldDrawImp() = default;

TbGiSubEntityTraits* TbGiWorldDrawImp::subEntityTraits() const
{
    return m_traits;
}

TbGiRegenType TbGiWorldDrawImp::regenType() const
{
    return m_regenType;
}

TbGiWorldGeometry* TbGiWorldDrawImp::geometry() const
{
    return m_geometry;
}

unsigned short TbGiWorldDrawImp::flag() const
{
    return m_flag;
}

void TbGiWorldDrawImp::setCurrentPostion(double x, double y)
{
    m_position[0] = x;
    m_position[1] = y;
}

TbGePoint2d TbGiWorldDrawImp::getCurrentPostion() const
{
    return TbGePoint2d(m_position[0], m_position[1]);
}

TbApDocument* TbGiWorldDrawImp::getTbApDocument() const
{
    return m_document;
}
