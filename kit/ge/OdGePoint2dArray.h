#pragma once

#include "kit/ge/OdArray.h"
#include "kit/ge/OdGePoint2d.h"

using OdGePoint2dArray = OdArray<OdGePoint2d>;
