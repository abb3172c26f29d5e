#pragma once

#include "kit/ge/OdArray.h"
#include "kit/runtime/OdTypes.h"

// Bytes of a binary chunk (result buffers, extended data, proxy data).
typedef OdArray<OdUInt8> OdBinaryData;
