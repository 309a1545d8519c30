// A scene: reading its file and the parts it names, its object lists, ticking and drawing.
#include <algorithm>

#include "classlib/archive.h"
#include "classlib/file.h"
#include "classlib/mem_file.h"
#include "playlets/borrowed_objects.h"
#include "playlets/engine.h"
#include "playlets/game_project.h"
#include "playlets/imaging.h"
#include "playlets/scene.h"
#include "sys/files.h"

namespace playlets {

// Does not own the scene: MakeCurrent sets it, and the destructor clears it when it points at the
// scene being destroyed.
Scene* CurrentScene = nullptr;
// Hooks that build actors, queue templates and sound banks from an archive. A hook that is not set
// makes the loader skip that kind of part, so they must be in place before a scene is constructed.
ScenePartReaders PartReaders;
// Called by StepScroll with the number of the queue that waited for the scroll to end; null is
// allowed.
void (*ContinueWaitingQueue)(uint16_t) = nullptr;

namespace {

// Reads the numbered part file of the scene (from its pack when one is current) with reader;
// a file that cannot be read or does not hold a record is reported and skipped.
template <class Reader> auto readPart(const std::string& path, Reader reader) -> decltype(reader(std::declval<CArchive&>())) {
    uint32_t size = 0;
    BlockPtr bytes = ReadPlainDataFile(path.c_str(), size);
    decltype(reader(std::declval<CArchive&>())) part;
    if (bytes) {
        // The archive sees no more than the smaller of the reported size and the block itself, so
        // a wrong size cannot lead it past the block.
        CMemFile file(bytes.get(), std::min<size_t>(size, ogBlockSize(bytes.get())));
        CArchive ar(&file, CArchive::load);
        part = reader(ar);
        // A reader may hand back a half-filled object when the data runs out; it is dropped here
        // and reported like an unreadable file.
        if (ar.Failed()) part.reset();
    }
    if (!part) ShowMessage("Can't open file", path.c_str());
    return part;
}

std::vector<uint16_t> readNumbers(CArchive& ar) {
    const uint16_t n = ar.ReadU16();
    std::vector<uint16_t> out;
    // The count is checked against the archive before the loop, so a damaged count gives an empty
    // list.
    if (!ar.Holds(n, 2)) return out;
    for (uint16_t i = 0; i < n; ++i) out.push_back(ar.ReadU16());
    return out;
}

bool contains(const std::vector<SceneObject*>& list, const SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

// With a pack current, only the pack is asked; a file on disk does not make up for a missing
// entry.
bool existsInPackOrDisk(const std::string& path) {
    if (CurrentPack) return ogFindEntry(CurrentPack, path.c_str()) >= 0;
    return sys::fileExists(ResolveDataPath(path));
}

} // namespace

Scene::Scene() = default;

// Reads the base part, number, second name and part lists from ar, then the side files named after
// the number. CurrentPack must already be the pack of this scene. When the main archive fails,
// failed_ is set and the side files are not tried; a missing side file is no failure.
Scene::Scene(CArchive& ar) {
    // The scene owns the pack its files come from from the start, so a failed read closes it too.
    pack = CurrentPack;
    if (!ReadBase(ar)) {
        failed_ = true;
        return;
    }
    number = ar.ReadU16();
    if (VerboseLog && !ar.Failed()) AppendLog("scmemo", CString::Format("Loading scene %d\n", int(number)).c_str());
    secondName = ar.ReadString();
    readParts(ar);
    if (ar.Failed()) {
        failed_ = true;
        return;
    }

    // The colours of the static pictures, when the scene has a palette of its own.
    const std::string colours = MakeDataPath(0, number, "col");
    if (existsInPackOrDisk(colours)) {
        palette = std::make_unique<PaletteFile>(colours.c_str());
        // palette owns the object and staticPalette only points at it; DrawRange and HitTest use
        // the pointer.
        staticPalette = palette.get();
    }

    const std::string shd = MakeDataPath(0, number, "shd");
    CFile list;
    if (list.Open(ResolveDataPath(shd).c_str(), CFile::modeRead | CFile::shareDenyWrite)) {
        CArchive lar(&list, CArchive::load);
        auto files = std::make_unique<DataFileList>();
        if (files->Read(lar)) dataFiles = std::move(files);
    }
    if (SoundOn && PartReaders.soundBank) {
        const std::string sls = MakeDataPath(0, number, "sls");
        CFile sounds;
        if (sounds.Open(ResolveDataPath(sls).c_str(), CFile::modeRead)) {
            CArchive sar(&sounds, CArchive::load);
            const CString soundPack = UsePacks ? CString(MakeDataPath(17, number, "nl")) : CString();
            soundBank = PartReaders.soundBank(sar, soundPack);
            if (sar.Failed()) soundBank.reset();
        }
    }
    // Comes last, when the actors, palette, file list and sound bank that could be loaded are in
    // place.
    for (SceneObject* o : objects) o->PrepareForPlay();
}

// All number lists are taken from ar before the first part file is opened, so a damaged list loads
// no parts at all. A part that cannot be read is left out and the others still load.
void Scene::readParts(CArchive& ar) {
    const std::vector<uint16_t> actors = readNumbers(ar);
    const std::vector<uint16_t> queues = readNumbers(ar);
    std::vector<uint16_t> records;
    if (ProjectVersion >= 7) records = readNumbers(ar);
    if (ar.Failed()) return;
    if (PartReaders.actor) {
        for (uint16_t n : actors) {
            std::unique_ptr<SceneObject> a = readPart(MakeDataPath(0, n, "ani"), PartReaders.actor);
            // Loaded actors are not active yet; ResetForStart puts them on the active list.
            if (a) AdoptObject(std::move(a), false);
        }
    }
    if (PartReaders.queueTemplate) {
        for (uint16_t n : queues) {
            std::unique_ptr<QueueTemplate> q = readPart(MakeDataPath(0, n, "qu"), PartReaders.queueTemplate);
            if (q) templates.push_back(std::move(q));
        }
    }
    for (uint16_t n : records) {
        std::unique_ptr<BorrowedObjects> r = readPart(MakeDataPath(0, n, "fa"), [](CArchive& a) {
            auto b = std::make_unique<BorrowedObjects>(a);
            // Returning null on a failed archive lets readPart report the file.
            return a.Failed() ? nullptr : std::move(b);
        });
        if (r) borrowedRecords.push_back(std::move(r));
    }
}

// The order matters. The lists of plain pointers are emptied before owned_ destroys the objects,
// and the pack is closed after them because pictures can use pixels that lie inside a pack.
Scene::~Scene() {
    if (VerboseLog) AppendLog("scmemo", CString::Format("Deleting scene %d\n", int(number)).c_str());
    if (CurrentScene == this) CurrentScene = nullptr;
    soundBank.reset();
    dataFiles.reset();
    ownedFile.reset();
    borrowedRecords.clear();
    templates.clear();
    active.clear();
    objects.clear();
    owned_.clear();
    palette.reset();
    staticPalette = nullptr;
    // Another scene's pack may be current by now, and that one has to stay.
    if (CurrentPack == pack) CurrentPack = nullptr;
    ogClosePack(pack);
    pack = nullptr;
}

// Lists the object without owning it. Instance 0 is kept as it is; any other instance is made
// unique among objects with the same id, so that FindSceneObject can tell them apart.
void Scene::AddObject(SceneObject* object, bool activate) {
    if (!object) return;
    if (object->instance != 0) {
        auto taken = [&](uint32_t k) {
            for (SceneObject* o : objects)
                if (o != object && o->id == object->id && o->instance == k) return true;
            return false;
        };
        // The lowest free number is taken: if instances 1 and 2 of this id exist, a second 2
        // becomes 3.
        if (taken(object->instance)) {
            uint32_t k = 1;
            while (k < 0xFFFF && taken(k)) ++k;
            object->instance = uint16_t(k);
        }
    }
    objects.push_back(object);
    if (activate) {
        if (object->instance == 0) object->ResetState();
        active.push_back(object);
    }
}

// The object is stored in owned_ first, then listed through a plain pointer that stays valid until
// the scene is destroyed.
SceneObject* Scene::AdoptObject(std::unique_ptr<SceneObject> object, bool activate) {
    SceneObject* o = object.get();
    if (!o) return nullptr;
    owned_.push_back(std::move(object));
    AddObject(o, activate);
    return o;
}

// Only takes the object off both lists. An adopted object stays in owned_ and is not deleted here.
void Scene::RemoveObject(SceneObject* object) {
    auto a = std::find(active.begin(), active.end(), object);
    if (a != active.end()) active.erase(a);
    auto o = std::find(objects.begin(), objects.end(), object);
    if (o != objects.end()) objects.erase(o);
}

bool Scene::Owns(const SceneObject* object) const {
    return std::any_of(owned_.begin(), owned_.end(), [&](const auto& o) { return o.get() == object; });
}

void Scene::Tick() {
    // A tick may take objects off the active list (or delete them through their owner), so each
    // one is looked up again before it runs.
    const std::vector<SceneObject*> snapshot = active;
    // contains compares addresses only, so an object deleted meanwhile is not touched. Objects
    // activated during this tick run from the next one.
    for (SceneObject* o : snapshot)
        if (contains(active, o)) o->Tick();
}

// Scrolls first so that the whole frame uses one view, then paints from far to near, a greater
// depth being further away.
void Scene::Draw() {
    StepScroll();
    // Low 9999 with high 0 is a range that no depth fits, so this call paints just the tiles.
    DrawRange(9999, 0, true);
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < active.size(); ++i) {
            if (active[i]->depth < active[i + 1]->depth) {
                std::swap(active[i], active[i + 1]);
                swapped = true;
            }
        }
    }
    // Statics are drawn in the gaps between active objects. With active depths 50 and 20, the
    // calls cover statics from 50 up, then 20 to 49, then those below 20. A static at the same
    // depth as an active object is painted before it and so lies under it.
    int32_t above = -1;
    const std::vector<SceneObject*> snapshot = active;
    for (SceneObject* o : snapshot) {
        if (!contains(active, o)) continue;
        DrawRange(o->depth, above, false);
        o->DrawActive();
        above = o->depth;
    }
    DrawRange(-1, above, false);
}

