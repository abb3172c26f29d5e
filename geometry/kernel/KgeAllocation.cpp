#include "geometry/kernel/KgeAllocation.h"

KgeAllocation::~KgeAllocation() = default;
