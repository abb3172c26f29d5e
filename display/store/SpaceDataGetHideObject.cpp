#include "display/store/SpaceDataGetHideObject.h"

unsigned char SpaceDataGetHideObject::s_isGetHideObject = 0;

SpaceDataGetHideObject::SpaceDataGetHideObject()
{
    s_isGetHideObject = 1;
}

SpaceDataGetHideObject::~SpaceDataGetHideObject()
{
    s_isGetHideObject = 0;
}
