#pragma once

class TbDbMTextImp;

// A scope object that holds a multiline text implementation and does nothing when it ends; nothing
// in the engine makes one.
class TbDbMTextImpTmpDisabledObjectCloseProc {
public:
    explicit TbDbMTextImpTmpDisabledObjectCloseProc(TbDbMTextImp* imp)
        : m_imp(imp)
    {
    }
    virtual ~TbDbMTextImpTmpDisabledObjectCloseProc() { }
    TbDbMTextImpTmpDisabledObjectCloseProc(const TbDbMTextImpTmpDisabledObjectCloseProc&) = delete;
    TbDbMTextImpTmpDisabledObjectCloseProc& operator=(const TbDbMTextImpTmpDisabledObjectCloseProc&) = delete;

    TbDbMTextImp* imp() const { return m_imp; }

private:
    TbDbMTextImp* m_imp;
};
