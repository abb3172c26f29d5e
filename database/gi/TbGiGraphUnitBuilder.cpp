#include "database/gi/TbGiGraphUnitBuilder.h"

TbGiGraphUnitBuilder::~TbGiGraphUnitBuilder() = default;
