/*
 * Keeps the list of scenes a project names and loads a scene when it is asked for. ReadProjectFile
 * builds the project, GetScene finds an entry by number and has it load its scene, and the unload
 * methods drop scenes but leave the entries, so a later request can load them again. During
 * loading the scene's pack is passed through CurrentPack. A scene may list objects that another
 * scene owns, so those references are removed before the owner goes.
 */
#include "playlets/game_project.h"

#include <algorithm>

#include "classlib/archive.h"
#include "classlib/file.h"
#include "classlib/mem_file.h"
#include "playlets/engine.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "sys/files.h"

namespace playlets {

std::unique_ptr<GameProject> CurrentProject;

void MarkProjectChanged() {
    if (CurrentProject) CurrentProject->changed = 1;
}

namespace {

// A scene entry takes at least its number and an empty name.
constexpr uint64_t kMinEntryBytes = 2 + 1;

bool readEntries(CArchive& ar, uint16_t count, std::vector<std::unique_ptr<SceneEntry>>& out) {
    // An impossible count is refused before anything is allocated: 10 entries need at least 30
    // bytes. A later failure leaves the entries read so far in out, so callers clear or discard
    // it.
    if (!ar.Holds(count, kMinEntryBytes)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        auto e = std::make_unique<SceneEntry>();
        e->number = ar.ReadU16();
        e->name = ar.ReadString();
        if (ar.Failed()) return false;
        out.push_back(std::move(e));
    }
    return true;
}

bool fileAnswers(const std::string& path) { return sys::fileExists(ResolveDataPath(path)); }

} // namespace

std::string MakeDataPath(uint16_t a, uint16_t b, const CString& extension, uint16_t folder) {
    CString name = a ? CString::Format("%4d%4d.%s", a, b, extension.c_str()) : CString::Format("%4d.%s", b, extension.c_str());
    if (folder) name = CString::Format("%4d\\", folder) + name;
    std::string s = name.Str();
    std::replace(s.begin(), s.end(), ' ', '0');
    if (s.size() > 259) s.resize(259);
    const std::string& ext = extension.Str();
    // These kinds fall back to the Playlets folder when the plain name is not found. The new path
    // is not checked, so a missing file shows up only on opening.
    if ((ext == "nl" || ext == "sls" || ext == "shd") && !fileAnswers(s)) s = "Playlets\\" + s;
    return s;
}

// Replaces CurrentPack without closing the pack it held, so that one must already be closed or
// have another owner.
OgPack* OpenScenePack(const char* path) {
    CurrentPack = path ? ogOpenPack(ResolveDataPath(path).c_str(), 0) : nullptr;
    return CurrentPack;
}

int FindDataFile(std::string& path) {
    if (fileAnswers(path)) return 0;
    path = "Playlets\\" + path;
    return 1;
}

bool SceneEntry::Load() {
    if (scene) return true;
    if (UsePacks) OpenScenePack(MakeDataPath(0, number, "nl").c_str());
    OgPack* pack = CurrentPack;
    const std::string path = MakeDataPath(0, number, "sc");
    uint32_t size = 0;
    BlockPtr bytes = ReadPlainDataFile(path.c_str(), size);
    std::unique_ptr<Scene> loaded;
    if (bytes) {
        // The reported size and the block really held can differ, so the smaller one bounds the
        // reading.
        CMemFile file(bytes.get(), std::min<size_t>(size, ogBlockSize(bytes.get())));
        CArchive ar(&file, CArchive::load);
        loaded = std::make_unique<Scene>(ar);
        if (loaded->Failed()) {
            ShowMessage("Can't open file", path.c_str());
            loaded.reset(); // the scene closes the pack it took
            pack = nullptr;
        }
    }
    // The pack stops being current whatever the outcome. It is closed below only if no scene was
    // built, since a failed scene has closed it already and a loaded one keeps it.
    CurrentPack = nullptr;
    if (!loaded) {
        ogClosePack(pack);
        return false;
    }
    scene = std::move(loaded);
    return true;
}

void SceneEntry::Unload() {
    if (!scene) return;
    // No other scene may keep listing objects that go with this one.
    if (CurrentProject) {
        // Each object list is copied first, so that RemoveObject can change the original during
        // the walk.
        for (const auto& e : CurrentProject->entries) {
            if (!e->scene || e->scene == scene) continue;
            for (SceneObject* o : std::vector<SceneObject*>(e->scene->objects))
                if (scene->Owns(o)) e->scene->RemoveObject(o);
        }
    }
    scene.reset();
}

GameProject::GameProject() = default;

GameProject::~GameProject() {
    // Scenes may list each other's objects: take those off before any scene goes.
    for (const auto& e : entries)
        if (e->scene)
            for (SceneObject* o : std::vector<SceneObject*>(e->scene->objects))
                if (!e->scene->Owns(o)) e->scene->RemoveObject(o);
}

// The order of reads is the file format, and its tail depends on the version: version 4 has the
// changed field but not the two 32-bit values that version 5 and up carry, which are skipped.
// ProjectVersion, AoCellSize and ScrollStep are set before the data is known to be good and stay
// set after a failure.
bool GameProject::Read(CArchive& ar) {
    entries.clear();
    ProjectVersion = ar.ReadI32();
    AoCellSize = ar.ReadU16();
    ScrollStep = ar.ReadI32();
    name = ar.ReadShortString();
    const uint16_t count = ar.ReadU16();
    if (ar.Failed() || !readEntries(ar, count, entries)) {
        entries.clear();
        return false;
    }
    if (ProjectVersion >= 3) changed = ar.ReadI32();
    if (ProjectVersion >= 5) {
        ar.ReadU32();
        ar.ReadU32();
    }
    if (ar.Failed()) entries.clear();
    return !ar.Failed();
}

bool GameProject::ReadEntryList(CArchive& ar) {
    const uint16_t count = ar.ReadU16();
    // Gathered aside first, so a failed read leaves the project's own list as it was.
    std::vector<std::unique_ptr<SceneEntry>> list;
    if (ar.Failed() || !readEntries(ar, count, list)) return false;
    for (auto& e : list) entries.push_back(std::move(e));
    return true;
}

std::unique_ptr<GameProject> GameProject::MakeEmpty() {
    AoCellSize = 8;
    return std::make_unique<GameProject>();
}

void GameProject::AddEntry(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    auto e = std::make_unique<SceneEntry>();
    e->number = scene->number;
    e->scene = std::move(scene);
    entries.push_back(std::move(e));
}

void GameProject::UnloadScene(const Scene* scene) {
    for (const auto& e : entries)
        if (e->scene && e->scene.get() == scene) e->Unload();
}

void GameProject::UnloadScene(uint16_t sceneNumber) {
    for (const auto& e : entries)
        if (e->number == sceneNumber) e->Unload();
}

// keepSounds matters only for scenes that stay: with keep {3, 5} and keepSounds {3}, scene 5 stays
// loaded but its samples are released, and scene 7 is unloaded even if keepSounds lists it.
void GameProject::UnloadExcept(const std::vector<uint16_t>& keep, const std::vector<uint16_t>& keepSounds) {
    auto listed = [](const std::vector<uint16_t>& l, uint16_t n) { return std::find(l.begin(), l.end(), n) != l.end(); };
    for (const auto& e : entries) {
        if (!e->scene) continue;
        if (!listed(keep, e->number))
            e->Unload();
        else if (!listed(keepSounds, e->number) && e->scene->soundBank)
            e->scene->soundBank->ReleaseSamples();
    }
}

Scene* GameProject::FindSceneHolding(const SceneObject* object) const {
    if (!object) return nullptr;
    for (const auto& e : entries) {
        if (!e->scene) continue;
        for (SceneObject* o : e->scene->objects)
            if (o == object && o->instance == 0) return e->scene.get();
    }
    return nullptr;
}

// The number is cut to 16 bits, so 65537 finds scene 1. The first entry with that number decides:
// if it cannot load, the search ends with null.
Scene* GetScene(uint32_t number) {
    if (!CurrentProject) return nullptr;
    for (const auto& e : CurrentProject->entries) {
        if (e->number != uint16_t(number)) continue;
        if (!e->Load()) return nullptr;
        if (VerboseLog) AppendLog("scmemo", CString::Format("Accessing scene %d\n", int(e->number)).c_str());
        return e->scene.get();
    }
    return nullptr;
}

std::unique_ptr<GameProject> ReadProjectFile(const char* path) {
    if (!path) return nullptr;
    CFile file;
    if (!file.Open(ResolveDataPath(path).c_str(), CFile::modeRead | CFile::typeBinary)) return nullptr;
    CArchive ar(&file, CArchive::load);
    ar.ReadShortString(); // the title, which the game does not show
    auto project = std::make_unique<GameProject>();
    if (ar.Failed() || !project->Read(ar)) return nullptr;
    return project;
}

} // namespace playlets
