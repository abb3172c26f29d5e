#pragma once

#include "curvelib/KvJhDx.h"

// A client object of the curve library. The library keeps one current client, the built-in cNoUser
// until intUser names another.
class KvYongF : public KvJhDx {
};

extern KvYongF cNoUser;

// The current client object, never null.
KvYongF* TheUser();
// Makes user the current client; null is ignored.
void intUser(KvYongF* user);
