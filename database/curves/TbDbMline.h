#pragma once

#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"

class TbDbMline;

// Implementation of TbDbMline. Least form: it holds nothing beyond the common entity properties yet.
class TbDbMlineImp : public TbDbEntityImp {
public:
    explicit TbDbMlineImp(TbDbMline* mline);
    ~TbDbMlineImp() override;
};

// The multiline ("MLINE"): parallel lines along one run of vertices.
//
// Least form, to be extended, not replaced: its runtime class is registered with the class table
// (so kinds can be compared with desc()), but it keeps no vertices, style or flags, files only the
// common entity fields and has no create function. Transforming and exploding are the entity base's
// (3, no pieces), as a multiline keeps its drawing in an owned proxy rather than in geometry of its
// own.
class TbDbMline : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbMline)

public:
    TbDbMline();
    ~TbDbMline() override;

    TbDbMlineImp* mlineImp() const;
};
