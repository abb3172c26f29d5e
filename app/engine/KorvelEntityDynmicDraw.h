#pragma once

class COcxDoc;
class CSetDimDragStatus;
class EntityWorldDrawOption;
class GraphUnitOptForSearchSpace;
class TbDbEntity;

// Draws the entities a user drags, or whose grips a user drags, into a display store of its own
// that lies over the drawing of one document, and refreshes or clears that display. The private
// display handle sees the document's view as it was when the first drag was prepared, so that the
// dragged entities are discretised for the same view.
class KorvelEntityDynmicDraw {
public:
    explicit KorvelEntityDynmicDraw(COcxDoc* document);
    virtual ~KorvelEntityDynmicDraw();
    KorvelEntityDynmicDraw(const KorvelEntityDynmicDraw&) = delete;
    KorvelEntityDynmicDraw& operator=(const KorvelEntityDynmicDraw&) = delete;

    // Releases the display handle with what it shows and drops builder and draw option: the next
    // readyWorldDraw starts from scratch. The database's re-initialisation and the start of a
    // command both come here.
    void clearData();
    void onCommandStart();
    // Empties the display store; builder and draw option stay, the builder forgetting the units it
    // made.
    void clearDisplay();
    // Prepares a drawing pass: makes the display handle when there is none (copying the document's
    // view data into it once), then a new builder and draw option (tag is the draw option's flag),
    // with (x, y) as the world draw's current position.
    void readyWorldDraw(long tag, double x, double y);
    // Draws one temporary entity; nothing before readyWorldDraw. applyCurrentProperties gives the
    // entity the database's current layer, linetype, text style, colour and lineweight; an entity
    // without text style takes the current one in any case. gripIndex is the grip being dragged
    // (-1 for none). A block reference is drawn up to the drag budget; when that was reached, the
    // rectangle of the entity's extents is drawn as well, so that it still shows its outline.
    void worldDrawEntity(TbDbEntity* entity, bool applyCurrentProperties, int gripIndex);
    // Shows what was drawn over the document when something was drawn since the last preparation
    // or clearing.
    void updateDisplay();

    // The drag status a dimension's generator sees while one of its grips is dragged: a new scope
    // object for a rotated, aligned or two-line angular dimension and a grip from 0 to 3, else null.
    static CSetDimDragStatus* ProcDimEntityDragStatus(TbDbEntity* entity, int gripIndex);

    void* displayHandle() const { return m_displayHandle; }
    GraphUnitOptForSearchSpace* builder() const { return m_builder; }
    EntityWorldDrawOption* drawOption() const { return m_drawOption; }
    bool isDrawn() const { return m_drawn; }

private:
    void dropDrawing();

    void* m_displayHandle = nullptr;
    GraphUnitOptForSearchSpace* m_builder = nullptr;
    EntityWorldDrawOption* m_drawOption = nullptr;
    COcxDoc* m_document;
    bool m_drawn = false;
};
