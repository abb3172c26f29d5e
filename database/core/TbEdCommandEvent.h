#pragma once

#include <string>

// A command event: a flag word and the command name.
class TbEdCommandEvent {
public:
    int flags = 0;
    std::string commandName;
};
