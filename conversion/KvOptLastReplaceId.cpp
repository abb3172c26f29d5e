#include "conversion/KvOptLastReplaceId.h"

KvOptLastReplaceId::KvOptLastReplaceId(KvOptDatabase* context)
    : m_context(context)
{
}

KvOptLastReplaceId::~KvOptLastReplaceId() = default;

bool KvOptLastReplaceId::DoReplace()
{
    return true;
}
