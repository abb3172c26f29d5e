#include "database/gi/TbGiCommonDraw.h"

TB_GI_DEFINE_MEMBERS(TbGiCommonDraw, TbRxObject)

TbGiCommonDraw::~TbGiCommonDraw() = default;
