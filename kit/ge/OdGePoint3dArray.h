#pragma once

#include "kit/ge/OdArray.h"
#include "kit/ge/OdGePoint3d.h"

using OdGePoint3dArray = OdArray<OdGePoint3d>;
