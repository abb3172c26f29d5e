#pragma once

#include "database/entities/TbDbEntity.h"
#include "foundation/KvStringA.h"

#include <map>

class TbCmColor;
class TbDbDatabase;
class TbGeMatrix3d;

// Other web drawings drawn behind a layout. Each is loaded under its name from the local copy the
// fetch-file manager records for it and kept with an optional placement, an optional colour that
// replaces every entity colour of it, and a shown flag. It belongs to no block; the layout's
// display component keeps its id. Only the entity base is filed: the loaded drawings are never
// saved with the drawing. None of the operations check access.
class TbDbDwgBackground : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbDwgBackground)

public:
    // One loaded drawing; the record owns the database, the matrix and the colour.
    struct stuDwgData {
        TbDbDatabase* database = nullptr;
        TbGeMatrix3d* matrix = nullptr;
        TbCmColor* replaceColor = nullptr;
        bool show = true;
    };

    TbDbDwgBackground();
    // Frees every loaded drawing.
    ~TbDbDwgBackground() override;

    // Loads the drawing recorded for name, unless it is loaded already: true when the name is held
    // afterwards. False, with nothing added, when no local copy is recorded or the copy does not
    // read. The loaded drawing's blocks are drawn entity by entity (not as instances); matrix (may
    // be null) is copied.
    bool addDwg(const KvStringA& name, const TbGeMatrix3d* matrix);
    // Frees the drawing of name: false when it is not held.
    bool clearDwg(const KvStringA& name);
    // Frees every drawing; true.
    bool clearAll();
    // The loaded database of name, or null.
    TbDbDatabase* getDatabase(const KvStringA& name) const;
    // False for a name not held.
    bool isShow(const KvStringA& name) const;
    void setShow(const KvStringA& name, bool show);
    // With a colour the drawing is drawn in that colour (word and alpha copied); with null it keeps
    // its own colours again. False for a name not held.
    bool setDwgReplaceColor(const KvStringA& name, const TbCmColor* colour);
    bool isEmpty() const { return m_drawings.empty(); }

    // Draws the model space of every shown drawing, in name order, through the engine's own world
    // draw only (another context draws nothing): oldest entity first, through the drawing's matrix
    // and in its replacement colour when it has them; invisible entities and entities on frozen
    // layers are left out. True.
    bool worldDraw(TbGiWorldDraw* draw) override;

private:
    static void freeData(stuDwgData* data);

    std::map<KvStringA, stuDwgData*> m_drawings;
};

TbRxObject* makeTbDbDwgBackground();
