#pragma once

#include "database/tables/TbDbAbstractViewTableRecord.h"
#include "database/tables/TbDbAbstractViewTableRecordImp.h"

#include <cstdint>

class TbDbViewportTable;
class TbDbViewportTableRecord;

// Implementation of TbDbViewportTableRecord: the editing settings of a tiled viewport beside its
// view.
class TbDbViewportTableRecordImp : public TbDbAbstractViewTableRecordImp {
public:
    explicit TbDbViewportTableRecordImp(TbDbViewportTableRecord* record);
    ~TbDbViewportTableRecordImp() override;

    // The settings in field order, for the in-memory filers (copy, undo, deep clone) only: the web
    // drawing file keeps the view alone.
    Kcad::ErrorStatus dwgOutSettings(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInSettings(TbDbDwgFiler* filer);

    TbGePoint2d m_lowerLeftCorner;
    TbGePoint2d m_upperRightCorner;
    TbGePoint2d m_gridIncrements { 0.5, 0.5 };
    TbGePoint2d m_snapBase;
    TbGePoint2d m_snapIncrements { 0.5, 0.5 };
    double m_snapAngle = 0.0;
    unsigned short m_circleSides = 1000;
    short m_snapPair = 0;
    short m_gridMajor = 5;
    bool m_ucsFollowMode = false;
    bool m_fastZoomsEnabled = true;
    bool m_iconEnabled = true;
    bool m_iconAtOrigin = true;
    bool m_gridEnabled = false;
    bool m_snapEnabled = false;
    bool m_isometricSnapEnabled = false;
    bool m_ucsSavedWithViewport = false;
    bool m_gridBoundToLimits = true;
    bool m_gridAdaptive = true;
    bool m_gridSubdivisionRestricted = false;
    bool m_gridFollow = false;
};

// A view record of the viewport table standing for a tiled viewport of model space ("*Active" is
// the current one), with the corners, grid, snap, coordinate-system icon and circle sides of an
// editing viewport. Closing a changed viewport record leaves the database's modified state alone.
// Getters check read access, setters write access.
class TbDbViewportTableRecord : public TbDbAbstractViewTableRecord {
    TB_DECLARE_MEMBERS(TbDbViewportTableRecord)

public:
    using TableType = TbDbViewportTable;

    TbDbViewportTableRecord();
    ~TbDbViewportTableRecord() override;

    TbGePoint2d lowerLeftCorner() const;
    void setLowerLeftCorner(const TbGePoint2d& value);
    TbGePoint2d upperRightCorner() const;
    void setUpperRightCorner(const TbGePoint2d& value);
    bool ucsFollowMode() const;
    void setUcsFollowMode(bool value);
    unsigned short circleSides() const;
    void setCircleSides(unsigned short value);
    bool fastZoomsEnabled() const;
    void setFastZoomsEnabled(bool value);
    bool iconEnabled() const;
    void setIconEnabled(bool value);
    bool iconAtOrigin() const;
    void setIconAtOrigin(bool value);
    bool gridEnabled() const;
    void setGridEnabled(bool value);
    TbGePoint2d gridIncrements() const;
    void setGridIncrements(const TbGePoint2d& value);
    bool snapEnabled() const;
    void setSnapEnabled(bool value);
    bool isometricSnapEnabled() const;
    void setIsometricSnapEnabled(bool value);
    short snapPair() const;
    void setSnapPair(short value);
    double snapAngle() const;
    void setSnapAngle(double value);
    TbGePoint2d snapBase() const;
    void setSnapBase(const TbGePoint2d& value);
    TbGePoint2d snapIncrements() const;
    void setSnapIncrements(const TbGePoint2d& value);
    bool isUcsSavedWithViewport() const;
    void setUcsPerViewport(bool value);
    bool isGridBoundToLimits() const;
    void setGridBoundToLimits(bool value);
    bool isGridAdaptive() const;
    void setGridAdaptive(bool value);
    bool isGridSubdivisionRestricted() const;
    void setGridSubdivisionRestricted(bool value);
    bool isGridFollow() const;
    void setGridFollow(bool value);
    short gridMajor() const;
    void setGridMajor(short value);
    // The view record's fields; for the in-memory filers the settings above follow.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    TbDbViewportTableRecordImp* viewportRecordImp() const;
};

TbRxObject* makeTbDbViewportTableRecord();
