// Scene: a numbered stage of the scenes library. SceneBase holds the static part (a background
// of tiles, static picture objects in depth order, scrolling, drawing in depth bands); Scene adds
// the animated objects, the queue templates, the borrowed-object records, its data-file list and
// its sound bank. A larger depth is farther back and drawn earlier; static objects of depth 9999
// or more are never drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "classlib/byte_string.h"
#include "og/ograf.h"
#include "playlets/data_file.h"
#include "playlets/image_object.h"
#include "playlets/picture.h"
#include "playlets/sound_bank.h"

class CArchive;

namespace playlets {

class BorrowedObjects;

// A scene's queue template, as the queue module makes it from a "qu" file.
class QueueTemplate {
public:
    virtual ~QueueTemplate() = default;
    virtual uint16_t TemplateId() const = 0;
};

// Readers of the parts of a scene that other modules own. A part without a reader is skipped.
struct ScenePartReaders {
    std::unique_ptr<SceneObject> (*actor)(CArchive& ar) = nullptr;
    std::unique_ptr<QueueTemplate> (*queueTemplate)(CArchive& ar) = nullptr;
    std::unique_ptr<SoundBank> (*soundBank)(CArchive& ar, const CString& soundPack) = nullptr;
};
extern ScenePartReaders PartReaders;

// Continues the queue that waited for the end of a scroll (the queue module installs it).
extern void (*ContinueWaitingQueue)(uint16_t queueId);

class SceneBase {
public:
    SceneBase() = default;
    SceneBase(const SceneBase&) = delete;
    SceneBase& operator=(const SceneBase&) = delete;
    virtual ~SceneBase();

    ImageObject* Background() const { return statics.empty() ? nullptr : statics.front().get(); }
    bool WrapsX() const;
    bool WrapsY() const;
    TilePicture* Tile(int32_t i, int32_t j) const;

    // A copy whose instance is taken by a static object of the same identifier gets the
    // smallest free one; then it goes before the first entry after the background whose depth
    // is not greater than its own (so among equal depths the newest comes first), or last.
    void InsertByDepth(std::unique_ptr<ImageObject> object);
    uint16_t UniqueInstance(uint16_t objectId) const;
    void DeleteObject(ImageObject* object);
    // The static object with that identifier and instance, the background excluded.
    ImageObject* FindStaticObject(uint16_t objectId, uint16_t objectInstance) const;
    // The identifier of the hit static object of smallest depth (a later one wins a tie); 0.
    uint16_t HitTest(int32_t px, int32_t py);

    void StepScroll();
    void ClampViewport();
    // Draws the tiles (with tiles set) and the static objects with low <= depth < high;
    // low -1 means the background's depth minus 1, high -1 means 9999.
    void DrawRange(int32_t low, int32_t high, bool tiles);

    // The SceneBase part of a scene file; false for a short or corrupt one.
    bool ReadBase(CArchive& ar);
    void WriteBase(CArchive& ar) const;

    // ---- The data tools ----
    // The background cut from one large picture into tiles of the given size, each written as a
    // file named after the picture with its column and row digits in place of the extension.
    bool CutBackground(const char* pictureName, int32_t tileWidth, int32_t tileHeight);
    void TakeTiles(SceneBase& other);
    void SetTiles(int32_t across, int32_t down, std::vector<std::unique_ptr<TilePicture>> grid);
    // Every other static object's shape punched into the object's picture.
    void PunchStatics(ImageObject* target);

    std::vector<std::unique_ptr<ImageObject>> statics; // the background first
    CString name;
    int32_t scrollX = 0, scrollY = 0; // scroll still to go
    uint16_t waitingQueue = 0;
    std::unique_ptr<DataFile> ownedFile;
    int32_t tilesAcross = 0, tilesDown = 0;
    std::vector<std::unique_ptr<TilePicture>> tiles; // [i * tilesDown + j]
    // The palette of the static pictures (the scene's "col" file), selected before each draws;
    // null leaves the current palette.
    PaletteFile* staticPalette = nullptr;

protected:
    void sortStatics();
    void drawTiles();
};

class Scene : public SceneBase {
public:
    Scene();
    // Reads a scene file with the scene's pack current; Failed() tells a short or corrupt one.
    explicit Scene(CArchive& ar);
    ~Scene() override;

    bool Failed() const { return failed_; }

    // Lists the object (not owned); a non-zero instance is made unique among the listed objects
    // of its identifier. With activate it is also active, reset first when it is instance 0.
    void AddObject(SceneObject* object, bool activate);
    // The same for an object the scene then owns.
    SceneObject* AdoptObject(std::unique_ptr<SceneObject> object, bool activate);
    // Takes the object off both lists (first occurrence); it is not deleted.
    void RemoveObject(SceneObject* object);
    bool Owns(const SceneObject* object) const;
    void Tick();
    void Draw();
    void ResetForStart();
    void MakeCurrent();
    void SetPack(OgPack* p);
    OgPack* UsePack();
    void LoadActorPictures();
    void UnloadActorPictures();

    std::vector<SceneObject*> objects;
    std::vector<SceneObject*> active;
    std::vector<std::unique_ptr<QueueTemplate>> templates;
    std::vector<std::unique_ptr<BorrowedObjects>> borrowedRecords;
    std::unique_ptr<DataFileList> dataFiles;
    std::unique_ptr<SoundBank> soundBank;
    std::unique_ptr<PaletteFile> palette;
    uint16_t number = 0;
    CString secondName;
    OgPack* pack = nullptr;

private:
    void readParts(CArchive& ar);
    std::vector<std::unique_ptr<SceneObject>> owned_;
    bool failed_ = false;
};

extern Scene* CurrentScene;

SceneObject* FindSceneObject(Scene* scene, uint16_t objectId, uint16_t objectInstance);
QueueTemplate* FindQueueTemplate(Scene* scene, uint16_t templateId);

} // namespace playlets
