/*
 * Keeps the screen, snap, grid and icon settings of a model-space viewport; the view itself, with
 * its size, direction and target, comes from the base class. The on/off settings are plain bools
 * except for the four grid options, which are packed into m_gridFlags, and UCS follow, which is a
 * bit of the base's view mode. Three numeric settings have range-checked setters, while the other
 * setters store what they are given. DXF reading and writing share the three field tables declared
 * here, so a setting added to a table is covered in both directions.
 */
#pragma once

#include "kit/db/OdDbAbstractViewTableRecord.h"

// A model-space viewport configuration ("*Active" is the current one): its place on the screen,
// snap, grid and UCS icon settings beside the view.
class OdDbViewportTableRecord : public OdDbAbstractViewTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbViewportTableRecord)

public:
    OdGePoint2d lowerLeftCorner() const { return m_lowerLeft; }
    void setLowerLeftCorner(const OdGePoint2d& point) { m_lowerLeft = point; }
    OdGePoint2d upperRightCorner() const { return m_upperRight; }
    void setUpperRightCorner(const OdGePoint2d& point) { m_upperRight = point; }

    OdGePoint2d snapBase() const { return m_snapBase; }
    void setSnapBase(const OdGePoint2d& base) { m_snapBase = base; }
    OdGeVector2d snapIncrements() const { return m_snapIncrements; }
    void setSnapIncrements(const OdGeVector2d& increments) { m_snapIncrements = increments; }
    OdGeVector2d gridIncrements() const { return m_gridIncrements; }
    void setGridIncrements(const OdGeVector2d& increments) { m_gridIncrements = increments; }
    double snapAngle() const { return m_snapAngle; }
    void setSnapAngle(double angle) { m_snapAngle = angle; }
    bool snapEnabled() const { return m_snapOn; }
    void setSnapEnabled(bool on) { m_snapOn = on; }
    bool gridEnabled() const { return m_gridOn; }
    void setGridEnabled(bool on) { m_gridOn = on; }
    bool isometricSnapEnabled() const { return m_isometricSnap; }
    void setIsometricSnapEnabled(bool on) { m_isometricSnap = on; }
    // Isometric plane: 0 left, 1 top, 2 right; another value throws OdError(eOutOfRange).
    OdInt16 snapPair() const { return m_snapPair; }
    // The check is skipped while the record is loading, here and in setCircleSides and
    // setGridMajor, so code that uses these values cannot rely on the range for a record read from
    // a file.
    void setSnapPair(OdInt16 pair);

    // Has no field in this class: the bit is part of the view mode, so setting the whole mode also
    // changes it, and it is saved with that mode in group 71.
    bool ucsFollowMode() const { return (viewMode() & kUcsFollow) != 0; }
    void setUcsFollowMode(bool on) { setMode(kUcsFollow, on); }
    // Circle zoom percent; outside 1..20000 throws OdError(eOutOfRange).
    OdUInt16 circleSides() const { return m_circleSides; }
    void setCircleSides(OdUInt16 sides);
    bool fastZoomsEnabled() const { return m_fastZoom; }
    void setFastZoomsEnabled(bool on) { m_fastZoom = on; }
    bool iconEnabled() const { return m_iconOn; }
    void setIconEnabled(bool on) { m_iconOn = on; }
    bool iconAtOrigin() const { return m_iconAtOrigin; }
    // Independent of iconEnabled, so the position is kept while the icon is switched off.
    void setIconAtOrigin(bool atOrigin) { m_iconAtOrigin = atOrigin; }
    bool isUcsSavedWithViewport() const { return m_ucsPerViewport; }
    void setUcsPerViewport(bool saved) { m_ucsPerViewport = saved; }

    bool isGridAdaptive() const { return (m_gridFlags & kAdaptive) != 0; }
    void setGridAdaptive(bool on) { setGridFlag(kAdaptive, on); }
    bool isGridBoundToLimits() const { return (m_gridFlags & kBoundToLimits) != 0; }
    void setGridBoundToLimits(bool on) { setGridFlag(kBoundToLimits, on); }
    bool isGridFollow() const { return (m_gridFlags & kFollow) != 0; }
    void setGridFollow(bool on) { setGridFlag(kFollow, on); }
    bool isGridSubdivisionRestricted() const { return (m_gridFlags & kSubdivisionRestricted) != 0; }
    void setGridSubdivisionRestricted(bool on) { setGridFlag(kSubdivisionRestricted, on); }
    // Grid lines between major lines; outside 1..100 throws OdError(eOutOfRange).
    OdUInt16 gridMajor() const { return m_gridMajor; }
    void setGridMajor(OdUInt16 major);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbViewportTableRecord subclass: the corners and view before its height
    // and aspect ratio, the snap, grid and modes after its lens and clipping (dxfLensFields), and
    // the grid groups after the UCS (dxfUcsFields).
    static std::span<const OdDbDxfField<OdDbViewportTableRecord>> dxfFields();
    // The groups must not be merged into one table, because the base class writes its lens,
    // clipping and UCS groups between them.
    static std::span<const OdDbDxfField<OdDbViewportTableRecord>> dxfModeFields();
    static std::span<const OdDbDxfField<OdDbViewportTableRecord>> dxfGridFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbViewportTableRecord() = default;

private:
    // An in-memory layout only. DXF group 60 uses other positions and stores the limits bit in the
    // opposite sense, so m_gridFlags must not be written out directly; the computed field in
    // dxfGridFields converts it.
    enum GridFlags : OdUInt8 { kBoundToLimits = 1, kFollow = 2, kAdaptive = 4, kSubdivisionRestricted = 8 };
    // Changes one option and keeps the other three: clearing kAdaptive in the default 12 leaves 8.
    void setGridFlag(OdUInt8 flag, bool on) { m_gridFlags = on ? (m_gridFlags | flag) : (m_gridFlags & ~flag); }

    OdGePoint2d m_lowerLeft { 0.0, 0.0 };
    OdGePoint2d m_upperRight { 1.0, 1.0 };
    OdGePoint2d m_snapBase;
    OdGeVector2d m_snapIncrements { 0.5, 0.5 };
    OdGeVector2d m_gridIncrements { 0.5, 0.5 };
    double m_snapAngle = 0.0;
    OdUInt16 m_circleSides = 1000;
    OdUInt16 m_gridMajor = 5;
    OdInt16 m_snapPair = 0;
    // Comes to 4 + 8 = 12: adaptive and restricted, but neither bound to the limits nor following.
    OdUInt8 m_gridFlags = kAdaptive | kSubdivisionRestricted;
    bool m_snapOn = false;
    bool m_gridOn = false;
    bool m_isometricSnap = false;
    bool m_fastZoom = true;
    bool m_iconOn = true;
    bool m_iconAtOrigin = true;
    bool m_ucsPerViewport = true;
};

typedef OdSmartPtr<OdDbViewportTableRecord> OdDbViewportTableRecordPtr;
