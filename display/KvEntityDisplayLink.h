#pragma once

#include "display/store/SpaceData.h"

class KvEntityDisplayDataControl;
class TbDbEntity;

// The display's side of the display link of an entity (KvEntityDisplayDataControl): what its events
// do to the graph units of the entity's document, reached through the display's IKvDisplay.
class KvEntityDisplayLink {
public:
    // Flag 2: the entity's display is removed at once when the entity lies in its document's
    // current space.
    static void OnObjectAttributeModiftEvent(KvEntityDisplayDataControl& control, unsigned flags);
    // The entity was closed after a write (KvEntityDisplayDataControl::OnObjectCloseEvent).
    static void OnObjectCloseEvent(KvEntityDisplayDataControl& control);
    static void UpDisplay(KvEntityDisplayDataControl& control);
    static SpaceData::stuGraphUnit* GraphUnitIn(const KvEntityDisplayDataControl& control, void* displayHandle);
    static bool ClearGraphUnit(KvEntityDisplayDataControl& control, void* displayHandle);
};

namespace Kv {
// Draws the entity into the display store of the handle (null: its document's display handle) and
// links the entity to its units when link is set; false for a null entity, or a null handle
// without a document.
bool AddEntDisplayData(TbDbEntity* entity, void* displayHandle, bool link);
} // namespace Kv
