// The scene project: which scenes exist (the project file "Playlets.gam"), their loading on first
// access, and the names of the data files built from numbers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/byte_string.h"
#include "og/ograf.h"

class CArchive;

namespace playlets {

class Scene;
class SceneObject;

class SceneEntry {
public:
    // Loads the scene from its pack (or the disk); false when it cannot be read.
    bool Load();
    // Deletes the loaded scene, first taking its objects off the lists of the other loaded
    // scenes that borrowed them.
    void Unload();

    CString name;
    std::unique_ptr<Scene> scene;
    uint16_t number = 0;
};

class GameProject {
public:
    GameProject();
    ~GameProject();

    // The project from the archive's position: version, cell size, scroll step, name, the scene
    // entries, the changed flag (version 3 on) and two reserved words (version 5 on). Sets
    // ProjectVersion, AoCellSize and ScrollStep as it goes. False (and no entries) for a short or
    // corrupt file.
    bool Read(CArchive& ar);
    // A bare entry list: a 16-bit count, then the entries.
    bool ReadEntryList(CArchive& ar);

    // ---- For the data tools ----
    // An empty project: no entries, changed 0, AoCellSize 8.
    static std::unique_ptr<GameProject> MakeEmpty();
    void AddEntry(std::unique_ptr<Scene> scene);
    void UnloadScene(const Scene* scene);
    void UnloadScene(uint16_t sceneNumber);
    // Unloads every loaded scene not in keep; of the kept ones not in keepSounds, the samples of
    // their sound banks are let go.
    void UnloadExcept(const std::vector<uint16_t>& keep, const std::vector<uint16_t>& keepSounds);
    // The loaded scene whose object list holds the object as its instance 0.
    Scene* FindSceneHolding(const SceneObject* object) const;

    int32_t changed = 0;
    CString name; // at most 255 bytes
    std::vector<std::unique_ptr<SceneEntry>> entries;
};

extern std::unique_ptr<GameProject> CurrentProject;

// The scene of the first entry of CurrentProject whose number is the number's low 16 bits,
// loaded on first access; null when there is none or it cannot be read.
Scene* GetScene(uint32_t number);

// "%4d%4d.%s" (a, b, extension) when a is not 0, else "%4d.%s" (b, extension), behind "%4d\" of
// the folder when it is not 0, every blank made '0'. Names of the kinds "nl", "sls" and "shd"
// that no file answers are looked for under "Playlets\".
std::string MakeDataPath(uint16_t a, uint16_t b, const CString& extension, uint16_t folder = 0);
// Opens the pack and makes it CurrentPack (null when it cannot be opened).
OgPack* OpenScenePack(const char* path);
// When no file answers the path it becomes "Playlets\" + path and the result is 1.
int FindDataFile(std::string& path);
// The project file as the client layer reads it: a title (one length byte and its characters),
// then the project. Null when the file cannot be opened or read.
std::unique_ptr<GameProject> ReadProjectFile(const char* path);

} // namespace playlets
