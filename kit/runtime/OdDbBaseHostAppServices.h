#pragma once

#include "kit/ge/OdResult.h"
#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"
#include "kit/runtime/OdTtfDescriptor.h"

#include <cstdarg>

class OdDbHostAppProgressMeter;

// What the kit asks of its host application while it reads, writes and draws drawings: support files,
// fonts, messages, progress and warnings. Hosts derive their services from ExHostAppServices.
class OdDbBaseHostAppServices : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdDbBaseHostAppServices)

public:
    enum FindFileHint {
        kDefault = 0,
        kFontFile = 1,
        kCompiledShapeFile = 2,
        kTrueTypeFontFile = 3,
        kEmbeddedImageFile = 4,
        kXRefDrawing = 5,
        kPatternFile = 6,
        kTXApplication = 7,
        kFontMapFile = 8,
        kUnderlayFile = 9,
        kTextureMapFile = 10,
    };

    // The full path of a support file, or the empty text. The default answers the name itself when it
    // is an absolute path of a readable file; a relative name is never looked for in the working
    // folder.
    virtual OdString findFile(const OdString& fileName, OdRxObject* database = nullptr, FindFileHint hint = kDefault);
    // The file of a TrueType font description. The default knows no font files and answers false.
    virtual bool ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName);
    // The font to use for a missing one: the alternate font for SHX fonts and shapes, nothing (the
    // empty text) for TrueType and big fonts.
    virtual OdString getSubstituteFont(const OdString& fontName, OdFontType fontType);
    virtual OdString getAlternateFontName() const;
    // The message of a result code (the kit's message table).
    virtual OdString formatMessage(unsigned int code, va_list* argList = nullptr);
    OdString getErrorDescription(unsigned int code) { return formatMessage(code); }

    // A progress meter for one operation, or null; given back with releaseProgressMeter.
    virtual OdDbHostAppProgressMeter* newProgressMeter();
    virtual void releaseProgressMeter(OdDbHostAppProgressMeter* meter);

    // The most points that the blocks drawn by one entity (a block reference and its array, a
    // dimension, a table) may put on one page pass of an export, each entity drawn within them
    // counting one point more; what they would draw beyond it is left out, with one warning an export
    // for that entity. 0 (the default): no limit.
    virtual OdUInt64 primitiveBudget() const { return 0; }

    // Warnings of the kit; dropped unless a host overrides them.
    virtual void warning(const OdString& message);
    virtual void warning(OdResult warningCode);
    // A warning of a group: the kind of loss it tells (the kinds of KvLossKind), standing for count
    // losses of that kind (the message then says what they are). The default gives the message to
    // warning(message).
    virtual void warning(const char* group, const OdString& message, OdUInt64 count = 1);
};
