#include "database/gi/TbGiSubEntityTraits.h"

#include "database/entities/KvBlockDrawScope.h"

TB_GI_DEFINE_MEMBERS(TbGiSubEntityTraits, TbRxObject)

TbGiSubEntityTraits::~TbGiSubEntityTraits() = default;

bool TbGiSubEntityTraits::buildsGraphUnits() const
{
    return false;
}

int TbGiSubEntityTraits::fillMode() const
{
    return 1;
}

void TbGiSubEntityTraits::layerName(const char*& name) const
{
    name = nullptr;
}

void TbGiSubEntityTraits::SetPointMode(int)
{
}

void TbGiSubEntityTraits::setDrawOrder(long long)
{
}

void TbGiSubEntityTraits::setReplaceColor(TbCmColor*)
{
}

std::unique_ptr<TbGiScope> TbGiSubEntityTraits::ignoreLayerAndLinetype()
{
    return nullptr;
}

std::unique_ptr<KvBlockDrawScope> TbGiSubEntityTraits::beginBlockReference(
    TbGiWorldDraw* draw, TbDbBlockReference& reference, const TbGeMatrix3d& transform, bool)
{
    return std::make_unique<KvBlockDrawScope>(draw, reference, transform);
}
