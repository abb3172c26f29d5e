#pragma once

#include "database/gi/TbGiScope.h"

class TbGiSubEntityTraitsImp;
class KvClipPoints;

// Makes the clip-point set (may be null) current in the traits' display parameters; the set that
// was current comes back at the end.
class KvSetClipPoints : public TbGiScope {
public:
    KvSetClipPoints(TbGiSubEntityTraitsImp* traits, KvClipPoints* clipPoints);
    ~KvSetClipPoints() override;
    KvSetClipPoints(const KvSetClipPoints&) = delete;
    KvSetClipPoints& operator=(const KvSetClipPoints&) = delete;

private:
    TbGiSubEntityTraitsImp* m_pTraits;
    KvClipPoints* m_pSaved;
};
