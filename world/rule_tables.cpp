/*
 * Resolves a table's name to a path and sets decoding before handing it over.
 */
#include "world/rule_tables.h"

#include "app/resource_manager.h"

ProfileFile openRuleTable(const std::string& name) {
    std::string path;
    ResourceManager::get().searchPath().findFile(name, path);
    ProfileFile table(path);
    table.setDecoding(true);
    return table;
}
