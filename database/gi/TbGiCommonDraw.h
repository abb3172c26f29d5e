#pragma once

#include "database/gi/TbGiClassMembers.h"

class TbGiSubEntityTraits;

// What a drawing pass is for; regeneration and display updates draw with 4, dynamic drawing with 11.
enum TbGiRegenType : int {};

// The context of one draw: the traits of the primitives and the kind of drawing pass.
class TbGiCommonDraw : public TbRxObject {
    TB_GI_DECLARE_MEMBERS(TbGiCommonDraw)

public:
    ~TbGiCommonDraw() override;

    virtual TbGiSubEntityTraits* subEntityTraits() const = 0;
    virtual TbGiRegenType regenType() const = 0;
};
