/*
 * Builds one textured quad for a raster image: Init derives a colour key from the texture handle,
 * fills four rotated corners with their texture coordinates, then hands over six indices for two
 * triangles. The index buffer is allocated before the fill, so both failures share one clean-up
 * path and a null result.
 */
#include "display/vertex/KvGraphUnitImage.h"

#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_T2F_IMAGE.h"

#include <cmath>
#include <cstdlib>

KvVBOV3F_T2F_IMAGE* KvGraphUnitImage::CreateVboObject()
{
    return new KvVBOV3F_T2F_IMAGE();
}

KvVBOV3F_T2F_IMAGE* KvGraphUnitImage::Init(const TbGePoint2d& origin, double width, double height, double rotation,
    unsigned int texture, GraphUnitOpt* builder)
{
    // The texture handle fills the RGB bits of a fixed colour; a fixed display colour adds its alpha.
    uint32_t key = 0x3000000u | (texture & 0xFFFFFFu);
    const Kv::stuDisplayParam* param = builder != nullptr ? builder->m_pDisplayParam : nullptr;
    if (param != nullptr && param->ucColorMode > 2 && param->pLineProperty != nullptr
        && param->pLineProperty->pdwColor != nullptr) {
        // Scales the alpha from 0..255 to the six bits from bit 26 up. Alpha 128 gives 128 * 63 /
        // 255 = 31, so texture 5 gets the key 0x7F000005.
        const uint32_t alpha = *param->pLineProperty->pdwColor >> 24;
        key |= (alpha * 63u / 255u) << 26;
    }
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const double corners[4][2] = { { 0.0, 0.0 }, { width, 0.0 }, { width, height }, { 0.0, height } };
    static const double kTexCoords[4][2] = { { 0.0, 0.0 }, { 1.0, 0.0 }, { 1.0, 1.0 }, { 0.0, 1.0 } };
    KvVBOV3F_T2F_IMAGE* image = CreateVboObject();
    auto* indices = static_cast<unsigned short*>(std::malloc(6 * sizeof(unsigned short)));
    KvVBOBuildParam build(builder);
    build.uiColorKey = key;
    if (indices == nullptr || !build.fill(image, 4, [&](void* block) {
            for (int i = 0; i < 4; ++i) {
                const double x = corners[i][0];
                const double y = corners[i][1];
                // With origin (10, 10), width 4, height 2 and a quarter turn, corner (4, 2) lands
                // at (10 - 2, 10 + 4) = (8, 14).
                build.writeDoc(image, block, i, origin.x + x * c - y * s, origin.y + x * s + y * c, 0.0);
                image->SetDocTexCoordsVal(block, i, kTexCoords[i][0], kTexCoords[i][1]);
                image->SetDocTexCoordsVal(i, kTexCoords[i][0], kTexCoords[i][1]);
            }
        })) {
        std::free(indices);
        delete image;
        return nullptr;
    }
    image->m_uiColorKey = key;
    const unsigned short order[6] = { 0, 1, 2, 0, 2, 3 };
    for (int i = 0; i < 6; ++i)
        indices[i] = order[i];
    image->SetIndex(indices, 6);
    return image;
}
