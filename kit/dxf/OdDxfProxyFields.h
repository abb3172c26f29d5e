#pragma once

class OdDxfFields;
class OdDxfReadContext;
struct OdDbProxyData;

// The class data of ACAD_PROXY_ENTITY and ACAD_PROXY_OBJECT: class numbers (with the names the
// CLASSES section gives them), the graphics and the custom data as binary chunks, the references
// and the formats. Binary chunks belong to the graphics (entities) until the data size (93) comes,
// then to the data; objects carry no graphics.
struct OdDxfProxyFields {
    static void proxy(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbProxyData& data, bool hasGraphics);
};
