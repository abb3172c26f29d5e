#include "database/core/TbApDocumentImp.h"

#include "database/core/IKvDisplay.h"

TB_DEFINE_MEMBERS(TbApDocumentImp)

TbApDocumentImp::TbApDocumentImp(KvDocArx* document)
    : m_document(document)
{
}

TbApDocumentImp::~TbApDocumentImp() = default;

TbDbDatabase* TbApDocumentImp::database() const
{
    return IKvDisplay::Instance().DataBase(m_document);
}

void TbApDocumentImp::setFileName(const char* name)
{
    m_path = name != nullptr ? name : "";
}
