#include "kit/runtime/OdEdCommand.h"

#include "kit/runtime/OdRxClass.h"

#include <algorithm>

KV_RX_NO_CONS_DEFINE_MEMBERS(OdEdCommandContext, OdRxObject)
KV_RX_NO_CONS_DEFINE_MEMBERS(OdEdCommand, OdRxObject)

void OdEdCommandStack::addCommand(OdEdCommand* command)
{
    if (command == nullptr)
        return;
    removeCmd(command->groupName(), command->globalName());
    m_commands.push_back(OdEdCommandPtr(command));
}

OdEdCommandPtr OdEdCommandStack::lookupCmd(const OdString& name) const
{
    for (const OdEdCommandPtr& command : m_commands)
        if (command->globalName().iCompare(name) == 0)
            return command;
    return OdEdCommandPtr();
}

void OdEdCommandStack::removeCmd(const OdString&, const OdString& globalName)
{
    m_commands.erase(
        std::remove_if(m_commands.begin(), m_commands.end(),
            [&](const OdEdCommandPtr& command) { return command->globalName().iCompare(globalName) == 0; }),
        m_commands.end());
}

void OdEdCommandStack::removeGroup(const OdString& groupName)
{
    m_commands.erase(std::remove_if(m_commands.begin(), m_commands.end(),
                         [&](const OdEdCommandPtr& command) { return command->groupName().iCompare(groupName) == 0; }),
        m_commands.end());
}

void OdEdCommandStack::executeCommand(const OdString& name, OdEdCommandContext* context)
{
    const OdEdCommandPtr command = lookupCmd(name);
    if (command.isNull())
        throw OdError(eKeyNotFound, OdString(L"Unknown command: ") + name);
    command->execute(context);
}

OdEdCommandStack* odedRegCmds()
{
    static OdEdCommandStack stack;
    return &stack;
}