void Scene::ResetForStart() {
    scrollX = scrollY = 0;
    // The view goes back to the origin and keeps its size.
    ViewportRect = CRect{0, 0, int32_t(int64_t(ViewportRect.right) - ViewportRect.left),
                         int32_t(int64_t(ViewportRect.bottom) - ViewportRect.top)};
    for (const auto& o : statics) o->ResetState();
    for (SceneObject* o : objects) o->ResetState();
    // Brings back objects that were never activated or have left the active list. With equal sizes
    // the list keeps its present order.
    if (active.size() != objects.size()) active = objects;
}

void Scene::MakeCurrent() {
    CurrentScene = this;
    CurrentPack = pack;
}

// The scene takes over p and closes the pack it had. Passing the same pack again closes nothing.
void Scene::SetPack(OgPack* p) {
    if (pack && pack != p) {
        if (CurrentPack == pack) CurrentPack = nullptr;
        ogClosePack(pack);
    }
    pack = p;
    CurrentPack = p;
}

// Makes this scene's pack current without making the scene current. A scene without a pack sets
// CurrentPack to null, so existence checks go to the disk.
OgPack* Scene::UsePack() {
    CurrentPack = pack;
    return pack;
}

void Scene::LoadActorPictures() {
    for (SceneObject* o : objects) o->LoadPictures();
}

void Scene::UnloadActorPictures() {
    for (SceneObject* o : objects) o->UnloadPictures();
}

// Looks through the objects list only; static objects are found with FindStaticObject.
SceneObject* FindSceneObject(Scene* scene, uint16_t objectId, uint16_t objectInstance) {
    if (!scene) return nullptr;
    for (SceneObject* o : scene->objects)
        if (o->id == objectId && o->instance == objectInstance) return o;
    return nullptr;
}

// The template still belongs to the scene, so the pointer must not outlive it.
QueueTemplate* FindQueueTemplate(Scene* scene, uint16_t templateId) {
    if (!scene) return nullptr;
    for (const auto& t : scene->templates)
        if (t->TemplateId() == templateId) return t.get();
    return nullptr;
}

} // namespace playlets
