// The start-up check of the game folder: the data files against the manifest that the build wrote
// beside them, and the sections and keys of Taigrun.ini that the game needs.
#pragma once
#include <functional>
#include <string>

// What is wrong with the data set; an empty file when nothing is.
struct DataFault {
    std::string file;    // relative to the game folder, as the manifest names it
    std::string problem; // "is missing", "has 12 bytes, not 34", "is damaged"
    bool ok() const { return file.empty(); }
};

inline constexpr const char* kManifestName = "manifest.txt";

// Checks every file that the manifest lists (and that `wanted` accepts, when given): there, a plain
// file, of the listed size, and a picture, font or sound pack that opens. The first fault found.
DataFault checkGameData(const std::string& gameFolder,
                        const std::function<bool(const std::string& file)>& wanted = nullptr);
// The message that names the file and says how to mend the folder.
std::string dataFaultMessage(const DataFault& fault);

// Writes the sections and keys of the settings file that are missing, with their default values.
// False when a missing one could not be written.
bool completeSettings(const std::string& iniPath);

// Both checks for the game program at start; on a fault shows the message box (and the line on
// the error output) and returns false.
bool checkGameFolderAtStart(const std::string& gameFolder);
