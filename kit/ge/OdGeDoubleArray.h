#pragma once

#include "kit/ge/OdArray.h"

using OdGeDoubleArray = OdArray<double>;
