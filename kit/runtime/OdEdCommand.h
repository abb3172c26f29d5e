#pragma once

#include "kit/runtime/OdEdBaseIO.h"
#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"

#include <vector>

// What a command runs in: where it reads its answers and the database (or other document) it works
// on.
class OdEdCommandContext : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdEdCommandContext)

public:
    virtual OdEdBaseIO* userIO() = 0;
    virtual OdRxObject* baseDatabase() = 0;

protected:
    OdEdCommandContext() = default;
};

typedef OdSmartPtr<OdEdCommandContext> OdEdCommandContextPtr;

// A command of the command stack, found by its global name (case ignored).
class OdEdCommand : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdEdCommand)

public:
    virtual const OdString groupName() const = 0;
    virtual const OdString globalName() const = 0;
    virtual void execute(OdEdCommandContext* context) = 0;

protected:
    OdEdCommand() = default;
};

typedef OdSmartPtr<OdEdCommand> OdEdCommandPtr;

// The commands modules register. Running a name no command has throws OdError(eKeyNotFound).
class OdEdCommandStack {
public:
    // Adds the command; one of the same name is replaced.
    void addCommand(OdEdCommand* command);
    // The command of that name, or null.
    OdEdCommandPtr lookupCmd(const OdString& name) const;
    void removeCmd(const OdString& groupName, const OdString& globalName);
    void removeGroup(const OdString& groupName);
    // Runs the command of that name in the context; what the command throws passes through.
    void executeCommand(const OdString& name, OdEdCommandContext* context);

private:
    std::vector<OdEdCommandPtr> m_commands;
};

// The program's command stack.
OdEdCommandStack* odedRegCmds();
