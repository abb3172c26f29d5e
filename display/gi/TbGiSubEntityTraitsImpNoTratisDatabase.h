#pragma once

#include "database/gi/TbGiScope.h"

class TbGiSubEntityTraitsImp;

// Makes the traits ignore setLayer and setLineType; what they did before comes back at the end.
class TbGiSubEntityTraitsImpNoTratisDatabase : public TbGiScope {
public:
    explicit TbGiSubEntityTraitsImpNoTratisDatabase(TbGiSubEntityTraitsImp* traits);
    ~TbGiSubEntityTraitsImpNoTratisDatabase() override;
    TbGiSubEntityTraitsImpNoTratisDatabase(const TbGiSubEntityTraitsImpNoTratisDatabase&) = delete;
    TbGiSubEntityTraitsImpNoTratisDatabase& operator=(const TbGiSubEntityTraitsImpNoTratisDatabase&) = delete;

private:
    TbGiSubEntityTraitsImp* m_pTraits;
    bool m_bSaved;
};
