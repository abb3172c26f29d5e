#pragma once

#include "conversion/EntityCreator.h"

struct OdDbMTextFragment;

// The multiline-text converter. Reading either lets the engine text lay its contents out itself
// (long or non-ASCII texts of a TrueType collection font in the plane of +Z) or keeps the kit's
// layout by exploding the kit text into fragments; writing copies the properties and contents
// with their values kept in range.
class CreatorOdDbMText : public EntityCreator {
public:
    // Empties the record of replaced fonts; the program that keeps one installs it.
    using FontFixFunction = void (*)();

    TbDbEntity* GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target) override;
    OdDbEntityPtr GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target) override;

    // One kit fragment as an engine fragment appended to the text implementation param
    // (a TbDbMTextImp); 1, so that the explosion goes on.
    static int GetTextFrag(OdDbMTextFragment* fragment, void* param);

    // Installs the function run at the start and the end of each reading conversion of a text;
    // null (the default) runs nothing.
    static void SetFontFixFunction(FontFixFunction function);

    // The factor applied to each fragment's width factor, and the font replacement of fragments;
    // 1.0 and null outside an explosion.
    static double s_dGetTextFragWidthScale;
    static const char* s_dGetTextFragRelpaceTextStyle;
    static const char* s_dGetTextFragRelpaceTextStyleSrc;

private:
    static FontFixFunction s_fontFix;
};
