#include "database/core/TbApDocumentImp.h"

#include "display/KvDocArx.h"

TB_DEFINE_MEMBERS(TbApDocumentImp)

TbApDocumentImp::TbApDocumentImp(KvDocArx* document)
    : m_document(document)
{
}

TbApDocumentImp::~TbApDocumentImp() = default;

TbDbDatabase* TbApDocumentImp::database() const
{
    return m_document != nullptr ? m_document->DataBase() : nullptr;
}

void TbApDocumentImp::setFileName(const char* name)
{
    m_path = name != nullptr ? name : "";
}
