#include "conversion/KvOptBlockTableRecordEntity.h"

KvOptBlockTableRecordEntity::KvOptBlockTableRecordEntity(KvOptDatabase* context)
    : m_context(context)
{
}

KvOptBlockTableRecordEntity::~KvOptBlockTableRecordEntity() = default;
