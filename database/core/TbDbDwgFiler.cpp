#include "database/core/TbDbDwgFiler.h"

#include <limits>

TB_DEFINE_MEMBERS(TbDbDwgFiler)

TbDbDwgFiler::TbDbDwgFiler(TbDb::FilerType type, TbDb::TbDbKvEntityFileVersion version, short entityVersion)
    : m_filerKind(type)
    , m_fileVersion(version)
    , m_objectVersion(entityVersion)
{
}

TbDbDwgFiler::~TbDbDwgFiler() = default;

TbDb::FilerType TbDbDwgFiler::filerType() const
{
    return m_filerKind;
}

TbDb::TbDbKvEntityFileVersion TbDbDwgFiler::getEntityFileVersion() const
{
    return m_fileVersion;
}

short TbDbDwgFiler::getEntityVersion() const
{
    return m_objectVersion;
}

uint64_t TbDbDwgFiler::GetBytesLeft() const
{
    return std::numeric_limits<uint64_t>::max();
}

Kcad::ErrorStatus TbDbDwgFiler::readBigString(KvStringA& text)
{
    return readString(text);
}

Kcad::ErrorStatus TbDbDwgFiler::writeBigString(const KvStringA& text)
{
    return writeString(text);
}
