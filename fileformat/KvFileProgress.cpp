/*
 * Resolves a database to the document behind it and sets the step count, scale and limit to fixed
 * values; the reporting methods have empty bodies.
 */
#include "fileformat/KvFileProgress.h"

#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"

KvFileProgress::~KvFileProgress() = default;

void KvFileProgress::Init(TbDbDatabase* database)
{
    // Each lookup is guarded, so a null database or one without a document gives a null
    // m_document.
    TbApDocument* document = database != nullptr ? database->GetDocument() : nullptr;
    m_document = document != nullptr ? document->Doc() : nullptr;
    m_steps = 40;
    m_scale = 1.0;
    m_limit = 0;
}

void KvFileProgress::start(const KvStringA&)
{
}

void KvFileProgress::stop()
{
}

void KvFileProgress::setLimit(unsigned long long)
{
}

void KvFileProgress::setProgress(unsigned long long)
{
}

void KvFileProgress::meterProgress(unsigned long long)
{
}

void KvFileProgress::SetTipInfo(const char*)
{
}

void KvFileProgress::RetSetTip()
{
}

void KvFileProgress::PrintfToCmd(const KvStringA&) const
{
}
