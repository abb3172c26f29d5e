#include "conversion/CreatorOdDbRasterImage.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvGeConvert.h"
#include "conversion/KvOptDatabase.h"
#include "database/entities/TbDbRasterImage.h"
#include "database/entities/TbDbWipeout.h"
#include "foundation/KvT.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/runtime/OdError.h"

namespace {

using KvGeConvert::toEngine;
using KvGeConvert::toKit;

constexpr int kDisplayOptions[] = { 1, 2, 4, 8 };

// Writes the engine wipeout's frame as it stands, if it has one the kit takes: a rectangle (two
// points) or polygon (three or more) clip boundary and U and V vectors that span a plane.
bool writeWipeoutFrame(OdDbWipeout* out, const TbDbWipeout& source)
{
    const TbArray<TbGePoint2d>& points = source.clipBoundary();
    const TbDbRasterImage::ClipBoundaryType type = source.clipBoundaryType();
    const bool rectangle = type == TbDbRasterImage::kRect && points.length() == 2;
    const bool polygon = type == TbDbRasterImage::kPoly && points.length() >= 3;
    if (!rectangle && !polygon)
        return false;
    TbGePoint3d origin;
    TbGeVector3d u;
    TbGeVector3d v;
    source.getOrientation(origin, u, v);
    OdGePoint2dArray clip;
    for (int i = 0; i < points.length(); ++i)
        clip.append(toKit(points[i]));
    out->setImageSize(toKit(source.getImageSize()));
    if (!out->setOrientation(toKit(origin), toKit(u), toKit(v)))
        return false;
    out->setClipBoundary(rectangle ? OdDbRasterImage::kRect : OdDbRasterImage::kPoly, clip);
    return true;
}

} // namespace

TbDbEntity* CreatorOdDbRasterImage::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbRasterImagePtr image = OdDbRasterImagePtr(source);
    return GetKvEntityImp(image.get(), new TbDbRasterImage(), target);
}

TbDbRasterImage* CreatorOdDbRasterImage::GetKvEntityImp(
    OdDbRasterImage* source, TbDbRasterImage* out, TbDbBlockTableRecord* target)
{
    KvOptDatabase* context = GetOptDatabase();
    OdGePoint3d origin;
    OdGeVector3d u;
    OdGeVector3d v;
    source->getOrientation(origin, u, v);
    out->setOrientation(toEngine(origin), toEngine(u), toEngine(v));
    out->setImageSize(toEngine(source->imageSize(false)));
    auto definition = context->m_imageDefsOd2Tb.find(source->imageDefId());
    if (definition != context->m_imageDefsOd2Tb.end() && !definition->second.isNull())
        out->setImageDefId(definition->second);

    // A frame the kit cannot give keeps the vertices read so far.
    OdGePoint3dArray vertices;
    try {
        source->getVertices(vertices);
    } catch (const OdError&) {
        KvConversionReport::Caught("image frame",
            KvConversionReport::Name(source) + ": the frame is unreadable, the vertices read so far kept");
    }
    TbArray<TbGePoint3d> frame;
    for (OdGePoint3dArray::size_type i = 0; i < vertices.size(); ++i)
        frame.append(toEngine(vertices[i]));
    out->setVertices(frame);

    const auto type = static_cast<TbDbRasterImage::ClipBoundaryType>(source->clipBoundaryType());
    if (type != TbDbRasterImage::kInvalid) {
        TbArray<TbGePoint2d> clip;
        const OdGePoint2dArray& points = source->clipBoundary();
        for (OdGePoint2dArray::size_type i = 0; i < points.size(); ++i)
            clip.append(toEngine(points[i]));
        out->setClipBoundary(type, clip);
    }
    for (const int option : kDisplayOptions) {
        out->setDisplayOpt(static_cast<TbDbRasterImage::ImageDisplayOpt>(option),
            source->isSetDisplayOpt(static_cast<OdDbRasterImage::ImageDisplayOpt>(option)));
    }
    out->setClipBoundaryType(type);
    out->setBrightness(source->brightness());
    out->setContrast(source->contrast());
    out->setFade(source->fade());
    KvEntityProp(out, source, target, TbGeVector3d(0.0, 0.0, 1.0), false, nullptr, false);
    return out;
}

