#include "database/core/KvArxSystemEventReactor.h"

#include "database/core/IKvDisplay.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbEdCommandEvent.h"

KvArxSystemEventReactor::~KvArxSystemEventReactor() = default;

void KvArxSystemEventReactor::startRunCommand(KvDocBase* document, const TbEdCommandEvent* event)
{
    // Bit 24 of the flags marks a command that is no step of its own for undo.
    if (event == nullptr || (event->flags & 0x1000000) != 0)
        return;
    IKvDisplay& display = IKvDisplay::Instance();
    TbDbDatabase* database = display.DataBase(display.DocArx(document));
    KvUndo* undo = database != nullptr ? database->undoController() : nullptr;
    if (undo != nullptr)
        undo->InCmdFlag(KvStringA(event->commandName), 0);
}

void KvArxSystemEventReactor::endRunCommand(KvDocBase* document, const TbEdCommandEvent* event)
{
    (void)document;
    (void)event;
}

void KvArxSystemEventReactor::dragWillEnd(KvDocBase* document)
{
    (void)document;
}
