#pragma once

#include "kit/db/OdDbObjectId.h"

#include <vector>

class OdDbDatabase;

// The font files a drawing pre-pass lends to the kit's text styles without them, for the time of
// the drawing only: SHX styles with an empty font file name get "txt.shx", with an empty big-font
// file name "hztxt.shx"; TrueType styles are left alone. The destructor gives the borrowed names
// back (empties them again), also when the drawing throws.
class KvOdDrawingTempModify {
public:
    struct stuModifyFonStyle {
        OdDbObjectId id;
        bool fileNameSet = false;
        bool bigFontFileNameSet = false;
    };

    KvOdDrawingTempModify() = default;
    ~KvOdDrawingTempModify();
    KvOdDrawingTempModify(const KvOdDrawingTempModify&) = delete;
    KvOdDrawingTempModify& operator=(const KvOdDrawingTempModify&) = delete;

    // Lends the default font files to every text style of the database that lacks them.
    void Modify(OdDbDatabase* database);
    // Gives the names back, in list order; a record that cannot be opened is passed over.
    void Restore();

    const std::vector<stuModifyFonStyle>& GetModified() const { return m_modified; }

private:
    std::vector<stuModifyFonStyle> m_modified;
};
