#include "foundation/KvTmpGraphUnitCount.h"

#include "foundation/KernelData.h"
#include "foundation/KvT.h"

namespace {

void reset(KernelData& data)
{
    data.m_shxTextLineCount = 0;
    data.m_dashWidePolylineCount = 0;
    data.m_widePolylineLineCount = 0;
    data.m_trueTypeTextCount = 0;
    data.m_lineVboCount = 0;
    data.m_testCount = 0;
}

bool below(int64_t count, int64_t limit)
{
    return !KernelData::Instance()->m_isCounting || count < limit;
}

void add(int64_t& count, long amount)
{
    if (KernelData::Instance()->m_isCounting)
        count += amount;
}

} // namespace

KvTmpGraphUnitCount::KvTmpGraphUnitCount()
{
    reset(*KernelData::Instance());
    KernelData::Instance()->m_isCounting = true;
}

KvTmpGraphUnitCount::~KvTmpGraphUnitCount()
{
    reset(*KernelData::Instance());
    KernelData::Instance()->m_isCounting = false;
}

bool KvTmpGraphUnitCount::IsInShxNum()
{
    const KernelData* data = KernelData::Instance();
    return below(data->m_shxTextLineCount, data->m_shxTextLineLimit);
}

void KvTmpGraphUnitCount::AddLineShxNum()
{
    add(KernelData::Instance()->m_shxTextLineCount, 1);
}

bool KvTmpGraphUnitCount::IsInTrueTypeTextNum()
{
    const KernelData* data = KernelData::Instance();
    return below(data->m_trueTypeTextCount, data->m_trueTypeTextLimit);
}

void KvTmpGraphUnitCount::AddTrueTypeTextNum()
{
    add(KernelData::Instance()->m_trueTypeTextCount, 1);
}

bool KvTmpGraphUnitCount::IsInPolylineWidthLineNum()
{
    const KernelData* data = KernelData::Instance();
    return below(data->m_widePolylineLineCount, data->m_widePolylineLineLimit);
}

void KvTmpGraphUnitCount::AddPolylineWidthLineNum(long count)
{
    add(KernelData::Instance()->m_widePolylineLineCount, count);
}

bool KvTmpGraphUnitCount::IsInPolylineWidthDashedLineNum()
{
    const KernelData* data = KernelData::Instance();
    return below(data->m_dashWidePolylineCount, data->m_dashWidePolylineLimit);
}

void KvTmpGraphUnitCount::AddPolylineWidthDashedLineNum(long count)
{
    add(KernelData::Instance()->m_dashWidePolylineCount, count);
}

void KvTmpGraphUnitCount::AddTestNum()
{
    ++KernelData::Instance()->m_testCount;
}

void KvTmpGraphUnitCount::PrintTestNum()
{
    KvT::BugEx("TestNum:%d", KernelData::Instance()->m_testCount);
}
