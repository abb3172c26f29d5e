#pragma once

// The lighting and rendering settings of a viewport as the drawing interface sees them.
class TbGiViewportTraits {
public:
    // The default lighting of a view (the values of the DXF default lighting type); stored as given.
    enum DefaultLightingType : int {
        kOneDistantLight = 0,
        kTwoDistantLights = 1,
        kBackLighting = 2,
    };
};
