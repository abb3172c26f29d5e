#include "database/gi/TbGiTextData.h"

TbGiTextData::TbGiTextData()
    : m_data(new stuTextData())
{
    m_data->iVersion = 1;
}

TbGiTextData::~TbGiTextData()
{
    delete m_data;
}
