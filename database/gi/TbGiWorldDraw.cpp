#include "database/gi/TbGiWorldDraw.h"

TB_GI_DEFINE_MEMBERS(TbGiWorldDraw, TbGiCommonDraw)

TbGiWorldDraw::~TbGiWorldDraw() = default;

bool TbGiWorldDraw::buildsGraphUnits() const
{
    return false;
}

std::unique_ptr<TbGiScope> TbGiWorldDraw::pushEcs(const TbGeMatrix3d& matrix, bool, double, TbGeMatrix3d* composed)
{
    if (composed != nullptr)
        *composed = matrix;
    return nullptr;
}

bool TbGiWorldDraw::HasBlockRecordDisplaySpaces() const
{
    return false;
}
