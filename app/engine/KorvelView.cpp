/*
 * Offers view services for a KvOcxObject as free functions: conversion between pixels and drawing
 * units, view size, background colour and a few numeric helpers. Two small helpers reach the state
 * through the object's document, viewDataOf for scale and matrices and viewOf for the window side.
 * A null object gives a neutral result, except for the colour functions, which then work on the
 * kernel's default background colour.
 */
#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/KvToolFunctions.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvT.h"

#include <climits>
#include <cmath>

namespace {

KvViewData* viewDataOf(KvOcxObject* object)
{
    return object != nullptr ? KvDisplay::GetViewData(object->getDoc()->DisplayHandle()) : nullptr;
}

KvViewBase* viewOf(KvOcxObject* object)
{
    return object != nullptr ? object->getDoc()->View() : nullptr;
}

} // namespace

namespace Korvel {

long DocLongToViewCoord(KvOcxObject* object, double length)
{
    const KvViewData* viewData = viewDataOf(object);
    if (viewData == nullptr || viewData->m_dPixelSize == 0.0)
        return 0;
    // Cuts towards zero rather than rounding: a length of 10 at a pixel size of 4 is 2.5 and gives
    // 2, and -10 gives -2.
    const double pixels = std::trunc(length / viewData->m_dPixelSize);
    // A quotient beyond long (or not a number) cannot be converted: the nearest long instead.
    if (std::isnan(pixels))
        return 0;
    // Where long has 64 bits, double(LONG_MAX) rounds up to 2^63, which no longer fits a long;
    // hence the test includes equality.
    if (pixels >= double(LONG_MAX))
        return LONG_MAX;
    if (pixels <= double(LONG_MIN))
        return LONG_MIN;
    return static_cast<long>(pixels);
}

// Multiplies by the pixel size without rounding, so a length that went through DocLongToViewCoord
// comes back without its cut-off fraction.
double ViewLongToDocCoord(KvOcxObject* object, double length)
{
    const KvViewData* viewData = viewDataOf(object);
    return viewData != nullptr ? length * viewData->m_dPixelSize : 0.0;
}

TbGePoint3d ViewToDocCoord(KvOcxObject* object, TbGePoint3d point)
{
    const KvViewData* viewData = viewDataOf(object);
    if (viewData == nullptr)
        return TbGePoint3d();
    // The incoming z is replaced by 0 before the two steps, view to VToS result and then through
    // m_matSmallToDoc; z is cleared again afterwards because the matrix may bring one in.
    TbGePoint3d doc = viewData->VToS(TbGePoint3d(point.x, point.y, 0.0)).transformBy(viewData->m_matSmallToDoc);
    doc.z = 0.0;
    return doc;
}

void GetViewSize(KvOcxObject* object, double& width, double& height)
{
    const KvViewBase* view = viewOf(object);
    width = view != nullptr ? view->width() : 0.0;
    height = view != nullptr ? view->height() : 0.0;
}

void SetViewColor(KvOcxObject* object, unsigned int colour)
{
    if (object == nullptr) {
        Kv::SetDefBkColor(colour);
        return;
    }
    // The view receives the whole value, top byte included, and GetViewColor reads it back from
    // there, not from the view data.
    if (KvViewBase* view = viewOf(object))
        view->setBackgroundColor(colour);
    // The view data keeps red, green and blue; its top byte stays.
    if (KvViewData* viewData = viewDataOf(object))
        viewData->m_dwBackgroundColor = (viewData->m_dwBackgroundColor & 0xFF000000u) | (colour & 0x00FFFFFFu);
}

unsigned int GetViewColor(KvOcxObject* object)
{
    if (object == nullptr)
        return Kv::GetDefBkColor();
    const KvViewBase* view = viewOf(object);
    return view != nullptr ? view->backgroundColor() : 0u;
}

void UpdateDisplay(KvOcxObject* object)
{
    (void)object;
}

KvStringA GetVersionString()
{
    return Kv::GetVersionString(false, false);
}

bool IsNumerical(const char* text)
{
    return KvT::IsNumerical(text);
}

bool IsEqual(const double& a, const double& b, const double& tolerance)
{
    return KvT::IsEqual(a, b, tolerance);
}

bool IsZero(const double& a, const double& tolerance)
{
    return KvT::IsEqual(a, 0.0, tolerance);
}

} // namespace Korvel
