#pragma once

// While an object of this class lives, hit tests treat units of hidden layers and invisible draw
// calls as shown (vertex-object units excepted). Scopes do not nest: the first to end clears the
// switch.
class SpaceDataGetHideObject {
public:
    SpaceDataGetHideObject();
    virtual ~SpaceDataGetHideObject();
    SpaceDataGetHideObject(const SpaceDataGetHideObject&) = delete;
    SpaceDataGetHideObject& operator=(const SpaceDataGetHideObject&) = delete;

    static bool IsGetHideObject() { return s_isGetHideObject != 0; }

    static unsigned char s_isGetHideObject;
};