OdDbEntityPtr CreatorOdDbRasterImage::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    OdDbRasterImagePtr out = OdDbRasterImage::createObject();
    GetOdEntityImp(out.get(), static_cast<TbDbRasterImage*>(source), target);
    return out;
}

bool CreatorOdDbRasterImage::GetOdEntityImp(OdDbRasterImage* out, TbDbRasterImage* source, OdDbBlockTableRecord* target)
{
    KvOptDatabase* context = GetOptDatabase();
    if (source->clipBoundaryType() != TbDbRasterImage::kInvalid) {
        OdGePoint2dArray clip;
        const TbArray<TbGePoint2d>& points = source->clipBoundary();
        for (int i = 0; i < points.length(); ++i)
            clip.append(toKit(points[i]));
        out->setClipBoundary(clip);
    }
    out->setDatabaseDefaults(context->GetOdDatabase(), false);
    for (const int option : kDisplayOptions) {
        out->setDisplayOpt(static_cast<OdDbRasterImage::ImageDisplayOpt>(option),
            source->isSetDisplayOpt(static_cast<TbDbRasterImage::ImageDisplayOpt>(option)));
    }
    // The kit keeps these as signed 8-bit values.
    out->setBrightness(static_cast<OdInt8>(source->brightness()));
    out->setContrast(static_cast<OdInt8>(source->contrast()));
    out->setFade(static_cast<OdInt8>(source->fade()));
    out->setImageSize(toKit(source->getImageSize()));
    TbGePoint3d origin;
    TbGeVector3d u;
    TbGeVector3d v;
    source->getOrientation(origin, u, v);
    out->setOrientation(toKit(origin), toKit(u), toKit(v));
    auto definition = context->m_imageDefsTb2Od.find(source->imageDefId());
    if (definition != context->m_imageDefsTb2Od.end() && !definition->second.isNull())
        out->setImageDefId(definition->second);
    OdEntityProp(source, out, target, true, true);
    return context->IsExportPdf();
}

TbDbEntity* CreatorOdDbWipeout::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbWipeoutPtr wipeout = OdDbWipeoutPtr(source);
    return GetKvEntityImp(wipeout.get(), new TbDbWipeout(), target);
}

OdDbEntityPtr CreatorOdDbWipeout::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    KvOptDatabase* context = GetOptDatabase();
    auto* wipeout = static_cast<TbDbWipeout*>(source);
    OdDbWipeoutPtr out = OdDbWipeout::createObject();
    out->setDatabaseDefaults(context->GetOdDatabase(), false);
    context->SetOdHandle(source, out, OdDbObjectId::kNull);
    target->appendOdDbEntity(out);
    SetAppended(true);

    // A wipeout keeps its own frame (origin, U and V, its one-pixel size and the clip boundary in
    // that pixel), which its vertices only approximate once refitted; one without a usable frame
    // gets one fitted to its vertices.
    if (!writeWipeoutFrame(out.get(), *wipeout)) {
        OdGePoint3dArray boundary;
        const TbArray<TbGePoint3d>& frame = wipeout->getVertices();
        for (int i = 0; i < frame.length(); ++i)
            boundary.append(toKit(frame[i]));
        try {
            out->setBoundary(boundary);
        } catch (...) {
            KvConversionReport::Caught(
                "wipeout frame", KvConversionReport::Name(source) + ": the kit refused the frame, written without one");
        }
    }
    // Always shown clipped and opaque; whether it shows when not aligned with the view is its own.
    out->setDisplayOpt(OdDbRasterImage::kShow, true);
    out->setDisplayOpt(OdDbRasterImage::kClip, true);
    out->setDisplayOpt(OdDbRasterImage::kTransparent, false);
    out->setDisplayOpt(OdDbRasterImage::kShowUnAligned, wipeout->isSetDisplayOpt(TbDbRasterImage::kShowUnAligned));
    // The wipeout's own layer, linetype, colour, visibility, weight, scale and extended data; it is
    // appended already, so no extension dictionary (which would append it again).
    OdEntityProp(source, out, target, true, false);
    return out;
}
