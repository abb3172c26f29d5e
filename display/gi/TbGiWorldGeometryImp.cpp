#include "display/gi/TbGiWorldGeometryImp.h"

TB_GI_DEFINE_MEMBERS(TbGiWorldGeometryImp, TbGiWorldGeometry)

TbGiWorldGeometryImp::TbGiWorldGeometryImp(GraphUnitOpt* builder)
    : m_pGraphUnitOpt(builder)
{
}

TbGiWorldGeometryImp::~TbGiWorldGeometryImp() = default;
