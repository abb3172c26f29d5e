#pragma once

#include "kit/runtime/RxSystemServicesImpl.h"

// The system services a host derives its own from.
class ExSystemServices : public RxSystemServicesImpl { };
