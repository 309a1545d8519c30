// Where the rule tables are found: in the search folders, like the packs.
#pragma once
#include <string>

#include "app/profile_file.h"

// The table of that file name, with letter decoding on. A table that is not found reads as empty
// (every value 0).
ProfileFile openRuleTable(const std::string& name);
