#include "database/curves/TbDbMline.h"

TB_DEFINE_MEMBERS(TbDbMline)

TbDbMlineImp::TbDbMlineImp(TbDbMline* mline)
    : TbDbEntityImp(mline)
{
}

TbDbMlineImp::~TbDbMlineImp() = default;

TbDbMline::TbDbMline()
    : TbDbEntity(new TbDbMlineImp(this))
{
}

TbDbMline::~TbDbMline() = default;

TbDbMlineImp* TbDbMline::mlineImp() const
{
    return static_cast<TbDbMlineImp*>(m_pImp);
}
