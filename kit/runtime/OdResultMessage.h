#pragma once

#include <string>

// The kit's message table: one text for every result code 0..907. Codes the kit does not use have a
// generic text naming the code. odResultMessage answers null above the table; odResultText answers
// "Unknown message (code: N)" there.
inline constexpr unsigned kOdResultMessageCount = 908;
const char* odResultMessage(unsigned code);
std::string odResultText(unsigned code);
