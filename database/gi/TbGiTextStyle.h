#pragma once

#include "database/gi/TbGiClassMembers.h"
#include "database/gi/TbGiImpTextStyle.h"

// The text style an entity builds for one draw. It owns one TbGiImpTextStyle and hands every
// operation to it unchanged.
class TbGiTextStyle : public TbRxObject {
    TB_GI_DECLARE_MEMBERS(TbGiTextStyle)

public:
    // As the two constructors of TbGiImpTextStyle.
    TbGiTextStyle();
    TbGiTextStyle(const char* fileName, const char* bigFontFileName, double textSize, double xScale,
        double obliquingAngle, double trackingPercent, bool backward, bool upsideDown, bool vertical, bool overlined,
        bool underlined, const char* typeface);
    ~TbGiTextStyle() override;
    TbGiTextStyle(const TbGiTextStyle&) = delete;
    TbGiTextStyle& operator=(const TbGiTextStyle&) = delete;

    virtual void setTextSize(double size);
    virtual void setXScale(double scale);
    virtual void setObliquingAngle(double angle);
    virtual void setTrackingPercent(double percent);
    virtual void setBackward(bool on);
    virtual void setUpsideDown(bool on);
    virtual void setVertical(bool on);
    virtual void setUnderlined(bool on);
    virtual void setOverlined(bool on);
    virtual void setFileName(const char* name);
    virtual void setBigFontFileName(const char* name);
    virtual double textSize() const;
    virtual double xScale() const;
    virtual double obliquingAngle() const;
    virtual double trackingPercent() const;
    virtual bool isBackward() const;
    virtual bool isUpsideDown() const;
    virtual bool isVertical() const;
    virtual bool isUnderlined() const;
    virtual bool isOverlined() const;
    virtual const char* fileName() const;
    virtual const char* bigFontFileName() const;
    virtual TbGePoint2d extents(const char* text, bool raw, long length, bool flag, TbGiWorldDraw* worldDraw) const;
    virtual int setFont(const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily);
    virtual int font(const char*& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;

    // The stored big-font file name itself, so a caller can test it for emptiness.
    const KvStringA& getBigFontFileName() const;

private:
    TbGiImpTextStyle* m_imp;
};
