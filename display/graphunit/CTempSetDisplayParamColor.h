#pragma once

#include <cstdint>

namespace Kv {
struct stuDisplayParam;
} // namespace Kv

// Draws with a fixed colour for a scope: the display parameters' colour mode becomes 3 and their
// current line property reaches its colour through this object's copy of the colour (top byte
// cleared). The destructor puts back the mode and the colour pointer. Scopes over one param end in
// the reverse order of their start.
class CTempSetDisplayParamColor {
public:
    CTempSetDisplayParamColor(Kv::stuDisplayParam* param, uint32_t colour);
    virtual ~CTempSetDisplayParamColor();
    CTempSetDisplayParamColor(const CTempSetDisplayParamColor&) = delete;
    CTempSetDisplayParamColor& operator=(const CTempSetDisplayParamColor&) = delete;

private:
    Kv::stuDisplayParam* m_pParam;
    uint8_t m_ucColorMode = 0;
    const uint32_t* m_pdwColor = nullptr;
    uint32_t m_dwColor;
};
