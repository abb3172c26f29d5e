#include "display/graphunit/CTempSetDisplayParamColor.h"

#include "display/gi/stuDisplayParam.h"

CTempSetDisplayParamColor::CTempSetDisplayParamColor(Kv::stuDisplayParam* param, uint32_t colour)
    : m_pParam(param)
    , m_dwColor(colour & 0x00FFFFFF)
{
    if (m_pParam == nullptr || m_pParam->pLineProperty == nullptr)
        return;
    m_ucColorMode = m_pParam->ucColorMode;
    m_pdwColor = m_pParam->pLineProperty->pdwColor;
    m_pParam->ucColorMode = 3;
    m_pParam->pLineProperty->pdwColor = &m_dwColor;
}

CTempSetDisplayParamColor::~CTempSetDisplayParamColor()
{
    if (m_pParam == nullptr || m_pParam->pLineProperty == nullptr)
        return;
    m_pParam->ucColorMode = m_ucColorMode;
    m_pParam->pLineProperty->pdwColor = m_pdwColor;
}
