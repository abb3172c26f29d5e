/*
 * Defines the width table from which KvGLVBOMemPools gives each pool its width, by clamped index.
 */
#include "display/vertex/KvGLLineWeightValue.h"

namespace KvVBO {

const float KvGLLineWeightValue::s_ary[c_iCount] = { 1.0f, 1.25f, 1.35f, 1.5f, 1.875f, 1.75f, 2.0f, 2.15f, 2.25f, 2.5f,
    2.6f, 2.725f, 2.8f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 5.25f, 6.0f, 7.0f, 7.75f, 9.0f, 10.0f };

} // namespace KvVBO
